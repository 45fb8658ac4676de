#pragma once
// The toolkit's own texts (file dialogs, the edit boxes' context menus, the
// folder chooser) in German, like every other text of the program.

class QCoreApplication;

// Installs the toolkit's German translation into app; false when none is
// found, and the toolkit's texts stay as they are.
bool InstallGermanToolkitTexts(QCoreApplication& app);
