/*
 * Sets up a QFileDialog on the stack, runs it modally and hands back a single path, with
 * chosenPath as the last step for files and folders alike. Cancelling and an empty selection both
 * give an empty string, so one test covers both. The type functions supply translated filters
 * whose patterns still apply while the dialog hides them.
 */
#include "windowkit/FileChooser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace {

QString chosenPath(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return {};
    // Qt works with forward slashes; on Windows "C:/a/b.ini" becomes "C:\a\b.ini", elsewhere the
    // path stays as it is.
    return QDir::toNativeSeparators(chosen.first());
}

} // namespace

QString ChooseFile(QWidget* owner, const ChooserOptions& options)
{
    QFileDialog dialog(owner, options.title, options.folder);
    if (!options.objectName.isEmpty())
        dialog.setObjectName(options.objectName);
    // Set ahead of the other properties, because it decides which kind of dialog they are applied
    // to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(options.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (options.save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // AnyFile lets a typed name of a file that does not exist through.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(options.types);
    // With the suffix "ini", a typed "liste" comes back as "liste.ini", while "liste.txt" keeps
    // its own ending.
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    // The list of file types shows the names alone, without their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    return chosenPath(dialog);
}

QString ChooseFolder(QWidget* owner, const QString& title, const QString& folder)
{
    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Takes effect only together with the Directory mode set next.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setLabelText(QFileDialog::LookIn, title);
    dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("FileChooser", "OK"));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("FileChooser", "Abbrechen"));
    dialog.setDirectory(folder);
    return chosenPath(dialog);
}

QStringList OpenListTypes()
{
    // The bare "*" of the second type also lists names without an extension.
    return {QCoreApplication::translate("FileChooser", "Ini-Datei (*.ini)"),
            QCoreApplication::translate("FileChooser", "alle Dateien (*)")};
}

QStringList NewListTypes()
{
    return {QCoreApplication::translate("FileChooser", "Ini-Dateien (*.ini)"),
            QCoreApplication::translate("FileChooser", "alle Dateien (*)")};
}

QStringList ImportTypes()
{
    return {QCoreApplication::translate("FileChooser", "Text-Dateien (*.txt)"),
            QCoreApplication::translate("FileChooser", "Alle Dateien (*)")};
}
