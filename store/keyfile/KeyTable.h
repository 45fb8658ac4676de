#pragma once
// The table of texts that the main window's grid shows: row 0 the header, rows
// 1.. the records that passed the group filter; columns as RecordColumn names
// them. A row keeps every cell its line yields.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/keyfile/KeyRecord.h"
#include "store/files/ReadPieces.h"
#include "store/keyfile/RecordColumn.h"

class KeyTable {
public:
    // Empties the table: no rows, no fixed row, every cell empty. The text
    // buffer's storage stays for the next load.
    void Clear();

    // The text at (row, column); empty for any cell never written or out of
    // range. The view stays valid until the table is next changed.
    std::string_view Cell(int row, RecordColumn column) const;
    // Writes up to `max` cells of a row into cells and returns how many the row
    // has (which may be more than max); one split for a whole row.
    int RowCells(int row, std::string_view* cells, int max) const;
    // The whole line a row was read from, which holds every cell of the row:
    // a search can rule out a row without splitting it. Empty for a row
    // written cell by cell (or never written).
    std::string_view RowLine(int row) const;
    // The table text from where a row's line starts to the end of the text,
    // without looking for the line's end: for a scan of every row that finds
    // the end itself. Empty for a row written cell by cell (or never written).
    std::string_view RowTextFrom(int row) const;
    // Writes a cell from a view, which may point into the table itself.
    void AssignCell(int row, RecordColumn column, std::string_view text);
    // Writes cells 0..count-1 of a row and its group in one go; cells beyond
    // count keep what they held.
    void AssignRow(int row, int32_t group, const std::string_view* texts, size_t count);
    // Writes the cells that a key file line yields (see KeyLine.h) and its group
    // into a row; cells of the row beyond the line's keep what they held. The
    // line is kept once in Text(), or referred to where it already lies there
    // as a whole line, and split again when its cells are asked for.
    // `splitLine` tells that the line came from splitting a text into lines,
    // so it holds no LF and need not be searched for one.
    void AssignLine(int row, int32_t group, std::string_view line, char sep, bool splitLine = false);
    // Empties every cell of one row.
    void ClearRow(int row);
    // Makes room for this many rows, and this many bytes of line text, ahead
    // of a load; room that a load does not use costs no memory.
    void Reserve(int rows, size_t textBytes = 0);
    // Takes `other`'s rows and text in place of its own, as one change: a
    // reader's views of either table count as gone.
    void TakeFrom(KeyTable&& other);
    // Empties the table and takes a copy of `bytes` as its text.
    std::string_view AdoptText(std::string&& bytes);
    // Storage that loading reads the key file into, a piece at a time; kept
    // with the table so the next load reuses it.
    khio::ReadBuffer& ReadStorage() { return piece_; }
    // The table's text buffer; views into it stay valid until the next change.
    std::string_view Text() const { return text_.View(); }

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
    // Changes with every change of the cells, so a reader can tell whether
    // views it took are still valid.
    uint64_t Version() const { return version_; }

private:
    // A row is where its line starts in the text: the line ends at the next
    // line end and its cells are split when asked for. This costs 8 bytes a
    // row beside the text instead of a reference per cell. Rows written cell
    // by cell keep copies in cellRows_.
    struct Row {
        uint32_t line = kEmpty;   // offset in text_, or kEmpty / kCopied
        int32_t group = 0;
    };
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr uint32_t kCopied = 0xFFFFFFFEu;

    Row& EnsureRow(int row);
    // The line a row refers to; only for rows that refer to the text.
    std::string_view LineAt(uint32_t offset) const;
    // Where a view that is a whole line of the text starts, kCopied when it is
    // part of a line there, kEmpty when it lies outside the text.
    uint32_t LineOffset(std::string_view line) const;
    // Turns a row into copies of its cells so single cells can change.
    std::vector<std::string>& CopiedCells(int row);
    int CountCells(const Row& r, int row) const;
    static int CountLineCells(std::string_view line, char sep);

    khio::ReadBuffer text_;    // the lines rows refer to, each ended by LF
    khio::ReadBuffer piece_;
    char sep_ = kKeyFileSeparator; // the separator the referenced lines split at
    bool sepSet_ = false;
    std::vector<Row> rows_;   // may hold more rows than shown
    std::unordered_map<int, std::vector<std::string>> cellRows_;
    int rowCount_ = 0;
    int fixedRows_ = 0;
    uint64_t version_ = 0;
};
