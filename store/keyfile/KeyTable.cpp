/*
 * Stores the grid's rows as offsets into one text buffer and splits a line into cells each time
 * they are asked for. A row whose cells must change one by one, or whose line cannot be referred
 * to by an offset, is turned by CopiedCells into strings of its own in cellRows_, under its row
 * index. Readers therefore handle three row states: empty, referring and copied. Writers raise
 * version_, and the shown row count is set separately from the rows.
 */
#include "store/keyfile/KeyTable.h"

#include <algorithm>

#include "store/keyfile/KeyLine.h"

void KeyTable::Clear()
{
    // The text's storage and the rows' capacity stay, so a reload reuses them.
    text_.Clear();
    rows_.clear();
    cellRows_.clear();
    sepSet_ = false;
    rowCount_ = 0;
    fixedRows_ = 0;
    ++version_;
}

void KeyTable::TakeFrom(KeyTable&& other)
{
    // Taken before the move overwrites version_. It exceeds both counters, so versions 7 and 3
    // give 8, and no reader of either table finds the number it remembered.
    const uint64_t version = std::max(version_, other.version_) + 1;
    *this = std::move(other);
    version_ = version;
}

void KeyTable::Reserve(int rows, size_t textBytes)
{
    // A negative count would become a huge size_t, so it is passed over.
    if (rows > 0)
        rows_.reserve(static_cast<size_t>(rows));
    text_.Reserve(textBytes);
}

std::string_view KeyTable::AdoptText(std::string&& bytes)
{
    // Old offsets would point into the new text, so the rows go first. Lines later cut from the
    // returned view can be assigned by offset, without a second copy.
    Clear();
    text_.Assign(bytes);
    return text_.View();
}

std::string_view KeyTable::LineAt(uint32_t offset) const
{
    // The same line end as khio::ForEachLine: LF, or CR LF, or the text's end.
    const std::string_view rest = text_.View().substr(offset);
    const size_t nl = rest.find('\n');
    if (nl == std::string_view::npos)
        return rest;
    return rest.substr(0, nl > 0 && rest[nl - 1] == '\r' ? nl - 1 : nl);
}

uint32_t KeyTable::LineOffset(std::string_view line) const
{
    const std::string_view text = text_.View();
    // No shared byte with the text means kEmpty, which tells AssignLine that it may append the
    // line. An overlap that crosses either edge of the text gives kCopied.
    if (text.empty() || line.data() + line.size() <= text.data() || line.data() >= text.data() + text.size())
        return kEmpty;
    if (line.data() < text.data() || line.data() + line.size() > text.data() + text.size())
        return kCopied;
    const size_t offset = static_cast<size_t>(line.data() - text.data());
    // Offsets from here up would be mistaken for the two marker values.
    if (offset >= kCopied)
        return kCopied;
    const auto at = static_cast<uint32_t>(offset);
    // A row stores only a start, so the view must reach exactly to the line end found from there.
    // The "a;b" of a line "a;b;c" has length 3 against 5 and gives kCopied.
    return LineAt(at).size() == line.size() ? at : kCopied;
}

KeyTable::Row& KeyTable::EnsureRow(int row)
{
    // Rows skipped by a jump ahead are created as kEmpty.
    if (static_cast<size_t>(row) == rows_.size())
        rows_.emplace_back();
    else if (static_cast<size_t>(row) > rows_.size())
        rows_.resize(static_cast<size_t>(row) + 1);
    return rows_[static_cast<size_t>(row)];
}

std::vector<std::string>& KeyTable::CopiedCells(int row)
{
    Row& r = EnsureRow(row);
    std::vector<std::string>& cells = cellRows_[row];
    if (r.line == kCopied)
        return cells;
    cells.clear();
    // The split needs the offset in r.line, so the row is marked kCopied only after its cells have
    // been copied out.
    if (r.line != kEmpty) {
        keyline::ForEachCell(LineAt(r.line), sep_, [&](std::string_view text) {
            cells.emplace_back(text);
            return true;
        });
    }
    r.line = kCopied;
    return cells;
}

int KeyTable::CountCells(const Row& r, int row) const
{
    if (r.line == kEmpty)
        return 0;
    if (r.line == kCopied) {
        const auto it = cellRows_.find(row);
        return it == cellRows_.end() ? 0 : static_cast<int>(it->second.size());
    }
    int count = 0;
    keyline::ForEachCell(LineAt(r.line), sep_, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::string_view KeyTable::RowLine(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return {};
    const uint32_t line = rows_[static_cast<size_t>(row)].line;
    return line == kEmpty || line == kCopied ? std::string_view() : LineAt(line);
}

std::string_view KeyTable::RowTextFrom(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return {};
    const uint32_t line = rows_[static_cast<size_t>(row)].line;
    return line == kEmpty || line == kCopied ? std::string_view() : text_.View().substr(line);
}

std::string_view KeyTable::Cell(int row, RecordColumn column) const
{
    const int col = IndexOf(column);
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= rows_.size())
        return {};
    const Row& r = rows_[static_cast<size_t>(row)];
    if (r.line == kEmpty)
        return {};
    if (r.line == kCopied) {
        const auto it = cellRows_.find(row);
        if (it == cellRows_.end() || static_cast<size_t>(col) >= it->second.size())
            return {};
        return it->second[static_cast<size_t>(col)];
    }
    std::string_view found;
    int at = 0;
    keyline::ForEachCell(LineAt(r.line), sep_, [&](std::string_view text) {
        // For column 2 the first two cells are passed over, the third is taken, and false tells
        // the split to stop.
        if (at++ < col)
            return true;
        found = text;
        return false;
    });
    return found;
}

int KeyTable::RowCells(int row, std::string_view* cells, int max) const
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return 0;
    const Row& r = rows_[static_cast<size_t>(row)];
    if (r.line == kEmpty)
        return 0;
    int count = 0;
    if (r.line == kCopied) {
        const auto it = cellRows_.find(row);
        if (it == cellRows_.end())
            return 0;
        for (const std::string& text : it->second) {
            if (count < max)
                cells[count] = text;
            ++count;
        }
        return count;
    }
    // Counting goes on past max: a row of 7 cells with max 5 fills five views and returns 7, so a
    // caller must not read beyond the smaller number.
    keyline::ForEachCell(LineAt(r.line), sep_, [&](std::string_view text) {
        if (count < max)
            cells[count] = text;
        ++count;
        return true;
    });
    return count;
}

