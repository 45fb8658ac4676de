#pragma once
// The columns of the table the main window shows: the id, then the fields of a
// key file line after its group number. A line may hold more fields than the
// four named ones; they follow the remark.

// A column of the table, in the order the table shows it.
enum class RecordColumn : int {
    Id = 0,
    Manufacturer = 1,
    Program = 2,
    Key = 3,
    Remark = 4,
};

// The column at a 0-based index known only at run time (a view's column, the
// key column a list file names). Indices past Remark name the extra fields of
// a line; a negative index names no column, and its cells are empty.
constexpr RecordColumn ColumnAt(int index) { return static_cast<RecordColumn>(index); }

// The 0-based index of a column, as views and list files count them.
constexpr int IndexOf(RecordColumn column) { return static_cast<int>(column); }
