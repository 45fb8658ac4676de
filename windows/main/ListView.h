#pragma once
// The open list as the main window shows it: a tab per group over the table of
// the current tab, the quick filter and the view of records with the same key.
// It reads through the KeyList it is given and never changes the key file, so
// it can be driven without any dialog.

#include <QWidget>

#include <cstdint>
#include <exception>
#include <utility>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/KeyList.h"
#include "store/keyfile/KeyRecord.h"
#include "store/keyfile/RecordColumn.h"

class KeyTableModel;
class RowsLoader;
class QAction;
class QLabel;
class QLineEdit;
class QTabBar;
class QTableView;

class ListView final : public QWidget {
    Q_OBJECT
public:
    // Shows `list`, which the caller owns and keeps alive; before a list is
    // open, the designed empty table of five columns and rows.
    explicit ListView(KeyList& list, QWidget* parent = nullptr);
    ~ListView() override;

    // After the list was opened: a tab per group, its columns, its first tab
    // loaded. Raises what loading raises; the tabs and columns are set by then.
    void showList();
    // As showList, with the first tab's rows read on a thread of their own:
    // tabs and columns show at once, the rows when rowsLoaded is emitted (or
    // loadFailed). Meanwhile the grid says that the list is loading, the
    // filter box takes text, and a change of tab reads that tab instead.
    void showListBehind();
    // Whether rows are being read behind the window.
    bool loading() const;
    // Ends a read behind the window: no thread is left, the rows stay as they were.
    void cancelLoad();
    // Waits for the read behind the window and shows its rows. Raises what
    // the read raised.
    void finishLoad();
    // What the last read behind the window raised; loadFailed tells of it.
    std::exception_ptr takeLoadError() { return std::exchange(loadError_, nullptr); }
    // The bytes the read behind the window has read, and the key file's size.
    size_t loadedBytes() const;
    size_t loadBytes() const;
    // After the list settings changed: tab captions follow the group names and
    // the current tab is read anew. Raises what loading raises.
    void showGroups();
    // Tab captions follow the group names; the rows shown stay.
    void showGroupTabs();
    // Reads the current tab anew; the first shown row becomes the selected one.
    // Raises what loading raises.
    void reload();
    // Reads the current tab anew keeping what the user sees: the tab, the
    // filter text, the same-keys view, the selected records and the scroll
    // position. Raises what loading raises.
    void reloadKeepingView();
    // As reloadKeepingView, with `read` bringing the list's table up to the
    // files instead of a load of the current tab (a refresh that reads only
    // what changed). Raises what `read` raises.
    void reloadKeepingView(const std::function<void()>& read);
    // Brings the rows up to the files through the list's Refresh, keeping
    // what the user sees as reloadKeepingView does; rows another writer only
    // appended join the shown ones without the others being read or shown
    // anew. Raises what Refresh raises.
    KeyList::RefreshResult follow();
    // After this list appended records to the key file (an import): "Alle"
    // shows them with the ids from `first` to `last` selected. On "Alle" they
    // join the rows shown as another writer's append does, the rows shown
    // before neither read nor shown anew. Raises what Refresh raises.
    void showAppended(int32_t first, int32_t last);
    // After this list appended records itself (a record added): they join
    // the rows shown as another writer's append does, keeping the selection
    // and the scroll position. Raises what loading raises.
    void showOwnAppends();

    // Index of the selected tab: 0 "Alle", n group n.
    int currentTab() const;
    // Makes tab `tab` the current one (its rows are read); one that does not exist is ignored.
    void setCurrentTab(int tab);
    // Captions of the group tabs, without "Alle", as the group names read.
    QStringList groupTabCaptions() const;

    // The record id of table row `row`; none for the header, an empty row or
    // a row without a number in its id cell.
    std::optional<int32_t> idOfRow(int row) const;
    // Ids of the selected records in table order (the current row when none
    // is selected), and of every row the view shows.
    std::vector<int32_t> selectedIds() const;
    // Makes the shown rows of `ids` the selection, `current` the current one.
    void selectIds(const std::vector<int32_t>& ids, std::optional<int32_t> current);
    // Makes the shown rows of the ids from `first` to `last` the selection,
    // `first` the current one.
    void selectIdRange(int32_t first, int32_t last);
    std::vector<int32_t> shownIds() const;
    // Table rows of the selected records, ascending; the current row when
    // none is selected.
    std::vector<int> selectedRows() const;
    // The selected row (the current row of the grid), a table row from 1 on
    // while the header row is fixed.
    int selectedRow() const;
    // Makes table row `row` the selected row; a row the grid does not show is ignored.
    void selectRow(int row);
    // Text of a table cell as the grid shows it.
    QString cellText(int row, RecordColumn column) const;
    // The key of the selected row as shown; empty without one.
    QString currentKey() const;
    // The selected record to edit: as the key file holds it now, every field
    // whole, else the cells shown; its group is the current tab's, or its own on "Alle".
    KeyRecord currentRecord() const;

