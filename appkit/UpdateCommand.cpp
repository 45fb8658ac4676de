#include "UpdateCommand.h"

#include <QDir>
#include <QFileInfo>

#include "Cp1252.h"
#include "store/Format.h"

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
    return QStringLiteral("Updates für dieses keyhoards kommen über die Paketverwaltung des Systems: "
                          "der Programmordner %1 ist für Sie nicht beschreibbar.")
        .arg(QDir::toNativeSeparators(QFileInfo(programPath).absolutePath()));
}
