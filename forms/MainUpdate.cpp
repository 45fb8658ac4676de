// The update command of the main window: hands the program over to the
// updater when an update folder holds a newer program file.

#include "Main.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "Mtools/Cp1252.h"
#include "Mtools/Messages.h"
#include "Mtools/ProgramFile.h"
#include "Mtools/ShellOpen.h"
#include "Mtools/UpdateCommand.h"

// Lets the user pick a folder and, if it holds a newer program file and the user agrees, starts
// the updater found there and ends the program. RunUpdate drives the sequence: ChooseUpdateFolder
// supplies the folder, and an empty result means the user cancelled, so it stops without a
// message. Each later check returns early and leaves the program running.
QString TFmain::ChooseUpdateFolder()
{
    QFileDialog dialog(this, QStringLiteral("Updateverzeichnis"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Updateverzeichnis"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The desktop path may be empty or name a folder that does not exist; the home folder is then
    // the starting point.
    dialog.setDirectory(QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return {};
    QString folder = QDir::toNativeSeparators(chosen.first());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

void TFmain::RunUpdate()
{
    const QString folder = ChooseUpdateFolder();
    if (folder.isEmpty())
        return;
    const QString candidate = folder + kUpdateProgramName;
    // A folder that happens to bear the program's name fails this test too.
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
    // The updater runs as a separate process, so the folder, the program path and the open list's
    // name travel in its parameters.
    const QString parameters = UpdaterParameters(folder, programPath, FromPath(state().ListFileName));
    // Whether the updater started or not, the program ends: its file must be free to be replaced.
    ShellOpen(this, folder + kUpdaterName, parameters);
    TerminateProgram();
}