    // Number of columns the grid shows, one width, and all widths (the id column first).
    int columnCount() const;
    int columnWidth(int col) const;
    // The widths as the list file holds them: pixels for the classic font,
    // where the grid shows them wider for a larger one.
    std::vector<int> columnWidths() const;
    // Writes the column widths to the list file when the user dragged any;
    // an unchanged list file stays as it is. Raises what the write raises.
    void saveColumnWidths();

    // Shows only the records of "Alle" whose key stands more than once, with
    // the caption "Doppelte Schlüssel: N Einträge"; the filter text is
    // cleared first. Returns N; with none the view stays as it was.
    int showSameKeys();
    // Ends the same-keys view, keeping the selected record.
    void endSameKeys();
    bool showsSameKeys() const { return sameKeys_; }

    // The widgets, for the main window's layout and for tests. The quick
    // filter's box is placed by the owner (the main window puts it in its toolbar).
    QTableView* grid() const { return grid_; }
    QTabBar* tabs() const { return tabs_; }
    QLineEdit* quickFilter() const { return filterBox_; }

signals:
    // A double click on the grid (rows, header or the empty space below).
    void activated();
    // A right click asks for the popup at `globalPos`; the row under it is the current one.
    void contextMenuRequested(const QPoint& globalPos);
    // The rows were brought up to the key file: read anew, or the records
    // another writer appended added to them.
    void reloaded();
    // The same-keys view began or ended.
    void sameKeysShownChanged(bool shown);
    // A read behind the window began, or ended with its rows shown or failed.
    void loadingChanged(bool loading);
    // The rows read behind the window are shown.
    void rowsLoaded();
    // The read behind the window failed; takeLoadError says why.
    void loadFailed();

private:
    void buildTabs();
    void buildGrid();
    void setUpHeaders();
    void buildQuickFilter();
    void buildLoading();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onTabChanged(int index);
    void onTabClicked(int index);
    // Loads group `filter` inside a model reset and selects the first shown row.
    void load(int filter);
    // As load, reading through `read`.
    void loadWith(const std::function<void()>& read);
    // Tab captions 1.. as the group names of the settings; "Alle" stays.
    void setGroupTabs();
    // Gives the grid `count` columns of the default width, then `widths` as far
    // as given, both widened for the font as columnWidths() describes.
    void setColumns(int count, const std::vector<int32_t>& widths);
    // Shows the rows that contain `text`; typing selects the first of them,
    // emptying the box keeps the record that was selected.
    void filterRows(const QString& text);
    void selectFirstRow();
    // Selects the shown rows whose id is wanted, neighbours as one range.
    void selectWhere(const std::function<bool(int32_t)>& wanted, std::optional<int32_t> current);
    // Makes the row under `pos` current, selecting it alone unless it is
    // selected already (a right click keeps a selection it falls into).
    void selectRowUnder(const QPoint& pos);
    void setSameKeysShown(bool shown);
    // follow and showOwnAppends: `read` brings the rows up, running its
    // argument before a full reload.
    KeyList::RefreshResult followWith(
        const std::function<KeyList::RefreshResult(const std::function<void()>&)>& read);
    // Sets tabs and columns for the opened list and shows that the rows are
    // coming; gives the first tab.
    int prepareList();
    // Starts reading the first tab of the opened list; `behind`: the rows
    // of a list shown before go at once.
    void startList(bool behind);
    // Reads group `filter` behind the window (a read running is ended first).
    void loadBehind(int filter);
    // Takes the rows of the ended read into the grid; raises what it raised.
    void takeLoadedRows();
    void onLoadEnded();
    void setLoading(bool loading);
    // What a reload must keep of what the user sees, and putting it back.
    struct KeptView {
        std::vector<int32_t> ids;
        std::optional<int32_t> current;
        int scroll = 0;
        bool sameKeys = false;
    };
    KeptView keptView() const;
    void restoreView(const KeptView& kept);

    KeyList& list_;
    KeyTableModel* model_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QLabel* sameKeysCaption_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* filterBox_ = nullptr;
    QAction* clearFilter_ = nullptr;
    bool sameKeys_ = false;
    RowsLoader* loader_ = nullptr;
    QLabel* loadingNote_ = nullptr;      // "Liste wird geladen …" over the grid
    bool firstLoad_ = false;             // the read of a freshly opened list's first tab
    std::exception_ptr loadError_;
    double widthScale_ = 1.0;   // by which setColumns widened the list file's widths
};

// A group name as a tab or menu caption: shown as written, "&" is no mnemonic.
QString GroupCaption(const std::string& name);
// The main window's title for a list with the title `title`.
QString ListWindowTitle(const std::string& title);
