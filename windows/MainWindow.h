#pragma once
// The main window: the open list as a table with one tab per group, and every
// command of the program in toolbar, main menu and popup menu.

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/KeyList.h"

class QTabBar;
class QTableView;
class QLineEdit;
class KeyTableModel;
class QMenu;
class QToolBar;
class QAction;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // Creates the window and runs the program start: chooses the list file from
    // args (the command line without the program name) and opens it, or shows
    // the open dialog when no list file exists.
    explicit MainWindow(const QStringList& args, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The open list, which the window hands to its dialogs.
    KeyList& list() { return list_; }
    // The open list's state.
    ListState& state() { return list_.State(); }
    const ListState& state() const { return list_.State(); }
    // The table of the current tab.
    const KeyTable& table() const { return list_.Table(); }
    // Text of a table cell as the grid shows it.
    QString cellText(int col, int row) const;
    // Index of the selected tab: 0 "Alle", n group n.
    int currentTab() const;
    // Captions of the group tabs, without "Alle".
    QStringList groupTabCaptions() const;
    // Number of columns the grid shows and their current widths in pixels.
    int columnCount() const;
    int columnWidth(int col) const;
    // The widths of every column the grid shows, the id column first.
    std::vector<int> columnWidths() const;
    // The selected row (the current row of the grid), a table row from 1 on
    // while the header row is fixed.
    int selectedRow() const;
    // Makes table row `row` the selected row; a row the grid does not show is ignored.
    void selectRow(int row);

    // Applies a list file to the window: tabs, columns, caption, first load.
    // An error of the load ends it there and is raised to the caller's command.
    void applyListFile(const std::string& path);
    // Reloads the rows of the current tab (the tab change handler); an error
    // shows in the error box.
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
    void showSameKeys();

    // The delete question naming records ("manufacturer – program"): up to
    // ten, then how many more.
    static QString DeleteQuestion(const QStringList& records);
    // Table rows of the selected records, ascending; the current row when
    // none is selected.
    std::vector<int> selectedRows() const;
    // The undo command, whose state and tooltip tell whether it can act.
    QAction* undoAction() const { return undo_; }

    // Asks for an update folder; the chosen folder ending with the separator, or empty.
    QString ChooseUpdateFolder();
    // Hands the program over to the updater when the update folder holds a newer
    // program file; where the program file cannot be replaced (an installed
    // package), only says that updates come through the package manager.
    void RunUpdate();

    // The grid and tab bar, for tests and the dialogs' layout.
    QTableView* grid() const { return grid_; }
    QTabBar* tabs() const { return tabs_; }
    // The grid's popup menu, for tests.
    QMenu* popupMenu() const { return popupMenu_; }
    // The quick filter's search box at the end of the second toolbar row.
    QLineEdit* quickFilter() const { return filterBox_; }

    // The folder of the program file, where the default list "keyhoard.ini"
    // lies (without a trailing separator).
    static QString ProgramFolder();
    // Test seam: makes ProgramFolder() give folder; an empty text restores the
    // real program folder.
    static void SetProgramFolder(const QString& folder);

protected:
    void closeEvent(QCloseEvent* event) override;   // remembers, removes the backup
    void changeEvent(QEvent* event) override;        // undo state on activation

private:
    void openStartList(const QStringList& args);
    void removeBackup();
    void buildGrid();
    void setUpHeaders();
    void buildCommands();
    QToolBar* addCommandBar(const QString& name);
    // Puts the quick filter's search box at the right end of `bar`, with
    // Ctrl+F to reach it and Escape to empty it.
    void buildQuickFilter(QToolBar* bar);
    // Shows the rows that contain `text`; typing selects the first of them,
    // emptying the box keeps the record that was selected.
    void filterRows(const QString& text);
    // Makes the first shown row the selected one, scrolled into view.
    void selectFirstRow();
    // The record the edit command starts from: the key file's record `id`
    // with every field whole, else the cells the grid shows for `row`.
    KeyRecord recordToEdit(int row, std::optional<int32_t> id) const;
    void onTabChanged(int index);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // LoadRows with `filter` inside a model reset; leaves the first record row
    // the quick filter shows selected and the table scrolled to its top. Raises what LoadRows raises.
    void reload(int filter);
    // Gives the grid `count` columns of the default width, then `widths` as far as given.
    void setColumns(int count, const std::vector<int32_t>& widths);
    // Adds the commands the table cannot hold: the group submenus and the undo state.
    void buildListCommands(QMenu* editMenu);
    // Makes the row under `pos` current, selecting it alone unless it is
    // selected already (a right click keeps a selection it falls into).
    void selectRowUnder(const QPoint& pos);
    // Writes dragged column widths to the list file and remembers the list
    // and the window's place for the next start.
    void rememberOnClose();
    std::vector<int32_t> idsOf(const std::vector<int>& rows) const;
    // After a change of the key file: the tab reloaded, the undo state anew.
    void afterChange();
    void updateUndo();
    void fillMoveMenus();
    // Tabs, caption and submenus after the list settings changed.
    void followSettings();
    // Ends the view of records with the same key, keeping the selected record.
    void endSameKeys();

    KeyList list_;
    KeyTableModel* model_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* clipboardText_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QLineEdit* filterBox_ = nullptr;
    QAction* clearFilter_ = nullptr;
    bool openingList_ = false;   // tab changes made by applyListFile do not reload
    QAction* undo_ = nullptr;
    std::vector<QMenu*> moveMenus_;   // "In Gruppe verschieben" in the edit menu and the popup
};

// The single main window instance, while it exists.
extern MainWindow* TheMainWindow;

// Ends the program at once without the main window's close handling (so the
// ".tmp" backup stays): "&Beenden" and the hand-over to the updater use it.
// Defaults to QCoreApplication::exit(0), never quit(), which would close the
// windows first; tests replace it to observe the request.
extern std::function<void()> TerminateProgram;
