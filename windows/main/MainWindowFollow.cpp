// The main window follows its list's files: what another program (a second
// keyhoards, an editor, a sync engine) wrote shows without a click, with the
// tab, the selected records, the scroll position and the quick filter kept;
// a sync engine's conflict copy shows in the bar above the list.

#include "windows/main/MainWindow.h"

#include <QAction>

#include "windows/sync/ConflictBar.h"
#include "windows/main/ListFollower.h"
#include "windows/main/ListView.h"
#include "windows/sync/MergeDialog.h"
#include "windows/sync/ConflictBar.h"
#include "windows/main/ListFollower.h"
#include "windows/main/ListView.h"
#include "windows/sync/MergeDialog.h"
#include "appkit/ErrorText.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"
#include "store/base/Errors.h"

void MainWindow::buildFollowing()
{
    mergeCopies_ = findChild<QAction*>(QStringLiteral("mergeConflictsItem"));
    mergeCopies_->setEnabled(false);   // until the open list's folder shows copies
    follower_ = new ListFollower(this);
    connect(follower_, &ListFollower::filesChanged, this, &MainWindow::followFiles);
    connect(follower_, &ListFollower::folderChanged, this, &MainWindow::showConflictCopies);
    connect(conflictBar_, &ConflictBar::mergeRequested, this, &MainWindow::mergeConflictCopies);
    connect(conflictBar_, &ConflictBar::undoRequested, this, &MainWindow::undoChange);
}

void MainWindow::followList()
{
    follower_->follow(list_.State().KeyFileName, list_.State().ListFileName);
    showConflictCopies();
}

void MainWindow::followFiles(bool, bool)
{
    // The read running takes in the files as they are; its end looks again.
    if (view_->loading())
        return;
    const std::string keyFileBefore = list_.State().KeyFileName;
    KeyList::RefreshResult result;
    // The list finds out itself what changed and reads only that.
    RunCommand(this, [&] { result = view_->follow(); });
    if (result.ListFileChanged) {
        // Groups, title and move menus as the list file says them now.
        fillMoveMenus();
        updateTitle();
        view_->showGroupTabs();
    }
    if (list_.State().KeyFileName != keyFileBefore) {
        followList();
        RunCommand(this, [this] { view_->reloadKeepingView(); });
    }
    updateUndo();
}

void MainWindow::showConflictCopies()
{
    RunCommand(this, [this] {
        const std::vector<ConflictCopy> copies = list_.ConflictCopies();
        conflictBar_->showCopies(copies);
        mergeCopies_->setEnabled(!copies.empty());
    });
}

void MainWindow::mergeConflictCopies()
{
    if (view_->loading())
        return;   // the merge reads and shows rows: it waits for them
    RunCommand(this, [this] {
        // Oldest first, each against the list as the merge before left it.
        QStringList reports;
        bool merged = false;
        for (const ConflictCopy& copy : list_.ConflictCopies()) {
            const MergePlan plan = list_.PlanMerge(copy);
            // A copy that holds nothing of the list is named, left alone, and not offered again.
            if (const auto refusal = MergeRefusal(copy, plan)) {
                reports << ErrorText(*refusal);
                conflictBar_->putOffCopy(copy.Path);
                continue;
            }
            MergeDialog dialog(this, copy, plan);
            if (dialog.exec() != QDialog::Accepted)
                break;
            const MergeReport report = list_.Merge(copy, dialog.choices());
            merged = true;
            reports << StoreText(MergeReportMessage(copy, report));
            // What stayed in the copy is the user's to look at; its records are in the list.
            if (report.NotRecords > 0)
                conflictBar_->putOffCopy(copy.Path);
            // The list has read a merged list file anew already; the window shows it.
            if (copy.OfListFile) {
                fillMoveMenus();
                updateTitle();
                view_->showGroups();
            }
            view_->reloadKeepingView();
        }
        updateUndo();
        if (!reports.isEmpty())
            conflictBar_->showMerged(reports.join(QLatin1Char('\n')), merged);
        else
            showConflictCopies();
    });
}
