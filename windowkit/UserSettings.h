#pragma once
// What the program remembers for the user between runs, in the user's own
// settings (~/.config/keyhoards/keyhoards.conf): the last open list and its tab,
// and the main window's size and place. Nothing secret goes there.

#include <QString>

class QWidget;

// The list file open when the program last ended; empty when none was.
QString LastListFile();
// Remembers `path` as the last open list.
void RememberListFile(const QString& path);
// The tab of the last open list that was current when the program last ended; -1 when none is remembered.
int LastTab();
// Remembers `tab` as the last open list's current tab.
void RememberLastTab(int tab);

// Gives `window` the size and place it had when it was last closed; false
// (and the window untouched) when none is remembered.
bool RestoreWindowPlace(QWidget* window, const QString& name);
// Remembers `window`'s size and place under `name`.
void RememberWindowPlace(const QWidget* window, const QString& name);
