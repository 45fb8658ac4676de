#pragma once
// The table of texts that the main window's grid shows: row 0 the header, rows
// 1.. the records that passed the group filter; column 0 the id, columns 1.. the
// fields after the group number. A row keeps every cell its line yields.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class KeyTable {
public:
    // Empties the table: no rows, no fixed row, every cell empty.
    void Clear();

    // The text at (col, row); empty for any cell never written or out of range.
    // The view stays valid until the table is next changed.
    std::string_view Cell(int col, int row) const;
    // Writes a cell from a view, reusing the cell's storage (the loader's path).
    void AssignCell(int col, int row, std::string_view text);
    // Writes cells 0..count-1 of a row and its group in one go; cells beyond
    // count keep what they held (the loader's path for one line).
    void AssignRow(int row, int32_t group, const std::string_view* texts, size_t count);
    // Empties every cell of one row.
    void ClearRow(int row);
    // Makes room for this many rows (and cell bytes) ahead of a load.
    void Reserve(int rows, size_t textBytes = 0);
    // Empties the table and takes `bytes` as its text buffer: cells assigned from
    // views into Text() refer to it instead of copying (the loader's path).
    std::string_view AdoptText(std::string&& bytes);
    // The table's text buffer; views into it stay valid until the next change.
    std::string_view Text() const { return text_; }

    // The group number read from a row's line (0 when it had none or it was not a
    // number); kept beside the cells so an edit can keep the record's own group.
    int32_t RowGroup(int row) const;

    // Number of rows shown.
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    // 1 once a load has finished with its header row fixed, else 0.
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count) { fixedRows_ = count; }
    // The largest number of cells any shown row holds.
    int CellColumns() const;

private:
    // All cell texts live in one buffer and each row is a run of cell
    // references, so loading 100,000 records allocates almost nothing per row.
    struct CellRef {
        size_t offset = 0;
        size_t length = 0;
    };
    struct Row {
        size_t firstCell = 0;   // index into cells_
        size_t cellCount = 0;
        int32_t group = 0;
    };
    Row& EnsureRow(int row);
    // Makes room for cell `col` in a row, moving its run to the end if needed.
    void GrowRow(Row& row, size_t cells);
    // Where a cell text lies in text_: in place when it already does, else appended.
    CellRef RefFor(std::string_view text)
    {
        const char* begin = text_.data();
        if (text.data() >= begin && text.data() + text.size() <= begin + text_.size())
            return CellRef{static_cast<size_t>(text.data() - begin), text.size()};
        return AppendText(text);
    }
    CellRef AppendText(std::string_view text);

    std::string text_;
    std::vector<CellRef> cells_;
    std::vector<Row> rows_;   // may hold more rows than shown
    int rowCount_ = 0;
    int fixedRows_ = 0;
};
