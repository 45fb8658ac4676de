#pragma once
// The language the programs speak. German is the language of the texts in the
// sources; every other language comes from a translation catalogue.

#include <QLocale>
#include <QStringList>

enum class UiLanguage { German, English };

// The language for the user's ui languages, best first ("de-AT", "en-US", "C"):
// the first German or English one wins, and English when there is neither.
UiLanguage ChooseUiLanguage(const QStringList& uiLanguages);

// The language of the user's locale as the toolkit reads it (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG).
UiLanguage SystemUiLanguage();

// The locale numbers and dates are written in: the user's own when it has the
// chosen language, else that language's main country.
QLocale UiLocale(UiLanguage language, const QLocale& system = QLocale::system());
