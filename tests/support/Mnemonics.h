#pragma once
// Alt+letter keys that two controls claim at once.

#include <QStringList>

class QWidget;

// The mnemonic letters (the character after a single '&') that two items
// share within one scope: each menu of window, and the window's own visible
// controls together with its menu bar's titles. One line per clash.
QStringList MnemonicClashes(const QWidget* window);
