/*
 * Shows the KeyTable in a grid without copying it: a text is fetched and converted when the view
 * asks for it. Model rows start after the table's fixed rows, and table row 0 supplies the column
 * titles. The row count is read from the table on each call, so a load that changes the table has
 * to run inside a model reset, while the column count is set from outside through setColumns.
 */
#include "KeyTableModel.h"

#include <algorithm>

#include "Mtools/Cp1252.h"
#include "store/KeyTable.h"

// Only a reference to the table is kept, so the model has to go first; the main window's
// destructor deletes it for that reason.
KeyTableModel::KeyTableModel(const KeyTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table)
{
}

void KeyTableModel::setColumns(int count)
{
    // A list without any widths still gets one column.
    count = std::max(count, 1);
    // A reset makes the view drop its selection, so an unchanged count returns before it.
    if (count == columns_)
        return;
    beginResetModel();
    columns_ = count;
    endResetModel();
}

int KeyTableModel::tableRow(int row) const
{
    return row + table_.FixedRows();
}

// The inverse of tableRow: with one fixed row, table row 1 is model row 0 and the title row gives
// -1, which callers have to refuse.
int KeyTableModel::modelRow(int tableRow) const
{
    return tableRow - table_.FixedRows();
}

int KeyTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children; a table model answers 0 for a valid parent.
    if (parent.isValid())
        return 0;
    // A table with fewer rows than fixed ones, such as 0 and 1, counts as empty instead of
    // negative.
    return std::max(table_.RowCount() - table_.FixedRows(), 0);
}

int KeyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant KeyTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Converted per painted cell: only the visible cells ever cost anything.
    return FromCp1252(cachedCell(index.column(), tableRow(index.row())));
}

// Keeps the views of the last row asked for, so neighbouring cells of a row cost one RowCells
// call. Columns from kCachedCells on are looked up singly.
std::string_view KeyTableModel::cachedCell(int col, int tableRow) const
{
    if (col >= kCachedCells)
        return table_.Cell(col, tableRow);
    // The version tells whether the views still point into the table's text.
    if (tableRow != cachedRow_ || table_.Version() != cachedVersion_) {
        // Limited to the array's size, so that col < cachedCount_ is enough to keep the index
        // below in range.
        cachedCount_ = std::min(table_.RowCells(tableRow, cached_, kCachedCells), kCachedCells);
        cachedRow_ = tableRow;
        cachedVersion_ = table_.Version();
    }
    return col < cachedCount_ ? cached_[col] : std::string_view();
}

QVariant KeyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    // Without a fixed row (a load that stopped early) row 0 scrolls with the
    // others and the header stays blank.
    if (table_.FixedRows() == 0)
        return QString();
    return FromCp1252(table_.Cell(section, 0));
}

Qt::ItemFlags KeyTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
