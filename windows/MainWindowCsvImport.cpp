// The main window's CSV import: the dialog gathers the choices, the list
// writes, the window shows what came in.

#include "CsvImportDialog.h"
#include "CsvOutcomeText.h"
#include "ListView.h"
#include "MainWindow.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"
#include "store/Text.h"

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
    const CsvOutcome outcome = list_.ImportCsv(options);
    updateUndo();
    // The new groups get their tabs; opening the list anew would lose the undo.
    if (!outcome.NewGroups.empty()) {
        view_->showGroupTabs();
        fillMoveMenus();
    }
    // "Alle" shows every new record, whatever group it went to.
    if (view_->currentTab() != 0)
        view_->setCurrentTab(0);
    else
        view_->reload();
    // Rows left out use no id, so the new records are the ids from first to last.
    std::vector<int32_t> ids;
    for (int32_t id = outcome.FirstId; outcome.Records > 0 && id <= outcome.LastId; ++id)
        ids.push_back(id);
    if (!ids.empty())
        view_->selectIds(ids, ids.front());
    return outcome;
}
