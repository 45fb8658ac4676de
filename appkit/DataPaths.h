#pragma once
// Where keyhoards finds its files: the program folder first (a copy in one
// folder keeps working), then the user's data folder, then the installed shared
// data found relative to the program or through the data search path. Pure
// functions of the program folder and the environment, so every lookup can be
// tried with folders and variables of a test's own.

#include <QString>
#include <QStringList>

// The environment variables the lookup reads.
struct DataEnvironment {
    QString home;          // HOME
    QString xdgDataHome;   // XDG_DATA_HOME
    QString xdgDataDirs;   // XDG_DATA_DIRS

    // The variables of the running process.
    static DataEnvironment FromProcess();
};

// The user's data folder: $XDG_DATA_HOME/keyhoards, or ~/.local/share/keyhoards
// when the variable is unset, empty or not an absolute path. It may not exist yet.
QString UserDataFolder(const DataEnvironment& env);

// Folders that may hold the installed shared data, in the order they are
// searched: <program folder>/../share/keyhoards, then keyhoards in each absolute
// folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share). Duplicates
// are left out; folders that do not exist are included.
QStringList SharedDataFolders(const QString& programFolder, const DataEnvironment& env);

// Path of the first existing file `name` in the program folder, the user's data
// folder and the shared data folders, in this order; empty when there is none.
QString FindDataFile(const QString& programFolder, const QString& name, const DataEnvironment& env);

// The list file to open when the command line names none: "keyhoard.ini" in the
// program folder when it is there, else the one in the user's data folder.
// When neither exists, the installed sample list (list and key file) is first
// copied into the user's data folder; a sample that cannot be found or copied
// leaves the returned file missing, and the caller asks for a list.
QString ListFileAtStart(const QString& programFolder, const DataEnvironment& env);

// The folder a file chooser for list files starts in: the folder of listFile
// when it exists, else the user's data folder when it exists, else the home folder.
QString ChooserFolder(const QString& listFile, const DataEnvironment& env);
