#include "DataPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const QString kListFile = QStringLiteral("keyhoard.ini");
const QString kKeyFile = QStringLiteral("keylist.txt");
const QString kSubfolder = QStringLiteral("keyhoards");

bool isFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Copies src to dst unless dst exists; the copy is the user's to change, so
// it is writable even when the installed file is not, and it holds keys, so
// only the user may read it (0600, also while it is being written).
bool copyOnce(const QString& src, const QString& dst)
{
    if (QFileInfo::exists(dst))
        return true;
    const mode_t mask = ::umask(077);
    const bool copied = QFile::copy(src, dst);
    ::umask(mask);
    if (!copied)
        return false;
    QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Makes the data folder, private to the user (0700) when it is new.
bool makePrivateFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace

DataEnvironment DataEnvironment::FromProcess()
{
    return {qEnvironmentVariable("HOME"), qEnvironmentVariable("XDG_DATA_HOME"),
            qEnvironmentVariable("XDG_DATA_DIRS")};
}

QString UserDataFolder(const DataEnvironment& env)
{
    // A relative value is invalid by the desktop's rules and is ignored.
    if (QDir::isAbsolutePath(env.xdgDataHome))
        return QDir::cleanPath(env.xdgDataHome + QLatin1Char('/') + kSubfolder);
    const QString home = env.home.isEmpty() ? QDir::homePath() : env.home;
    return QDir::cleanPath(home + QStringLiteral("/.local/share/") + kSubfolder);
}

QStringList SharedDataFolders(const QString& programFolder, const DataEnvironment& env)
{
    QStringList folders;
    // Beside the program first: an unpacked or moved tree finds its own data
    // before that of another installed copy.
    if (!programFolder.isEmpty())
        folders << QDir::cleanPath(programFolder + QStringLiteral("/../share/") + kSubfolder);
    const QString dirs = env.xdgDataDirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : env.xdgDataDirs;
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(dir))
            continue;
        const QString folder = QDir::cleanPath(dir + QLatin1Char('/') + kSubfolder);
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QString FindDataFile(const QString& programFolder, const QString& name, const DataEnvironment& env)
{
    const QStringList folders = QStringList{programFolder, UserDataFolder(env)} + SharedDataFolders(programFolder, env);
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(name);
        if (isFile(path))
            return path;
    }
    return {};
}

QString ListFileAtStart(const QString& programFolder, const DataEnvironment& env)
{
    const QString beside = QDir(programFolder).filePath(kListFile);
    if (isFile(beside))
        return beside;
    const QString userFolder = UserDataFolder(env);
    const QString own = QDir(userFolder).filePath(kListFile);
    if (QFileInfo::exists(own))
        return own;
    for (const QString& shared : SharedDataFolders(programFolder, env)) {
        const QDir sample(shared);
        if (!isFile(sample.filePath(kListFile)))
            continue;
        if (!makePrivateFolder(userFolder))
            break;
        // The key file first: a list file in the data folder means the copy is whole.
        const QDir target(userFolder);
        if (isFile(sample.filePath(kKeyFile)) && !copyOnce(sample.filePath(kKeyFile), target.filePath(kKeyFile)))
            break;
        copyOnce(sample.filePath(kListFile), own);
        break;
    }
    return own;
}

QString ChooserFolder(const QString& listFile, const DataEnvironment& env)
{
    if (!listFile.isEmpty()) {
        const QFileInfo list(listFile);
        if (list.absoluteDir().exists())
            return list.absolutePath();
    }
    const QString userFolder = UserDataFolder(env);
    if (QFileInfo(userFolder).isDir())
        return userFolder;
    return env.home.isEmpty() ? QDir::homePath() : env.home;
}
