#pragma once
// Tells a text that is still German from one in another language, for the
// test that no text escapes translation.

#include <QString>

// True for a text with an umlaut or ß, or with a word only German uses
// ("Datei", "und", "nicht", ...); marks and mnemonics are ignored.
bool LooksGerman(const QString& text);
