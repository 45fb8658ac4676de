#pragma once
// Questions whose safe answer is the default: a box with the program's
// caption and buttons of its own, Enter choosing the default and Escape the last.

#include <QString>
#include <QStringList>

class QWidget;

// Shows `text` with `buttons` (captions as shown), `defaultButton` preselected;
// returns the index of the button pressed, or the last button's index when the
// box was closed otherwise.
int AskQuestion(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton);
