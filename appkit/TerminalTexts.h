#pragma once
// The words the programs write to a terminal, in the user's language. They are
// needed before any application object exists, so the catalogues are read here
// instead of being installed into one.

#include <QStringList>
#include <string>

// Reads the named catalogues (":/i18n/<name>_en.qm") once, for the language of
// the user's locale; German, the sources' language, needs none.
void LoadTerminalTexts(const QStringList& catalogs);

// The translation of source (UTF-8, marked with QT_TRANSLATE_NOOP in context)
// as UTF-8; source itself when no catalogue holds one.
std::string TerminalText(const char* context, const char* source);

// text with its first "%1" replaced by value, whatever bytes value holds.
std::string FillIn(std::string text, const std::string& value);
