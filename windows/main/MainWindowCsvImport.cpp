// The main window's CSV import: the dialog gathers the choices, the list
// writes, the window shows what came in.

#include "windows/main/CommandProgress.h"
#include "windows/imports/CsvImportDialog.h"
#include "windows/imports/CsvOutcomeText.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"
#include "store/base/Text.h"

void MainWindow::importCsvFile()
{
    RunCommand(this, [this] {
        CsvImportOptions options;
        {
            CsvImportDialog dialog(this, list_);
            if (dialog.exec() != QDialog::Accepted)
                return;
            options = dialog.options();
        }
        const CsvOutcome outcome = importCsv(options);
        ShowInformation(this, CsvOutcomeText(outcome, true));
    });
}

CsvOutcome MainWindow::importCsv(const CsvImportOptions& options)
{
    CommandProgress progress(this, tr("CSV-Datei importieren"), 2);
    // The place of the closed dialog is painted before the list writes.
    progress.step(tr("Die Einträge werden importiert …"));
    const CsvOutcome outcome = list_.ImportCsv(options);
    progress.step(tr("Die neuen Einträge werden angezeigt …"));
    updateUndo();
    // The new groups get their tabs; opening the list anew would lose the undo.
    if (!outcome.NewGroups.empty()) {
        view_->showGroupTabs();
        fillMoveMenus();
    }
    // "Alle" shows every new record, whatever group it went to; rows left
    // out use no id, so the new records are the ids from first to last.
    view_->showAppended(outcome.FirstId, outcome.Records > 0 ? outcome.LastId : outcome.FirstId - 1);
    return outcome;
}
