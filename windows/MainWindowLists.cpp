// The main window's commands on the whole list: delete, move, undo, list
// settings, export and the view of records with the same key.

#include "MainWindow.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableView>

#include <algorithm>

#include "ExportDialog.h"
#include "KeyTableModel.h"
#include "ListSettingsDialog.h"
#include "StaleQuestion.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"
#include "windowkit/Questions.h"
#include "store/DuplicateKeys.h"
#include "store/Errors.h"
#include "store/Format.h"
#include "store/KeyFileChange.h"
#include "store/Text.h"

namespace {

// Limit on the lines the delete question spends on records; the rest appear only as a number.
constexpr int kNamedRecords = 10;

// Sets a flag for the scope, also when an error leaves it.
struct ScopedFlag {
    bool& flag;
    // The end of the scope sets the flag to false, not back to its earlier value, so two of these
    // must not be nested on the same flag.
    explicit ScopedFlag(bool& f) : flag(f) { flag = true; }
    ~ScopedFlag() { flag = false; }
};

} // namespace

// Builds one line per record up to kNamedRecords. With 12 records it names ten and ends with "und
// 2 weitere"; with exactly 10 no closing line is added.
QString MainWindow::DeleteQuestion(const QStringList& records)
{
    QString text = QStringLiteral("Einträge löschen?\n");
    for (qsizetype i = 0; i < records.size() && i < kNamedRecords; ++i)
        text += QLatin1Char('\n') + records[i];
    if (records.size() > kNamedRecords)
        text += QStringLiteral("\nund %1 weitere").arg(records.size() - kNamedRecords);
    return text;
}

// Needs the "undoItem" action and popupMenu_ to exist already, because updateUndo() and the loop
// use them without a check.
void MainWindow::buildListCommands(QMenu* editMenu)
{
    undo_ = findChild<QAction*>(QStringLiteral("undoItem"));
    editMenu->setToolTipsVisible(true);
    connect(editMenu, &QMenu::aboutToShow, this, &MainWindow::updateUndo);
    // The group submenus follow the delete command in the edit menu and the popup.
    const QList<QAction*> editActions = editMenu->actions();
    // Points into editActions, a copy of the menu's action list, so inserting into the menu below
    // does not invalidate it.
    const auto afterDelete = std::find_if(editActions.begin(), editActions.end(), [](QAction* a) {
        return a->objectName() == QLatin1String("deleteItem");
    });
    for (QMenu* place : {editMenu, popupMenu_}) {
        auto* menu = new QMenu(QStringLiteral("In &Gruppe verschieben"), place);
        menu->setObjectName(place == editMenu ? QStringLiteral("moveMenu") : QStringLiteral("movePopupMenu"));
        // insertMenu() places the submenu before the given action, hence the one following delete
        // is passed. If delete is missing or last, and in the popup, the submenu is appended.
        if (place == editMenu && afterDelete != editActions.end() && afterDelete + 1 != editActions.end())
            place->insertMenu(*(afterDelete + 1), menu);
        else
            place->addMenu(menu);
        moveMenus_.push_back(menu);
    }
    fillMoveMenus();
    updateUndo();
}

void MainWindow::selectRowUnder(const QPoint& pos)
{
    const QModelIndex index = grid_->indexAt(pos);
    if (!index.isValid())
        return;
    QItemSelectionModel* selection = grid_->selectionModel();
    // NoUpdate moves only the current cell, so a popup command still acts on all the selected
    // records.
    if (selection->isRowSelected(index.row(), QModelIndex()))
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Translates grid rows into table rows, which differ while the view shows only some of the rows.
std::vector<int> MainWindow::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows.push_back(model_->tableRow(index.row()));
    // The selection model promises no order, so the ascending order is made here.
    std::sort(rows.begin(), rows.end());
    if (rows.empty() && grid_->currentIndex().isValid())
        rows.push_back(selectedRow());
    return rows;
}

// Rows whose id cell holds no number are dropped, so the result can be shorter than `rows` and
// must not be matched to it by position.
std::vector<int32_t> MainWindow::idsOf(const std::vector<int>& rows) const
{
    std::vector<int32_t> ids;
    for (int row : rows)
        if (const auto id = TryStrToInt(list_.Table().Cell(0, row)))
            ids.push_back(*id);
    return ids;
}