void KeyTable::AssignLine(int row, int32_t group, std::string_view line, char sep, bool splitLine)
{
    if (row < 0)
        return;
    ++version_;
    // The first line after Clear fixes the separator for every referring row. A later line with
    // another separator goes into copies, because splitting it at sep_ would give other cells.
    if (!sepSet_) {
        sep_ = sep;
        sepSet_ = true;
    }
    // A line that ends in CR keeps it: only the CR of a CR LF ends a line.
    const std::string_view tail = !line.empty() && line.back() == '\r' ? std::string_view("\r\n") : std::string_view("\n");
    // The new row's offset is the text's size before the append, so the row is pushed first. The 2
    // leaves room for the longest line end and keeps offsets below the markers.
    if (splitLine && sep == sep_ && static_cast<size_t>(row) == rows_.size() && LineOffset(line) == kEmpty
        && text_.Size() + line.size() + 2 < kCopied) {
        // The loader's case: a fresh row from a line of the file, kept once.
        rows_.push_back(Row{static_cast<uint32_t>(text_.Size()), group});
        text_.Append(line, tail);
        return;
    }
    uint32_t offset = sep == sep_ ? LineOffset(line) : kCopied;
    Row& r = EnsureRow(row);
    // A reference replaces the whole row, so it is allowed only if no old cell would be lost. With
    // six cells held and a line of four, the copying path below runs and cells 4 and 5 stay.
    if (offset != kCopied && (r.line == kEmpty || CountCells(r, row) <= CountLineCells(line, sep))) {
        // The loader's case: the line covers every cell the row held.
        if (offset == kEmpty) {
            offset = text_.Size() + line.size() + 2 < kCopied ? static_cast<uint32_t>(text_.Size()) : kCopied;
            // LineAt would end the row at an LF inside the line, so such a line has to be copied.
            if (offset != kCopied && (splitLine || line.find('\n') == std::string_view::npos)) {
                text_.Append(line, tail);
            } else {
                offset = kCopied;
            }
        }
        if (offset != kCopied) {
            // The line may be a view of these very cells; by now its bytes are in the text, so the
            // cells can go.
            if (r.line == kCopied)
                cellRows_.erase(row);
            r.line = offset;
            r.group = group;
            return;
        }
    }
    // Copies first: the line may lie in cells that are about to change.
    std::vector<std::string> texts;
    keyline::ForEachCell(line, sep, [&](std::string_view text) {
        texts.emplace_back(text);
        return true;
    });
    std::vector<std::string>& cells = CopiedCells(row);
    if (cells.size() < texts.size())
        cells.resize(texts.size());
    std::move(texts.begin(), texts.end(), cells.begin());
    rows_[static_cast<size_t>(row)].group = group;
}

int KeyTable::CountLineCells(std::string_view line, char sep)
{
    int count = 0;
    keyline::ForEachCell(line, sep, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

void KeyTable::AssignCell(int row, RecordColumn column, std::string_view text)
{
    const int col = IndexOf(column);
    if (row < 0 || col < 0)
        return;
    ++version_;
    std::string copy(text);   // text may lie in the cells about to change
    std::vector<std::string>& cells = CopiedCells(row);
    // Cells skipped on the way are created empty: writing Remark to a new row makes five cells, of
    // which 0 to 3 are empty.
    if (cells.size() <= static_cast<size_t>(col))
        cells.resize(static_cast<size_t>(col) + 1);
    cells[static_cast<size_t>(col)] = std::move(copy);
}

void KeyTable::AssignRow(int row, int32_t group, const std::string_view* texts, size_t count)
{
    if (row < 0)
        return;
    ++version_;
    // The views may point into this row's own cells, which the resize and the moves below would
    // change under them.
    std::vector<std::string> copies(texts, texts + count);
    std::vector<std::string>& cells = CopiedCells(row);
    if (cells.size() < count)
        cells.resize(count);
    std::move(copies.begin(), copies.end(), cells.begin());
    rows_[static_cast<size_t>(row)].group = group;
}

void KeyTable::ClearRow(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return;
    ++version_;
    // The row keeps its place, so the indices of later rows, also used as keys in cellRows_, still
    // hold. Its line's bytes stay in the text.
    rows_[static_cast<size_t>(row)] = Row{};
    cellRows_.erase(row);
}

int32_t KeyTable::RowGroup(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return 0;
    return rows_[static_cast<size_t>(row)].group;
}

void KeyTable::SetRowCount(int count)
{
    // Changes only how many rows are shown; rows beyond the count keep their cells.
    rowCount_ = std::max(count, 0);
}

int KeyTable::CellColumns() const
{
    int most = 0;
    // rowCount_ can be larger than the number of stored rows. Each referring row is split anew
    // here, so the cost grows with the shown text.
    const size_t shown = std::min(rows_.size(), static_cast<size_t>(rowCount_));
    for (size_t i = 0; i < shown; ++i)
        most = std::max(most, CountCells(rows_[i], static_cast<int>(i)));
    return most;
}
