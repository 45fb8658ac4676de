#pragma once
// Puts a program's texts and the toolkit's own into one language, so a box
// never mixes a translated question with buttons in another language.

#include "UiLanguage.h"

#include <QStringList>

class QCoreApplication;

// Installs into app, for language, the named catalogues (":/i18n/<name>_<lang>.qm",
// none for German, the sources' language) and the toolkit's translation, and
// makes the language's locale the default one. False when a catalogue is missing.
bool InstallProgramTexts(QCoreApplication& app, UiLanguage language, const QStringList& catalogs);
