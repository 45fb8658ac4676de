#pragma once
// The main window: the open list as a table with one tab per group, and every
// command of the program in toolbar, main menu and popup menu.

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "store/KeyList.h"

class ListView;
class QLineEdit;
class QMenu;
class QToolBar;
class QAction;
class ConflictBar;
class ListFollower;
class QProgressBar;
class QTimer;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // Creates the window and runs the program start: chooses the list file from
    // args (the command line without the program name) and opens it, or shows
    // the open dialog when no list file exists.
    explicit MainWindow(const QStringList& args, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Whether a list opened from now on has its rows read before applyListFile
    // returns and its files watched at once, as tests that look at the rows
    // right after the window's construction want; otherwise the window shows
    // first and the rows come behind it.
    static void OpenListsInPlace(bool inPlace);

    // The open list, which the window hands to its dialogs.
    KeyList& list() { return list_; }
    const KeyList& list() const { return list_; }
    // The tabs, the table and the quick filter of the open list.
    ListView* view() const { return view_; }

    // Opens the list file at `path` in the window: tabs, columns, caption, first
    // load. An error of the load ends it there and is raised to the caller's command.
    void applyListFile(const std::string& path);
    // Opens the list the new-list dialog wrote; "Rückgängig" then puts back the key file it replaced.
    void openNewList(const std::string& path, const KeyFileChange& replaced);
    // Reloads the rows of the current tab; an error shows in the error box.
    void reloadCurrentTab();

    // Command handlers; one handler serves toolbar button, menu item and popup item.
    void newList();
    void openList();
    void addRecord();
    void editRecord();
    void sortList();
    void copyKey();
    void showOutputWindow();
    void typeKey();
    void importFile();
    // Imports a CSV file with columns (MainWindowCsvImport.cpp) and selects what came in.
    void importCsvFile();
    // The import after the dialog's OK: writes the rows as `options` say and
    // shows them selected on "Alle". Returns what came in; raises what the
    // list's ImportCsv raises.
    CsvOutcome importCsv(const CsvImportOptions& options);
    void runDoubleClickAction();
    void showAbout();
    void updateProgram();
    void quitProgram();

    // Commands on the whole list (MainWindowLists.cpp). Delete and move act
    // on the selected records, the others on the list.
    void deleteRecords();
    void moveToGroup(int group);
    void undoChange();
    void editListSettings();
    void exportRecords();
    void toggleSameKeys();

    // The delete question naming records ("manufacturer – program"): up to
    // ten, then how many more.
    static QString deleteQuestion(const QStringList& records);
    // The undo command, whose state and tooltip tell whether it can act.
    QAction* undoAction() const { return undo_; }
    // The grid's popup menu, for tests.
    QMenu* popupMenu() const { return popupMenu_; }
    // The bar above the list that tells of sync engines' conflict copies.
    ConflictBar* conflictBar() const { return conflictBar_; }
    // What tells the window of other programs' changes to its files.
    ListFollower* follower() const { return follower_; }

    // Following the list's files (MainWindowFollow.cpp): shows what another
    // program changed, keeping tab, selected records, scroll position and filter.
    void followFiles(bool keyFile, bool listFile);
    // Shows the bar when conflict copies lie beside the list's files.
    void showConflictCopies();
    // "Zusammenführen…" on the bar and "Konfliktkopien zusammenführen…" in the
    // file menu: merges the conflict copies one after the other, oldest first.
    void mergeConflictCopies();

    // Remembers what the next start restores: the list and its tab, the
    // window's place, and the column widths the user dragged (in the list file).
    void rememberView();

protected:
    void closeEvent(QCloseEvent* event) override;   // remembers, removes the backup
    bool event(QEvent* event) override;              // the first paint arms the watches
    void changeEvent(QEvent* event) override;        // undo state on activation

private:
    void openStartList(const QStringList& args);
    void buildCommands();
    QToolBar* addCommandBar(const QString& name);
    // Puts the quick filter's search box in the menu bar's corner, where no
    // toolbar overflow can hide it, and keeps the window wide enough for its bars.
    void placeQuickFilter();
    // Adds the commands the table cannot hold: the group submenus and the undo state.
    void buildListCommands(QMenu* editMenu);
    // After a change of the key file: the tab reloaded, the undo state anew.
    void afterChange();
    void updateUndo();
    void fillMoveMenus();
    void buildFollowing();
    // Watches the open list's files (after opening or when the key file moved).
    void followList();
    // The title for the open list, marked when its key file cannot be written.
    void updateTitle();
    // Says at once when the open list's key file is missing, and offers to create it.
    void checkKeyFile();
    // While rows come behind the window (MainWindowLoad.cpp): the commands
    // that need them wait, the status line shows how far the read is.
    void buildLoading();
    void holdCommands(bool hold);
    void showLoadProgress();
    // After the first paint: watches the list's files and looks once whether
    // they changed since they were read.
    void armWatches();
    void showLoadError();

    KeyList list_;
    ListView* view_ = nullptr;
    QLineEdit* clipboardText_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QAction* undo_ = nullptr;
    ConflictBar* conflictBar_ = nullptr;
    ListFollower* follower_ = nullptr;
    QAction* sameKeys_ = nullptr;
    QAction* mergeCopies_ = nullptr;   // "Konfliktkopien zusammenführen…", enabled while copies lie there
    std::vector<QMenu*> moveMenus_;
    std::vector<std::pair<QAction*, bool>> heldCommands_;   // disabled while rows come, with their state before
    QTimer* loadProgressTimer_ = nullptr;
    QProgressBar* loadProgress_ = nullptr;
    bool painted_ = false;       // the window has painted once
    bool watchesArmed_ = false;
    bool rowsRead_ = false;      // the rows of the open list came without an error   // "In Gruppe verschieben" in the edit menu and the popup
};

// Ends the program at once without the main window's close handling (so the
// ".tmp" backup stays): "&Beenden" and the hand-over to the updater use it.
// Defaults to QCoreApplication::exit(0), never quit(), which would close the
// windows first; tests replace it to observe the request.
extern std::function<void()> TerminateProgram;

// Whether lists open with their rows read in place (MainWindow::OpenListsInPlace).
bool OpensInPlace();
