#include "store/KeyTable.h"

#include <algorithm>

void KeyTable::Clear()
{
    // Capacity stays, so a reload reuses the buffers of the previous load.
    text_.clear();
    cells_.clear();
    rows_.clear();
    rowCount_ = 0;
    fixedRows_ = 0;
}

void KeyTable::Reserve(int rows, size_t textBytes)
{
    if (rows > 0) {
        rows_.reserve(static_cast<size_t>(rows));
        cells_.reserve(static_cast<size_t>(rows) * 6); // a record line yields six cells
    }
    text_.reserve(textBytes);
}

std::string_view KeyTable::AdoptText(std::string&& bytes)
{
    Clear();
    text_ = std::move(bytes);
    return text_;
}

std::string_view KeyTable::Cell(int col, int row) const
{
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= rows_.size())
        return {};
    const Row& r = rows_[static_cast<size_t>(row)];
    if (static_cast<size_t>(col) >= r.cellCount)
        return {};
    const CellRef& ref = cells_[r.firstCell + static_cast<size_t>(col)];
    return std::string_view(text_).substr(ref.offset, ref.length);
}

KeyTable::Row& KeyTable::EnsureRow(int row)
{
    if (static_cast<size_t>(row) == rows_.size())
        rows_.emplace_back();
    else if (static_cast<size_t>(row) > rows_.size())
        rows_.resize(static_cast<size_t>(row) + 1);
    return rows_[static_cast<size_t>(row)];
}

void KeyTable::GrowRow(Row& row, size_t cells)
{
    if (row.cellCount == 0) {
        row.firstCell = cells_.size();
    } else if (row.firstCell + row.cellCount != cells_.size()) {
        // Not the last run: copy it to the end, where it can grow.
        const size_t first = cells_.size();
        for (size_t i = 0; i < row.cellCount; ++i)
            cells_.push_back(cells_[row.firstCell + i]);
        row.firstCell = first;
    }
    cells_.resize(row.firstCell + cells);
    row.cellCount = cells;
}

KeyTable::CellRef KeyTable::AppendText(std::string_view text)
{
    // An overwritten text stays in the buffer until the next Clear.
    const CellRef ref{text_.size(), text.size()};
    text_.append(text);
    return ref;
}

void KeyTable::AssignCell(int col, int row, std::string_view text)
{
    if (row < 0 || col < 0)
        return;
    const CellRef ref = RefFor(text);
    Row& r = EnsureRow(row);
    const size_t c = static_cast<size_t>(col);
    if (c == r.cellCount && (c == 0 || r.firstCell + c == cells_.size())) {
        // The loader's common case: the next cell of the last row.
        if (c == 0)
            r.firstCell = cells_.size();
        cells_.push_back(ref);
        r.cellCount = c + 1;
        return;
    }
    if (c >= r.cellCount)
        GrowRow(r, c + 1);
    cells_[r.firstCell + c] = ref;
}

void KeyTable::AssignRow(int row, int32_t group, const std::string_view* texts, size_t count)
{
    if (row < 0)
        return;
    Row& r = EnsureRow(row);
    r.group = group;
    if (r.cellCount != 0 && r.firstCell + r.cellCount != cells_.size()) {
        for (size_t i = 0; i < count; ++i)
            AssignCell(static_cast<int>(i), row, texts[i]);
        return;
    }
    // The row is empty or the last run: its cells are rewritten in place, or
    // appended for a fresh row, the loader's common case.
    if (r.cellCount == 0) {
        r.firstCell = cells_.size();
        r.cellCount = count;
        for (size_t i = 0; i < count; ++i)
            cells_.push_back(RefFor(texts[i]));
        return;
    }
    r.cellCount = std::max(r.cellCount, count);
    cells_.resize(r.firstCell + r.cellCount);
    for (size_t i = 0; i < count; ++i)
        cells_[r.firstCell + i] = RefFor(texts[i]);
}

void KeyTable::ClearRow(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return;
    rows_[static_cast<size_t>(row)].cellCount = 0;
    rows_[static_cast<size_t>(row)].group = 0;
}

int32_t KeyTable::RowGroup(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return 0;
    return rows_[static_cast<size_t>(row)].group;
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
        most = std::max(most, rows_[i].cellCount);
    return static_cast<int>(most);
}
