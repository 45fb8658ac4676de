#pragma once
// What the program remembers for the user between runs, in the user's own
// settings (~/.config/keyhoards/keyhoards.conf): the last open list and the
// main window's size and place. Nothing secret goes there.

#include <QString>

class QWidget;

// The list file open when the program last ended; empty when none was.
QString LastListFile();
// Remembers `path` as the last open list.
void RememberListFile(const QString& path);

// Gives `window` the size and place it had when it was last closed; false
// (and the window untouched) when none is remembered.
bool RestoreWindowPlace(QWidget* window, const QString& name);
// Remembers `window`'s size and place under `name`.
void RememberWindowPlace(const QWidget* window, const QString& name);
