#pragma once
// The one launcher of the program: starts a program with a parameter text, or
// opens a file or folder with the desktop's associated program.

#include <QString>
#include <QStringList>

class QWidget;

// Splits a parameter text the way a Windows command line is split: blanks and
// tabs separate, double quotes group, backslashes before a quote escape it.
QStringList SplitCommandLine(const QString& parameters);

// Empty program: does nothing and returns true. A name without a slash is
// looked up on the search path (PATH) only, never in the current folder; a name
// with a slash is a path, relative to the current folder. An executable found
// so is started detached with the split parameters, never through a shell. Any
// other existing file or folder named by a path opens with its associated program. On failure shows a short German message (as the system
// shell would) in an error box owned by `owner` and returns false. Texts of any
// length are passed whole.
bool ShellOpen(QWidget* owner, const QString& program, const QString& parameters);
