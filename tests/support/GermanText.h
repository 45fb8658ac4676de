#pragma once
// Tells a text that is still German from one in another language, for the
// test that no text escapes translation.

#include <QString>
#include <QStringList>

class QWidget;

// True for a text with an umlaut or ß, or with a word only German uses
// ("Datei", "und", "nicht", ...); marks and mnemonics are ignored.
bool LooksGerman(const QString& text);

// The texts `window` shows (ShownTexts) that look German, each as
// "where: text", without repeats.
QStringList GermanTextsOf(const QWidget* window);
