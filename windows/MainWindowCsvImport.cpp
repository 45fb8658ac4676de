// The main window's CSV import: the dialog gathers the choices, the list
// writes, the window shows what came in.

#include <QItemSelectionModel>
#include <QTabBar>
#include <QTableView>

#include "CsvImportDialog.h"
#include "KeyTableModel.h"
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
        const CsvOutcome outcome = list_.ImportCsv(options);
        updateUndo();
        // The new groups get their tabs; opening the list anew would lose the undo.
        for (const std::string& name : outcome.NewGroups)
            tabs_->addTab(FromCp1252(name).replace(QLatin1Char('&'), QLatin1String("&&")));
        if (!outcome.NewGroups.empty())
            fillMoveMenus();
        // "Alle" shows every new record, whatever group it went to.
        if (tabs_->currentIndex() != 0)
            tabs_->setCurrentIndex(0);
        else
            reloadCurrentTab();
        bool first = true;
        for (int row = 1; outcome.Records > 0 && row < table().RowCount(); ++row) {
            const int32_t id = IdValue(table().Cell(0, row));
            const int modelRow = model_->modelRow(row);
            if (id < outcome.FirstId || id > outcome.LastId || modelRow < 0)
                continue;
            if (std::exchange(first, false))
                selectRow(row);
            else
                grid_->selectionModel()->select(model_->index(modelRow, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        ShowInformation(this, CsvOutcomeText(outcome, true));
    });
}
