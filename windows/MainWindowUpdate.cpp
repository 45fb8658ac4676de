// The update command of the main window: hands the program over to the
// updater when an update folder holds a newer program file.

#include "MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "windowkit/Cp1252.h"
#include "windowkit/FileChooser.h"
#include "windowkit/Messages.h"
#include "appkit/ProgramFile.h"
#include "windowkit/ShellOpen.h"
#include "appkit/UpdateCommand.h"

QString MainWindow::ChooseUpdateFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString folder = ChooseFolder(this, QStringLiteral("Updateverzeichnis"),
                                  QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
    if (!folder.isEmpty() && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

void MainWindow::RunUpdate()
{
    if (!CanReplaceProgramFile(ProgramFilePath())) {
        ShowMessage(this, PackageManagerUpdateNotice(ProgramFilePath()));
        return;
    }
    const QString folder = ChooseUpdateFolder();
    if (folder.isEmpty())
        return;
    const QString candidate = folder + kUpdateProgramName;
    if (!QFileInfo(candidate).isFile()) {
        ShowMessage(this, QStringLiteral("Im Update-Verzeichnis ") + folder + QStringLiteral(" liegt keine ")
                              + kUpdateProgramShownName);
        return;
    }
    const QString programPath = ProgramFilePath();
    if (!IsNewerProgramFile(candidate, programPath)) {
        ShowMessage(this, QStringLiteral("Sie haben die aktuelle Version."));
        return;
    }
    if (!ConfirmYesNo(this, QStringLiteral("Auf dem Aktualisierungs-Verzeichnis liegt eine neuere "
                                           "Programm-Datei. Soll diese jetzt aktualisiert werden?")))
        return;
    const QString parameters = UpdaterParameters(folder, programPath, FromPath(state().ListFileName));
    // Whether the updater started or not, the program ends: its file must be free to be replaced.
    ShellOpen(this, folder + kUpdaterName, parameters);
    TerminateProgram();
}