void MainWindow::deleteRecords()
{
    RunCommand(this, [this] {
        const std::vector<int> rows = selectedRows();
        const std::vector<int32_t> ids = idsOf(rows);
        if (ids.empty())
            return;
        QStringList named;
        for (int row : rows)
            named << cellText(1, row) + QStringLiteral(" – ") + cellText(2, row);
        // Only answer 0, the first button, goes on to delete.
        if (AskQuestion(this, DeleteQuestion(named), {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 1) != 0)
            return;
        // The change is handed over as a function because its WriteOver value comes from
        // ChangeUnlessStale. The window reloads only when that returns true. Ids rather than rows
        // name the records, since a reread can shift rows.
        if (ChangeUnlessStale(this, [&](WriteOver over) { list_.Delete(ids, over); }, [this] { followFiles(true, true); }))
            afterChange();
    });
}

// `group` counts from 1, as the submenus number their items.
void MainWindow::moveToGroup(int group)
{
    RunCommand(this, [this, group] {
        const std::vector<int32_t> ids = idsOf(selectedRows());
        if (ids.empty())
            return;
        if (ChangeUnlessStale(this, [&](WriteOver over) { list_.Move(ids, group, over); },
                              [this] { followFiles(true, true); }))
            afterChange();
    });
}

void MainWindow::undoChange()
{
    RunCommand(this, [this] {
        try {
            list_.Undo();
        } catch (const AppError&) {
            // A failed undo skips afterChange(), so the command's state is brought up to date here
            // before RunCommand gets the error.
            updateUndo();
            throw;
        }
        afterChange();
    });
}

void MainWindow::afterChange()
{
    reloadCurrentTab();
    updateUndo();   // also when the reload failed
}

void MainWindow::updateUndo()
{
    const bool can = list_.CanUndo();
    undo_->setEnabled(can);
    // The tooltip explains a disabled command only if a change exists that can no longer be
    // undone; with no change at all it keeps the plain name.
    undo_->setToolTip(!can && list_.HasChange() ? FromCp1252(kListChangedMeanwhile) : QStringLiteral("Rückgängig"));
}

void MainWindow::fillMoveMenus()
{
    for (QMenu* menu : moveMenus_) {
        menu->clear();
        const auto& names = list_.Settings().GroupNames;
        for (size_t i = 0; i < names.size(); ++i) {
            // Group numbers match tab indexes: names[0] is group 1, as tab 0 is "Alle".
            const int group = static_cast<int>(i) + 1;
            // A doubled ampersand shows as one; a single one would become a keyboard mnemonic.
            QAction* action = menu->addAction(FromCp1252(names[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
            action->setObjectName(QStringLiteral("Gruppe%1").arg(group));
            connect(action, &QAction::triggered, this, [this, group] { moveToGroup(group); });
        }
        menu->setEnabled(!names.empty());
    }
}

void MainWindow::editListSettings()
{
    RunCommand(this, [this] {
        ListSettingsDialog dialog(this, list_);
        if (dialog.exec() != QDialog::Accepted)
            return;
        followSettings();
    });
}

void MainWindow::followSettings()
{
    showSettings();
    reloadCurrentTab();
}

// Adapts the existing tabs instead of rebuilding them, leaving tab 0 alone. Going from three
// groups to two, `tabs` is 3: the fourth tab is removed, and tabs 1 and 2 get their captions anew.
// It loads no rows, so callers reload where needed.
void MainWindow::showSettings()
{
    const ListSettings& settings = list_.Settings();
    {
        // Removing the selected tab makes the tab bar select another and signal it; the flag keeps
        // that from starting a reload halfway through.
        ScopedFlag opening(openingList_);
        const int tabs = static_cast<int>(settings.GroupNames.size()) + 1;
        while (tabs_->count() > tabs)
            tabs_->removeTab(tabs_->count() - 1);
        for (int i = 1; i < tabs; ++i) {
            const QString caption =
                FromCp1252(settings.GroupNames[static_cast<size_t>(i - 1)]).replace(QLatin1Char('&'), QLatin1String("&&"));
            if (i < tabs_->count())
                tabs_->setTabText(i, caption);
            else
                tabs_->addTab(caption);
        }
    }
    setWindowTitle(FromCp1252(Format("Serien-Nummern (%s)", {settings.Title})));
    fillMoveMenus();
}

void MainWindow::exportRecords()
{
    RunCommand(this, [this] {
        std::vector<int> shown;
        for (int row = 0; row < model_->rowCount(); ++row)
            shown.push_back(model_->tableRow(row));
        // Passes two sets of ids: the rows the grid shows now, in grid order, and the selected
        // ones.
        ExportDialog dialog(this, list_, idsOf(shown), idsOf(selectedRows()));
        dialog.exec();
    });
}

void MainWindow::showSameKeys()
{
    RunCommand(this, [this] {
        filterBox_->clear();
        // On "Alle", read anew: the view is of the list as it is now.
        if (currentTab() != 0)
            tabs_->setCurrentIndex(0);
        else
            reload(0);
        // The row numbers are those of the table just loaded, so this has to come after the
        // reload.
        model_->setOnlyRows(RowsWithSameKeys(list_.Table(), state().KeyColumn));
        clearFilter_->setEnabled(true);
        selectFirstRow();
        if (model_->rowCount() == 0)
            ShowMessage(this, QStringLiteral("Kein Schlüssel steht mehr als einmal in der Liste."));
    });
}

void MainWindow::endSameKeys()
{
    if (!model_->showsOnlyRows())
        return;
    // A table row, not a grid row, so it still names the same record once the hidden rows are
    // back.
    const int before = selectedRow();
    model_->clearOnlyRows();
    selectRow(before);
    // The clear command also serves the quick filter, so it stays enabled while the box holds
    // text.
    clearFilter_->setEnabled(!filterBox_->text().isEmpty());
}
