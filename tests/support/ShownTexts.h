#pragma once
// Every text a window shows or tells a screen reader: titles, captions,
// menu items, tool tips, accessible names, tab and column captions.

#include <QList>
#include <QString>

class QWidget;

struct ShownText {
    QString where;   // the widget's class and object name, and which of its texts
    QString text;
};

// The texts of window, its child widgets and their actions (menus included);
// empty texts are left out.
QList<ShownText> ShownTexts(const QWidget* window);
