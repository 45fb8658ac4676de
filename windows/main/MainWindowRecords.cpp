// The main window's commands on the open list and the selected record: new
// and open list, add, edit, sort, import, copy, output window, typing, and
// the program's own commands.

#include "windows/main/MainWindow.h"

#include <QLineEdit>
#include <QPointer>

#include "windows/entry/EntryDialog.h"
#include "windows/imports/ImportDialog.h"
#include "windows/main/ListView.h"
#include "windows/lists/NewListDialog.h"
#include "windows/output/OutputWindow.h"
#include "appkit/ProgramFolder.h"
#include "windowkit/About.h"
#include "appkit/ErrorText.h"
#include "windowkit/Cp1252.h"
#include "appkit/DataPaths.h"
#include "windowkit/FileChooser.h"
#include "windowkit/Messages.h"
#include "windowkit/SecretClipboard.h"
#include "windows/output/TypeKeyCommand.h"
#include "windowkit/UpdateRun.h"
#include "store/keyfile/KeyFile.h"
#include "store/listfile/TypingOptions.h"

void MainWindow::newList()
{
    RunCommand(this, [this] {
        QPointer<NewListDialog> dialog = new NewListDialog(this, list_, view_->columnWidths(),
                                                           [this](const std::string& path, const KeyFileChange& replaced) {
                                                               openNewList(path, replaced);
                                                           });
        dialog->exec();
        // It frees itself on close; one that did not is freed here.
        delete dialog.data();
    });
}

void MainWindow::openNewList(const std::string& path, const KeyFileChange& replaced)
{
    applyListFile(path);
    list_.TakeOverChange(replaced);
    updateUndo();
}

void MainWindow::openList()
{
    RunCommand(this, [this] {
        ChooserOptions options;
        options.objectName = QStringLiteral("openListChooser");
        // A typed name of a missing file is accepted: the list then takes defaults.
        options.types = OpenListTypes();
        options.folder = ChooserFolder(FromPath(list_.State().ListFileName), DataEnvironment::FromProcess());
        const QString chosen = ChooseFile(this, options);
        if (chosen.isEmpty())
            return;
        list_.SetListFileName(ToPath(chosen));
        applyListFile(ToPath(chosen));
    });
}

void MainWindow::addRecord()
{
    RunCommand(this, [this] {
        {
            EntryDialog dialog(this, list_, ProgramFolder());
            if (view_->currentTab() > 0)
                dialog.selectGroup(view_->currentTab());
            dialog.exec();
        }
        // The new records join the rows; those shown stay as they are. What
        // another writer did meanwhile follows as the watches would show it.
        view_->showOwnAppends();
        followFiles(true, false);
    });
}

void MainWindow::editRecord()
{
    RunCommand(this, [this] {
        {
            EntryDialog dialog(this, list_, ProgramFolder());
            dialog.EditRecord(view_->idOfRow(view_->selectedRow()), view_->currentRecord());
            connect(&dialog, &EntryDialog::reloadRequested, this, [this] { followFiles(true, true); });
            dialog.exec();
        }
        reloadCurrentTab();
    });
}

void MainWindow::sortList()
{
    RunCommand(this, [this] {
        const bool sorted = list_.Sort([this] { return ConfirmOkCancel(this, StoreText(Say(MessageCode::SortQuestion))); });
        if (sorted)
            reloadCurrentTab();
    });
}

void MainWindow::copyKey()
{
    RunCommand(this, [this] {
        // Marked as a secret; an empty text leaves the clipboard alone.
        clipboardText_->setText(view_->currentKey());
        CopySecretText(clipboardText_->text());
    });
}

void MainWindow::showOutputWindow()
{
    RunCommand(this, [this] {
        if (!TheOutputWindow)
            TheOutputWindow = new OutputWindow(this);
        showMinimized();
        TheOutputWindow->show();
        TheOutputWindow->activateWindow();
        TheOutputWindow->ShowKeyBlocks(view_->currentKey(), ReadTypingOptions(list_.State().ListFileName));
    });
}

void MainWindow::typeKey()
{
    RunCommand(this, [this] {
        // The window stays as it is: the user goes on in the other program.
        const TypingFollowUp next =
            TypeKeyCommand(this, view_->currentKey(), ReadTypingOptions(list_.State().ListFileName), true);
        if (next == TypingFollowUp::ShowOutputWindow)
            showOutputWindow();
    });
}

void MainWindow::importFile()
{
    RunCommand(this, [this] {
        {
            QPointer<ImportDialog> dialog = new ImportDialog(this, list_);
            dialog->exec();
            // It frees itself on close; one that did not is freed here.
            delete dialog.data();
        }
        // The keys came as an append: they join the rows shown, as another
        // writer's would (anything else reads the tab anew, keeping the view).
        followFiles(true, false);
    });
}

void MainWindow::runDoubleClickAction()
{
    // Its commands wait for the rows, as the menus' do.
    if (view_->loading())
        return;
    switch (list_.Settings().DoubleClick) {
    case DoubleClickAction::OutputWindow:
        showOutputWindow();
        break;
    case DoubleClickAction::Edit:
        editRecord();
        break;
    default:   // a number from the file that names no action
        break;
    }
}

void MainWindow::showAbout()
{
    RunCommand(this, [this] { ShowVersionInfo(this); });
}

void MainWindow::updateProgram()
{
    RunCommand(this, [this] {
        RunUpdate(this, FromPath(list_.State().ListFileName), [this] {
            // The hand-over ends the program without closing the window: remember first.
            RunCommand(this, [this] { rememberView(); });
            TerminateProgram();
        });
    });
}
