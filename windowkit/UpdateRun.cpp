#include "UpdateRun.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "FileChooser.h"
#include "Messages.h"
#include "ProgramFile.h"
#include "ShellOpen.h"
#include "UpdateCommand.h"

QString ChooseUpdateFolder(QWidget* owner)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString folder = ChooseFolder(owner, QStringLiteral("Updateverzeichnis"),
                                  QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
    if (!folder.isEmpty() && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

void RunUpdate(QWidget* owner, const QString& listFile, const std::function<void()>& endProgram)
{
    if (!CanReplaceProgramFile(ProgramFilePath())) {
        ShowMessage(owner, PackageManagerUpdateNotice(ProgramFilePath()));
        return;
    }
    const QString folder = ChooseUpdateFolder(owner);
    if (folder.isEmpty())
        return;
    const QString candidate = folder + kUpdateProgramName;
    if (!QFileInfo(candidate).isFile()) {
        ShowMessage(owner, QStringLiteral("Im Update-Verzeichnis ") + folder + QStringLiteral(" liegt keine ")
                               + kUpdateProgramShownName);
        return;
    }
    const QString programPath = ProgramFilePath();
    if (!IsNewerProgramFile(candidate, programPath)) {
        ShowMessage(owner, QStringLiteral("Sie haben die aktuelle Version."));
        return;
    }
    if (!ConfirmYesNo(owner, QStringLiteral("Auf dem Aktualisierungs-Verzeichnis liegt eine neuere "
                                            "Programm-Datei. Soll diese jetzt aktualisiert werden?")))
        return;
    const QString parameters = UpdaterParameters(folder, programPath, listFile);
    // Whether the updater started or not, the program ends: its file must be free to be replaced.
    ShellOpen(owner, folder + kUpdaterName, parameters);
    endProgram();
}
