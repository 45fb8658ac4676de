#pragma once
// The command "Programm-Update": hands the program over to the updater when
// an update folder holds a newer program file.

#include <QString>

#include <functional>

class QWidget;

// Asks for an update folder over `owner`; the chosen folder ending with the
// separator, or empty.
QString ChooseUpdateFolder(QWidget* owner);

// Runs the update over `owner` for the open list `listFile`: where the program
// file cannot be replaced (an installed package), only says that updates come
// through the package manager; else asks for the folder, compares, asks, starts
// the updater and calls `endProgram`, whether the updater started or not.
void RunUpdate(QWidget* owner, const QString& listFile, const std::function<void()>& endProgram);
