#pragma once
// The pieces of the update command that need no window: the names in the
// update folder, the updater's parameters, and which program file is newer.

#include <QDateTime>
#include <QString>

#ifdef Q_OS_WIN
inline const QString kUpdateProgramName = QStringLiteral("keyhoards.exe");
inline const QString kUpdateProgramShownName = QStringLiteral("Keyhoards.exe");   // as the message says
inline const QString kUpdaterName = QStringLiteral("exeswap.exe");
#else
inline const QString kUpdateProgramName = QStringLiteral("keyhoards");
inline const QString kUpdateProgramShownName = QStringLiteral("keyhoards");
inline const QString kUpdaterName = QStringLiteral("exeswap");
#endif

// One argument for a command line split the Windows way: unchanged unless it
// is empty or holds a blank, tab or double quote; then enclosed in double
// quotes, with quotes and the backslashes before them escaped.
QString QuoteCommandArgument(const QString& argument);

// The updater's parameter text: the new program file in folder (which ends
// with the separator), the running program file and the open list file,
// separated by single blanks, each quoted only when QuoteCommandArgument must.
QString UpdaterParameters(const QString& folder, const QString& programPath, const QString& listFileName);

// The last-write time of a file as a count of two-second steps of local wall
// clock time (the resolution of a packed DOS date and time); -1 when the file
// has no readable time.
qint64 TwoSecondStamp(const QString& path);

// Whether the candidate program file is newer than the running one at
// two-second resolution; a candidate in the same step or older is not.
bool IsNewerProgramFile(const QString& candidatePath, const QString& runningPath);

// Whether the user may replace the program file at programPath, i.e. may write
// to its folder. An installed package lies where only the package manager may
// change it, and an updater started from there could only fail.
bool CanReplaceProgramFile(const QString& programPath);

// What the update command says instead where the program cannot be replaced.
QString PackageManagerUpdateNotice(const QString& programPath);
