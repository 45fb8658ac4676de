#pragma once
// Typing text that QTest::keyClicks cannot send (characters beyond Latin-1).

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Sends each character as a key press and release carrying that text, as an
// input method would deliver it.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
