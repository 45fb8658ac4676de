#pragma once
// What keeps a window's captions from showing whole, for window tests.

#include <QFont>
#include <QStringList>

class QWidget;

// Every label, button or group box title of `window` that is narrower than its
// text or covered by a neighbour, every text line (of a caption, an edit, a
// button, a table row) lower than the font, every control that leaves the
// window and every menu or tool bar without room for all its items, one line
// each, naming the control and its text. Empty when all show whole.
QStringList TextFaults(QWidget* window);

// `font` made `scale` times as large, whether it is sized in points or pixels.
QFont ScaledFont(const QFont& font, double scale);
