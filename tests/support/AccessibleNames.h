#pragma once
// What a screen reader meets in a window, read through Qt's accessibility
// interface (the tree AT-SPI hands on), which works on the offscreen platform.

#include <QList>
#include <QString>

class QWidget;

// One control the keyboard can reach, as the accessibility tree shows it.
struct AccessibleControl {
    QString where;   // the control's place: the roles and object names from the window down
    QString name;    // what a screen reader says for it; empty when it says nothing
};

// Every focusable control in the shown `window`, walked from its accessible
// interface down through the children, with what SpokenName says for each.
// Hidden parts are left out, and so are the items of tables and lists, which
// are data rather than controls.
QList<AccessibleControl> FocusableControls(QWidget* window);

// What a screen reader says for `control`: its accessible name (for a combo
// box only one given on purpose, not the entry it shows), else the text of the
// label related to it; empty when nothing names it.
QString SpokenName(QWidget* control);
