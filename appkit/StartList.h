#pragma once
// Which list the program opens at its start.

#include <QString>
#include <QStringList>

// The outcome of the start's choice.
struct StartList {
    QString listFile;       // the list to open (it may be missing)
    bool exists = false;    // whether listFile exists; else the user is asked for a list
    QString missingNamed;   // the list file the command line named when it does not exist
    int tab = -1;           // the tab to show first when it is the list of the last end; -1 the list's first
};

// What the user settings remember of the last end.
struct LastEnd {
    QString listFile;   // the list open at the last end; empty when none
    int tab = -1;       // its tab then
};

// The list named by `args` (the command line without the program name) when
// it exists, else the list open at the last end while it exists, else the
// default list of the program folder or the user's data folder.
StartList ChooseStartList(const QStringList& args, const LastEnd& last);
