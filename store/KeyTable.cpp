#include "store/KeyTable.h"

#include <algorithm>

namespace {
const std::string kEmpty;
}

void KeyTable::Clear()
{
    // Rows stay allocated so that a reload reuses their cell vectors.
    for (Row& r : rows_) {
        r.cells.clear();
        r.group = 0;
    }
    rowCount_ = 0;
    fixedRows_ = 0;
}

void KeyTable::Reserve(int rows)
{
    if (rows > 0 && static_cast<size_t>(rows) > rows_.size())
        rows_.reserve(static_cast<size_t>(rows));
}

const std::string& KeyTable::Cell(int col, int row) const
{
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= rows_.size())
        return kEmpty;
    const auto& cells = rows_[static_cast<size_t>(row)].cells;
    return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)] : kEmpty;
}

KeyTable::Row& KeyTable::EnsureRow(int row)
{
    if (static_cast<size_t>(row) >= rows_.size())
        rows_.resize(static_cast<size_t>(row) + 1);
    return rows_[static_cast<size_t>(row)];
}

void KeyTable::SetCell(int col, int row, std::string text)
{
    if (row < 0 || col < 0)
        return;
    Row& r = EnsureRow(row);
    if (static_cast<size_t>(col) >= r.cells.size())
        r.cells.resize(static_cast<size_t>(col) + 1);
    r.cells[static_cast<size_t>(col)] = std::move(text);
}

void KeyTable::AssignCell(int col, int row, std::string_view text)
{
    if (row < 0 || col < 0)
        return;
    Row& r = EnsureRow(row);
    if (static_cast<size_t>(col) >= r.cells.size()) {
        if (r.cells.capacity() == 0)
            r.cells.reserve(6); // a record line yields six cells
        r.cells.resize(static_cast<size_t>(col) + 1);
    }
    r.cells[static_cast<size_t>(col)].assign(text.data(), text.size());
}

void KeyTable::ClearRow(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return;
    rows_[static_cast<size_t>(row)].cells.clear();
    rows_[static_cast<size_t>(row)].group = 0;
}

int32_t KeyTable::RowGroup(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return 0;
    return rows_[static_cast<size_t>(row)].group;
}

void KeyTable::SetRowGroup(int row, int32_t group)
{
    if (row < 0)
        return;
    EnsureRow(row).group = group;
}

void KeyTable::SetRowCount(int count)
{
    rowCount_ = std::max(count, 0);
}

int KeyTable::CellColumns() const
{
    size_t most = 0;
    const size_t shown = std::min(rows_.size(), static_cast<size_t>(rowCount_));
    for (size_t i = 0; i < shown; ++i)
        most = std::max(most, rows_[i].cells.size());
    return static_cast<int>(most);
}
