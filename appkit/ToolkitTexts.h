#pragma once
// The toolkit's own texts (file dialogs, the edit boxes' context menus, the
// folder chooser, standard buttons) in the program's language.

#include <QLocale>

class QCoreApplication;

// Installs the toolkit's translation for locale's language into app; false
// when none is found, and the toolkit's texts stay as they are.
bool InstallToolkitTexts(QCoreApplication& app, const QLocale& locale);

// InstallToolkitTexts in German.
bool InstallGermanToolkitTexts(QCoreApplication& app);
