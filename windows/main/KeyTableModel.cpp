#include "windows/main/KeyTableModel.h"

#include <algorithm>

#include "appkit/ColumnCaption.h"
#include "windowkit/Cp1252.h"
#include "store/keyfile/KeyTable.h"

KeyTableModel::KeyTableModel(const KeyTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table)
{
}

void KeyTableModel::setColumns(int count)
{
    count = std::max(count, 1);
    if (count == columns_)
        return;
    beginResetModel();
    columns_ = count;
    // Another column may hold the text, or the one that did may be gone.
    applyFilter(false);
    endResetModel();
}

int KeyTableModel::tableRow(int row) const
{
    if (onlyRows_)
        return row >= 0 && row < static_cast<int>(onlyOrder_.size()) ? onlyOrder_[static_cast<size_t>(row)]
                                                                      : table_.RowCount();
    if (!filtering_)
        return row + table_.FixedRows();
    if (row < 0 || row >= static_cast<int>(shown_.size()))
        return table_.RowCount();
    return shown_[static_cast<size_t>(row)];
}

int KeyTableModel::modelRow(int tableRow) const
{
    if (onlyRows_) {
        const auto it = std::lower_bound(onlyIndex_.begin(), onlyIndex_.end(), std::make_pair(tableRow, -1));
        return it != onlyIndex_.end() && it->first == tableRow ? it->second : -1;
    }
    if (!filtering_)
        return tableRow - table_.FixedRows();
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), tableRow);
    if (it == shown_.end() || *it != tableRow)
        return -1;
    return static_cast<int>(it - shown_.begin());
}

void KeyTableModel::setFilter(const QString& text)
{
    if (text == filterText_)
        return;
    CellMatcher matcher(text);
    // Typing on narrows what is shown: the rows hidden now stay hidden, as
    // long as the table is the one they were tested on.
    const bool narrowing = filtering_ && matcher.narrows(matcher_) && table_.Version() == filteredVersion_
                           && table_.RowCount() == filteredRows_;
    beginResetModel();
    filterText_ = text;
    matcher_ = std::move(matcher);
    applyFilter(narrowing);
    endResetModel();
}

void KeyTableModel::setOnlyRows(std::vector<int> rows)
{
    beginResetModel();
    onlyRows_ = true;
    onlyOrder_ = std::move(rows);
    onlyIndex_.clear();
    for (size_t i = 0; i < onlyOrder_.size(); ++i)
        onlyIndex_.emplace_back(onlyOrder_[i], static_cast<int>(i));
    std::sort(onlyIndex_.begin(), onlyIndex_.end());
    endResetModel();
}

void KeyTableModel::clearOnlyRows()
{
    if (!onlyRows_)
        return;
    beginResetModel();
    onlyRows_ = false;
    onlyOrder_.clear();
    onlyIndex_.clear();
    endResetModel();
}

void KeyTableModel::endReload()
{
    // Rows of the table before the reload mean nothing in the new one.
    onlyRows_ = false;
    onlyOrder_.clear();
    onlyIndex_.clear();
    applyFilter(false);
    endResetModel();
}

bool KeyTableModel::appendRows(int firstNew)
{
    const int before = filteredRows_;
    const int after = table_.RowCount();
    // An empty table's blank row filled, or rows of the table these rows
    // were computed on rewritten: nothing shown before can be kept.
    if (onlyRows_ || firstNew != before || after < before) {
        beginResetModel();
        endReload();
        return false;
    }
    const int fixed = table_.FixedRows();
    if (!filtering_) {
        filteredVersion_ = table_.Version();
        filteredRows_ = after;
        if (after > before) {
            beginInsertRows(QModelIndex(), before - fixed, after - fixed - 1);
            endInsertRows();
        }
        return true;
    }
    std::vector<int> passing;
    for (int row = before; row < after; ++row)
        if (rowMatches(row))
            passing.push_back(row);
    // What shown_ holds stays right for the grown table: typing on narrows it.
    filteredVersion_ = table_.Version();
    filteredRows_ = after;
    if (passing.empty())
        return true;
    const int first = static_cast<int>(shown_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(passing.size()) - 1);
    shown_.insert(shown_.end(), passing.begin(), passing.end());
    endInsertRows();
    return true;
}

void KeyTableModel::applyFilter(bool narrowing)
{
    filtering_ = !matcher_.empty();
    filteredVersion_ = table_.Version();
    filteredRows_ = table_.RowCount();
    if (!filtering_) {
        shown_.clear();
        return;
    }
    if (narrowing) {
        // In place: a kept row is never written ahead of where it was read.
        const auto kept = std::remove_if(shown_.begin(), shown_.end(), [this](int row) { return !rowMatches(row); });
        shown_.erase(kept, shown_.end());
        return;
    }
    shown_.clear();
    for (int row = table_.FixedRows(); row < table_.RowCount(); ++row) {
        if (rowMatches(row))
            shown_.push_back(row);
    }
}

bool KeyTableModel::rowMatches(int tableRow) const
{
    // Most rows hold the text nowhere in their line, and need no split.
    const std::string_view line = table_.RowLine(tableRow);
    const size_t lineHit = line.empty() ? 0 : matcher_.find(line, 0);
    if (lineHit == std::string_view::npos)
        return false;
    rowCells_.resize(static_cast<size_t>(columns_));
    const std::string_view* cells = rowCells_.data();
    const int count = std::min(table_.RowCells(tableRow, rowCells_.data(), columns_), columns_);
    if (count == 0)
        return false;
    // A row read from a line has its cells in order in that line: the shown
    // part is searched at once, and a hit counts when it lies within one cell
    // (not across a separator or in the group number between the cells).
    bool inOrder = cells[0].data() != nullptr;
    for (int col = 1; col < count && inOrder; ++col)
        inOrder = cells[col].data() != nullptr && cells[col].data() >= cells[col - 1].data() + cells[col - 1].size();
    if (!inOrder) {
        for (int col = 0; col < count; ++col) {
            if (matcher_.matches(cells[col]))
                return true;
        }
        return false;
    }
    const char* const begin = cells[0].data();
    const std::string_view span(begin, static_cast<size_t>(cells[count - 1].data() + cells[count - 1].size() - begin));
    const size_t length = matcher_.length();
    // No hit lies before the line's first one.
    const size_t from = begin == line.data() ? lineHit : 0;
    for (size_t at = matcher_.find(span, from); at != std::string_view::npos; at = matcher_.find(span, at + 1)) {
        const char* const hit = begin + at;
        for (int col = 0; col < count; ++col) {
            const std::string_view cell = cells[col];
            if (hit >= cell.data() && hit + length <= cell.data() + cell.size())
                return true;
        }
    }
    return false;
}

int KeyTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (onlyRows_)
        return static_cast<int>(onlyOrder_.size());
    if (filtering_)
        return static_cast<int>(shown_.size());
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

std::string_view KeyTableModel::cachedCell(int col, int tableRow) const
{
    if (col >= kCachedCells)
        return table_.Cell(tableRow, ColumnAt(col));
    // The version tells whether the views still point into the table's text.
    if (tableRow != cachedRow_ || table_.Version() != cachedVersion_) {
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
    return ColumnCaptionShown(table_.Cell(0, ColumnAt(section)));
}

Qt::ItemFlags KeyTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
