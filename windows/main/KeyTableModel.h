#pragma once
// The grid's model over the KeyTable: one text per cell, no widget per cell.
// The table's fixed header row is not a model row; it is shown by the grid's
// horizontal header, so it stays in view while the rows scroll. A quick filter
// leaves only the rows with a shown cell that contains its text.

#include <QAbstractTableModel>

#include <cstdint>
#include <string_view>
#include <vector>

#include "windows/main/QuickFilter.h"

class KeyTable;

class KeyTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Shows `table`, which the caller owns and keeps alive.
    explicit KeyTableModel(const KeyTable& table, QObject* parent = nullptr);

    // Number of columns the grid shows (set by opening a list, not by loading).
    void setColumns(int count);
    int columns() const { return columns_; }

    // Table row of model row `row`, and the reverse: the fixed header row is
    // skipped while the table has one, and rows the filter hides have no model
    // row (-1). A model row that does not exist maps to a table row past the
    // last, whose cells are empty.
    int tableRow(int row) const;
    int modelRow(int tableRow) const;

    // Shows only the rows with a cell among the shown columns that contains
    // `text`, ignoring case; an empty text shows every row. The filter stays
    // through reloads and column changes.
    void setFilter(const QString& text);
    const QString& filter() const { return filterText_; }

    // Shows exactly the table rows `rows`, in that order, until clearOnlyRows,
    // a filter text or the next reload; the filter text is not applied to them.
    void setOnlyRows(std::vector<int> rows);
    void clearOnlyRows();
    bool showsOnlyRows() const { return onlyRows_; }

    // Brackets a change of the table's rows: the views drop and re-read all.
    void beginReload() { beginResetModel(); }
    void endReload();
    // After rows were added to the table from table row `firstNew` on, the
    // rows before it unchanged: those that pass the filter follow the shown
    // ones, and the views keep their selection and place. Anything else (rows
    // before `firstNew` changed, the rows of setOnlyRows shown) is a reload,
    // and false says the views lost what they showed.
    bool appendRows(int firstNew);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Recomputes the shown rows; with `narrowing`, only the rows shown now
    // are tested again.
    void applyFilter(bool narrowing);
    bool rowMatches(int tableRow) const;

    // The cells of the last row asked for: the grid asks for a row's cells one
    // after another, and each would otherwise split the row's line again.
    std::string_view cachedCell(int col, int tableRow) const;

    const KeyTable& table_;
    int columns_ = 1;
    QString filterText_;
    CellMatcher matcher_;
    bool filtering_ = false;
    std::vector<int> shown_;   // table rows that pass the filter, ascending
    bool onlyRows_ = false;
    std::vector<int> onlyOrder_;                  // the rows setOnlyRows shows, in order
    std::vector<std::pair<int, int>> onlyIndex_;  // (table row, model row), by table row
    uint64_t filteredVersion_ = 0;   // the table shown_ was computed on
    int filteredRows_ = 0;
    mutable std::vector<std::string_view> rowCells_;
    static constexpr int kCachedCells = 16;
    mutable int cachedRow_ = -1;
    mutable uint64_t cachedVersion_ = 0;
    mutable int cachedCount_ = 0;
    mutable std::string_view cached_[kCachedCells];
};
