// The main window's commands on the whole list: delete, move, undo, list
// settings, export and the view of records with the same key.

#include "windows/main/MainWindow.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "windows/export/ExportDialog.h"
#include "windows/lists/ListSettingsDialog.h"
#include "windows/common/StaleQuestion.h"
#include "windows/main/ListView.h"
#include "windows/export/ExportDialog.h"
#include "windows/lists/ListSettingsDialog.h"
#include "windows/common/StaleQuestion.h"
#include "windows/main/ListView.h"
#include "appkit/ErrorText.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"
#include "windowkit/Questions.h"
#include "store/base/Errors.h"
#include "store/keyfile/KeyFileChange.h"

namespace {

// With 12 records the delete question lists ten and ends with "und 2 weitere"; with exactly ten it
// lists them all and has no such line.
constexpr int kNamedRecords = 10;

} // namespace

QString MainWindow::deleteQuestion(const QStringList& records)
{
    QString text = (records.size() == 1 ? tr("Eintrag löschen?") : tr("Einträge löschen?")) + QLatin1Char('\n');
    for (qsizetype i = 0; i < records.size() && i < kNamedRecords; ++i)
        text += QLatin1Char('\n') + records[i];
    if (records.size() > kNamedRecords)
        text += QLatin1Char('\n') + tr("und %1 weitere").arg(records.size() - kNamedRecords);
    return text;
}

void MainWindow::buildListCommands(QMenu* editMenu)
{
    undo_ = findChild<QAction*>(QStringLiteral("undoItem"));
    // A visible mode: the item is checked while the view shows only equal keys.
    sameKeys_ = findChild<QAction*>(QStringLiteral("sameKeysItem"));
    sameKeys_->setCheckable(true);
    connect(view_, &ListView::sameKeysShownChanged, sameKeys_, &QAction::setChecked);
    editMenu->setToolTipsVisible(true);
    // Whether undo is possible can change without a command of this window, so it is asked anew
    // each time the menu opens.
    connect(editMenu, &QMenu::aboutToShow, this, &MainWindow::updateUndo);
    // The group submenus follow the delete command in the edit menu and the popup.
    const QList<QAction*> editActions = editMenu->actions();
    // Found by object name, not by position; without such an item this is end(), which the loop
    // below must not dereference.
    const auto afterDelete = std::find_if(editActions.begin(), editActions.end(), [](QAction* a) {
        return a->objectName() == QLatin1String("deleteItem");
    });
    for (QMenu* place : {editMenu, popupMenu_}) {
        auto* menu = new QMenu(tr("In &Gruppe verschieben"), place);
        menu->setObjectName(place == editMenu ? QStringLiteral("moveMenu") : QStringLiteral("movePopupMenu"));
        // insertMenu needs an action to stand before, so a delete item that is missing or last
        // sends the submenu to the end.
        if (place == editMenu && afterDelete != editActions.end() && afterDelete + 1 != editActions.end())
            place->insertMenu(*(afterDelete + 1), menu);
        else
            place->addMenu(menu);
        moveMenus_.push_back(menu);
    }
    // Only now, since this fills the menus collected in moveMenus_ by the loop above.
    fillMoveMenus();
    updateUndo();
}

void MainWindow::deleteRecords()
{
    RunCommand(this, [this] {
        // Taken before the question is asked, so the deletion works on the selection the user was
        // asked about.
        const std::vector<int32_t> ids = view_->selectedIds();
        if (ids.empty())
            return;
        QStringList named;
        // A row whose id is 0 is not named in the question.
        for (int row : view_->selectedRows())
            if (view_->idOfRow(row))
                named << view_->cellText(row, RecordColumn::Manufacturer) + QStringLiteral(" – ") + view_->cellText(row, RecordColumn::Program);
        // The answer is the index of the button: 0 is "Ja", and every other result leaves the list
        // as it is.
        if (AskQuestion(this, deleteQuestion(named), {tr("&Ja"), tr("&Nein")}, 1) != 0)
            return;
        // The write is handed over as a function that takes the WriteOver to use, next to one that
        // brings the window up to date with the files; the view is reloaded only when the call
        // reports success.
        if (ChangeUnlessStale(this, [&](WriteOver over) { list_.Delete(ids, over); }, [this] { followFiles(true, true); }))
            afterChange();
    });
}

// Groups count from 1 here, as fillMoveMenus numbers them.
void MainWindow::moveToGroup(int group)
{
    RunCommand(this, [this, group] {
        const std::vector<int32_t> ids = view_->selectedIds();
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
        bool listFileBack = false;
        try {
            listFileBack = list_.Undo();
        } catch (const AppError&) {
            // A failed undo can still change what may be undone, so the item is refreshed before
            // the error goes on to RunCommand.
            updateUndo();
            throw;
        }
        if (listFileBack) {
            // Groups, title and move menus as the list file says them again:
            // taking back an import that added groups takes their tabs away too.
            fillMoveMenus();
            updateTitle();
            view_->showGroupTabs();
        }
        // Last, so that the reload finds the tabs already matching the restored groups.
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
    // A greyed item says why, since another writer's change is nothing the user did here.
    const std::optional<MessageCode> refused = can ? std::nullopt : list_.WhyNoUndo();
    // The plain caption stands both when undo is possible and when it is not but the list gives no
    // reason.
    undo_->setToolTip(refused ? StoreText(Say(*refused)) : tr("Rückgängig"));
}

void MainWindow::fillMoveMenus()
{
    for (QMenu* menu : moveMenus_) {
        // Clearing also deletes the actions the menu owns, and their connections with them, so
        // repeated filling leaves no stale group behind.
        menu->clear();
        const auto& names = list_.Settings().GroupNames;
        for (size_t i = 0; i < names.size(); ++i) {
            // The name at index 0 belongs to group 1, so its action is called "Gruppe1" and calls
            // moveToGroup(1).
            const int group = static_cast<int>(i) + 1;
            QAction* action = menu->addAction(GroupCaption(names[i]));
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
        updateTitle();
        fillMoveMenus();
        view_->showGroups();
    });
}

void MainWindow::exportRecords()
{
    RunCommand(this, [this] {
        // The dialog gets both the ids shown and the ids selected.
        ExportDialog dialog(this, list_, view_->shownIds(), view_->selectedIds());
        dialog.exec();
    });
}

void MainWindow::toggleSameKeys()
{
    RunCommand(this, [this] {
        if (view_->showsSameKeys()) {
            view_->endSameKeys();
            return;
        }
        if (view_->showSameKeys() == 0)
            ShowMessage(this, tr("Kein Schlüssel steht mehr als einmal in der Liste."));
    });
    // A click flips the check mark by itself, so it is set back from the view's real state, for
    // instance when no key occurs twice and the mode never began.
    sameKeys_->setChecked(view_->showsSameKeys());
}
