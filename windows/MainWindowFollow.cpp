// The main window follows its list's files: what another program (a second
// keyhoards, an editor, a sync engine) wrote shows without a click, with the
// tab, the selected records, the scroll position and the quick filter kept;
// a sync engine's conflict copy shows in the bar above the table.

#include "MainWindow.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>

#include <algorithm>
#include <utility>

#include "ConflictBar.h"
#include "KeyTableModel.h"
#include "ListFollower.h"
#include "MergeDialog.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"
#include "store/Errors.h"
#include "store/Text.h"

namespace {

// What the user sees of the table, by record id rather than by row, since
// rows move when records come and go elsewhere.
struct ViewPlace {
    std::vector<int32_t> selectedIds;
    std::optional<int32_t> currentId;
    int currentColumn = 0;
    int top = 0;
    int left = 0;
};

} // namespace

void MainWindow::buildFollowing()
{
    follower_ = new ListFollower(this);
    connect(follower_, &ListFollower::filesChanged, this, &MainWindow::followFiles);
    connect(follower_, &ListFollower::folderChanged, this, &MainWindow::showConflictCopies);
    connect(conflictBar_, &ConflictBar::mergeRequested, this, &MainWindow::mergeConflictCopies);
    connect(conflictBar_, &ConflictBar::undoRequested, this, &MainWindow::undoChange);
}

void MainWindow::followList()
{
    follower_->follow(state().KeyFileName, state().ListFileName);
    showConflictCopies();
}

void MainWindow::followFiles(bool, bool)
{
    ViewPlace place;
    place.selectedIds = idsOf(selectedRows());
    std::sort(place.selectedIds.begin(), place.selectedIds.end());
    if (grid_->currentIndex().isValid()) {
        place.currentId = TryStrToInt(list_.Table().Cell(0, selectedRow()));
        place.currentColumn = grid_->currentIndex().column();
    }
    place.top = grid_->verticalScrollBar()->value();
    place.left = grid_->horizontalScrollBar()->value();
    const std::string keyFileBefore = state().KeyFileName;

    KeyList::RefreshResult result;
    RunCommand(this, [&] {
        // The list itself finds out what changed; the rows it keeps are the
        // model's, so the model is told before any of them change.
        model_->beginReload();
        try {
            result = list_.Refresh();
        } catch (...) {
            model_->endReload();
            throw;
        }
        model_->endReload();
        follower_->shown();
    });
    if (result.ListFileChanged)
        followListFile();
    if (state().KeyFileName != keyFileBefore)
        followList();
    updateUndo();
    restorePlace(place.selectedIds, place.currentId, place.currentColumn, place.top, place.left);
}

void MainWindow::restorePlace(const std::vector<int32_t>& selectedIds, std::optional<int32_t> currentId,
                              int currentColumn, int top, int left)
{
    // The same records as before stay selected where they still are.
    QItemSelection selection;
    QModelIndex current;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const std::optional<int32_t> id = TryStrToInt(list_.Table().Cell(0, model_->tableRow(row)));
        if (!id)
            continue;
        if (std::binary_search(selectedIds.begin(), selectedIds.end(), *id))
            selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
        if (currentId == id)
            current = model_->index(row, currentColumn);
    }
    QItemSelectionModel* selected = grid_->selectionModel();
    selected->clearSelection();
    if (current.isValid())
        selected->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    else
        selected->clearCurrentIndex();
    selected->select(selection, QItemSelectionModel::Select);
    grid_->verticalScrollBar()->setValue(top);
    grid_->horizontalScrollBar()->setValue(left);
}

void MainWindow::followListFile()
{
    // Groups and title as the list file says them now; the tab the user is on
    // stays while the list still has it.
    const int tab = currentTab();
    showSettings();
    const bool opening = std::exchange(openingList_, true);
    tabs_->setCurrentIndex(std::min(tab, tabs_->count() - 1));
    openingList_ = opening;
    grid_->setAccessibleName(list_.Settings().Title.empty() ? windowTitle() : FromCp1252(list_.Settings().Title));
}

void MainWindow::showConflictCopies()
{
    RunCommand(this, [this] { conflictBar_->showCopies(list_.ConflictCopies()); });
}

void MainWindow::mergeConflictCopies()
{
    RunCommand(this, [this] {
        // Oldest first, each against the list as the merge before left it.
        QStringList reports;
        for (const ConflictCopy& copy : list_.ConflictCopies()) {
            MergeDialog dialog(this, copy, list_.PlanMerge(copy));
            if (dialog.exec() != QDialog::Accepted)
                break;
            const MergeReport report = list_.Merge(copy, dialog.choices());
            reports << FromCp1252(MergeReportText(copy, report));
            // The list has read its list file anew already; the window shows it.
            if (copy.OfListFile)
                showSettings();
            reload(std::min(currentTab(), tabs_->count() - 1));
        }
        if (!reports.isEmpty())
            conflictBar_->showMerged(reports.join(QLatin1Char('\n')));
        else
            showConflictCopies();
    });
}
