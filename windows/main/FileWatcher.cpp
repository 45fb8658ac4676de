#include "windows/main/FileWatcher.h"

#include <QFileInfo>
#include <set>
#include <utility>
#include <sys/statfs.h>

#include "store/files/FileIO.h"
#include "windowkit/Cp1252.h"

namespace {

bool g_alwaysPoll = false;

// The nearest folder at or above `folder` that exists; "/" at the latest.
QString NearestExistingFolder(QString folder)
{
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).path();
        if (up == folder)
            break;
        folder = up;
    }
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

std::optional<FileStamp> StampAt(const QString& file)
{
    return StampOf(ToPath(file));
}

} // namespace

FileWatcher::FileWatcher(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FileWatcher::compare);
    pollTimer_.setInterval(kPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, &FileWatcher::compare);
    connect(&kernel_, &QFileSystemWatcher::fileChanged, this, [this] { onEvent(false); });
    connect(&kernel_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
        // The folder above is watched only to see the list's folder renamed
        // or made anew; what comes and goes there is no news of the list's.
        bool own = false;
        for (const auto& entry : known_)
            own = own || QFileInfo(entry.first).path() == folder;
        onEvent(own);
    });
}

bool FileWatcher::IsNetworkFileSystemType(long type)
{
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFUL) {
    case 0x6969UL:       // NFS
    case 0x517BUL:       // SMB
    case 0xFF534D42UL:   // CIFS
    case 0xFE534D42UL:   // SMB2
    case 0x65735546UL:   // FUSE: sshfs, rclone, gvfs and the like
    case 0x6B414653UL:   // AFS
    case 0x564CUL:       // NCP
        return true;
    default:
        return false;
    }
}

bool FileWatcher::OnNetworkFileSystem(const QString& path)
{
    QString place = path;
    if (!QFileInfo::exists(place))
        place = NearestExistingFolder(QFileInfo(path).path());
    struct statfs info {};
    // A file system that cannot be asked is looked at on the timer: missing a
    // change costs more than a stat every two seconds.
    if (::statfs(ToPath(place).c_str(), &info) != 0)
        return true;
    return IsNetworkFileSystemType(static_cast<long>(info.f_type));
}

void FileWatcher::SetAlwaysPollForTests(bool on)
{
    g_alwaysPoll = on;
}

void FileWatcher::watch(const QStringList& files)
{
    // The kernel's watches stay where the paths stay: adding a folder's watch
    // walks every entry the kernel keeps of that folder, so opening the same
    // list again only arms what changed.
    forget();
    if (g_alwaysPoll)
        stop();
    bool poll = false;
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;
        known_[file] = StampAt(file);
        poll = poll || g_alwaysPoll || OnNetworkFileSystem(file);
    }
    if (!g_alwaysPoll)
        arm();
    if (poll)
        pollTimer_.start();
}

void FileWatcher::forget()
{
    settle_.stop();
    pollTimer_.stop();
    known_.clear();
    missedWhileHeld_ = false;
    folderEvent_ = false;
}

void FileWatcher::stop()
{
    forget();
    const QStringList watched = kernel_.files() + kernel_.directories();
    if (!watched.isEmpty())
        kernel_.removePaths(watched);
    armedInode_.clear();
}

void FileWatcher::acceptCurrent()
{
    for (auto& [file, stamp] : known_)
        stamp = StampAt(file);
}

void FileWatcher::hold(bool held)
{
    held_ = held;
    if (!held_ && missedWhileHeld_) {
        missedWhileHeld_ = false;
        compare();
    }
}

QStringList FileWatcher::files() const
{
    QStringList result;
    for (const auto& entry : known_)
        result << entry.first;
    return result;
}

void FileWatcher::onEvent(bool folder)
{
    folderEvent_ = folderEvent_ || folder;
    // A replace by rename ends the kernel's watch on the old file: watch anew
    // at once, so nothing written after it is missed.
    arm();
    // One comparison for a burst of events (write, rename, folder entry),
    // started by its first event so a stream of writes still shows in time.
    if (!settle_.isActive())
        settle_.start();
}

void FileWatcher::compare()
{
    if (known_.empty())
        return;
    if (held_) {
        missedWhileHeld_ = true;
        return;
    }
    if (!g_alwaysPoll)
        arm();
    QStringList differing;
    for (auto& [file, stamp] : known_) {
        std::optional<FileStamp> now = StampAt(file);
        if (now != stamp) {
            stamp = now;
            differing << file;
        }
    }
    const bool folder = std::exchange(folderEvent_, false);
    // Emitted after the stamps are taken, so a handler may accept or watch anew.
    for (const QString& file : differing)
        emit changed(file);
    if (folder)
        emit folderChanged();
}

void FileWatcher::arm()
{
    std::set<QString> wanted;
    for (const auto& entry : known_) {
        const QFileInfo info(entry.first);
        if (info.exists())
            wanted.insert(entry.first);
        const QString folder = NearestExistingFolder(info.path());
        wanted.insert(folder);
        // A folder's own rename is told only to the folder that holds it.
        wanted.insert(NearestExistingFolder(QFileInfo(folder).path()));
    }
    const QStringList watchedFiles = kernel_.files();
    const QStringList watchedFolders = kernel_.directories();
    QStringList gone;
    for (const QString& path : watchedFiles + watchedFolders) {
        // The kernel watches the file's inode: after a replace by rename the
        // name holds another one, which must be watched anew.
        const auto armed = armedInode_.find(path);
        const bool replaced = armed != armedInode_.end() && StampAt(path) && StampAt(path)->inode != armed->second;
        if (!wanted.count(path) || replaced)
            gone << path;
    }
    if (!gone.isEmpty())
        kernel_.removePaths(gone);
    QStringList added;
    for (const QString& path : wanted)
        if (gone.contains(path) || (!watchedFiles.contains(path) && !watchedFolders.contains(path)))
            added << path;
    for (const QString& path : gone)
        armedInode_.erase(path);
    if (added.isEmpty())
        return;
    kernel_.addPaths(added);
    for (const QString& path : added)
        if (known_.count(path))
            if (const std::optional<FileStamp> stamp = StampAt(path))
                armedInode_[path] = stamp->inode;
}
