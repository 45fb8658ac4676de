/*
 * Checks that the running program file may be replaced, then asks for a folder with a newer one
 * and starts the updater found there. Every check that fails returns early, so endProgram runs
 * only after the user has agreed.
 */
#include "UpdateRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "FileChooser.h"
#include "Messages.h"
#include "appkit/ProgramFile.h"
#include "ShellOpen.h"
#include "appkit/UpdateCommand.h"

QString ChooseUpdateFolder(QWidget* owner)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString folder = ChooseFolder(owner, QCoreApplication::translate("UpdateRun", "Updateverzeichnis"),
                                  QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
    // RunUpdate appends file names directly, so "/tmp/neu" must become "/tmp/neu/". An empty
    // result stays empty, which RunUpdate takes as no choice and ends without a message.
    if (!folder.isEmpty() && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

void RunUpdate(QWidget* owner, const QString& listFile, const std::function<void()>& endProgram)
{
    // Root may write /usr/bin too, but a file replaced there behind the package manager's back is its no more.
    if (const QString package = OwningPackage(ProgramFilePath(), PackageDatabaseFolder()); !package.isEmpty()) {
        ShowMessage(owner, PackagedUpdateNotice(package));
        return;
    }
    // Reached only when no owning package was found; tested before the folder is asked for, so
    // nobody chooses one in vain.
    if (!CanReplaceProgramFile(ProgramFilePath())) {
        ShowMessage(owner, PackageManagerUpdateNotice(ProgramFilePath()));
        return;
    }
    const QString folder = ChooseUpdateFolder(owner);
    if (folder.isEmpty())
        return;
    const QString candidate = folder + kUpdateProgramName;
    if (!QFileInfo(candidate).isFile()) {
        ShowMessage(owner, QCoreApplication::translate("UpdateRun", "Im Update-Verzeichnis %1 liegt keine %2")
                               .arg(folder, kUpdateProgramShownName));
        return;
    }
    const QString programPath = ProgramFilePath();
    if (!IsNewerProgramFile(candidate, programPath)) {
        ShowMessage(owner, QCoreApplication::translate("UpdateRun", "Sie haben die aktuelle Version."));
        return;
    }
    if (!ConfirmYesNo(owner, QCoreApplication::translate("UpdateRun", "Auf dem Aktualisierungs-Verzeichnis liegt eine "
                                                                 "neuere Programm-Datei. Soll diese jetzt "
                                                                 "aktualisiert werden?")))
        return;
    // ShellOpen splits this text into arguments again, so a path with blanks must stand in quotes
    // here. If the start fails, ShellOpen shows the error box itself, before endProgram is called.
    const QString parameters = UpdaterParameters(folder, programPath, listFile);
    // Whether the updater started or not, the program ends: its file must be free to be replaced.
    ShellOpen(owner, folder + kUpdaterName, parameters);
    endProgram();
}
