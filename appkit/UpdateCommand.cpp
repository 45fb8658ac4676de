#include "UpdateCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "Cp1252.h"
#include "store/base/Format.h"

QString QuoteCommandArgument(const QString& argument)
{
    const bool plain = !argument.isEmpty() && !argument.contains(QLatin1Char(' '))
                       && !argument.contains(QLatin1Char('\t')) && !argument.contains(QLatin1Char('"'));
    if (plain)
        return argument;
    // Backslashes count only before a quote: double them there, and before the
    // closing quote, so that they stay literal.
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

QString UpdaterParameters(const QString& folder, const QString& programPath, const QString& listFileName)
{
    const std::string text = Format("%s %s %s", {ToPath(QuoteCommandArgument(folder + kUpdateProgramName)),
                                                 ToPath(QuoteCommandArgument(programPath)),
                                                 ToPath(QuoteCommandArgument(listFileName))});
    return FromPath(text);
}

qint64 TwoSecondStamp(const QString& path)
{
    const QDateTime written = QFileInfo(path).lastModified();   // local time
    if (!written.isValid())
        return -1;
    // Wall clock fields, not the instant: a packed date and time compares them
    // so, also across a change from summer to winter time.
    const qint64 day = written.date().toJulianDay();
    const qint64 second = written.time().msecsSinceStartOfDay() / 1000;
    return (day * 86400 + second) / 2;
}

bool IsNewerProgramFile(const QString& candidatePath, const QString& runningPath)
{
    return TwoSecondStamp(runningPath) < TwoSecondStamp(candidatePath);
}

bool CanReplaceProgramFile(const QString& programPath)
{
    // The folder, not the file: the updater renames the new file over the old one.
    return QFileInfo(QFileInfo(programPath).absolutePath()).isWritable();
}

QString PackageManagerUpdateNotice(const QString& programPath)
{
    return QCoreApplication::translate("UpdateCommand",
                                       "Updates für dieses keyhoards kommen über die Paketverwaltung des Systems: "
                                       "der Programmordner %1 ist für Sie nicht beschreibbar.")
        .arg(QDir::toNativeSeparators(QFileInfo(programPath).absolutePath()));
}

namespace {

QString& packageDatabaseOverride()
{
    static QString folder;
    return folder;
}

// The names the package database may give the program file: as started, with
// links followed, and each also under the other half of a merged /usr (dpkg
// keeps the name the package shipped, /bin or /usr/bin).
QSet<QString> NamesOf(const QString& programPath)
{
    const QFileInfo info(programPath);
    QSet<QString> names{QDir::cleanPath(info.absoluteFilePath())};
    if (const QString real = info.canonicalFilePath(); !real.isEmpty())
        names << real;
    const QString usr = QStringLiteral("/usr");
    for (const QString& name : QSet<QString>(names)) {
        for (const QString& bin : {QStringLiteral("/bin/"), QStringLiteral("/sbin/")}) {
            if (name.startsWith(usr + bin))
                names << name.mid(usr.size());
            else if (name.startsWith(bin))
                names << usr + name;
        }
    }
    return names;
}

} // namespace

QString PackageDatabaseFolder()
{
    const QString& folder = packageDatabaseOverride();
    return folder.isEmpty() ? QStringLiteral("/var/lib/dpkg/info") : folder;
}

void SetPackageDatabaseFolder(const QString& folder)
{
    packageDatabaseOverride() = folder;
}

QString OwningPackage(const QString& programPath, const QString& databaseFolder)
{
    QList<QByteArray> wanted;
    for (const QString& name : NamesOf(programPath))
        wanted << '\n' + QFile::encodeName(name) + '\n';
    QDirIterator lists(databaseFolder, {QStringLiteral("*.list")}, QDir::Files);
    while (lists.hasNext()) {
        const QFileInfo list(lists.next());
        QFile file(list.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A leading line break lets the first line match like every other.
        const QByteArray lines = '\n' + file.readAll() + '\n';
        for (const QByteArray& line : wanted) {
            if (lines.contains(line))
                return list.completeBaseName().section(QLatin1Char(':'), 0, 0);
        }
    }
    return {};
}

QString PackagedUpdateNotice(const QString& package)
{
    return QCoreApplication::translate("UpdateCommand",
                                       "Dieses keyhoards gehört zum Paket %1. Updates kommen über die Paketverwaltung "
                                       "des Systems, auch wenn keyhoards als root läuft.")
        .arg(package);
}
