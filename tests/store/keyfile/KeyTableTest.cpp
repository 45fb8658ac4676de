// The table keeps its cell texts in one buffer and rows as runs of references;
// these cases write rows out of order and overwrite them, which the loader
// alone never does.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "store/keyfile/KeyTable.h"

namespace {

std::vector<std::string> RowOf(const KeyTable& table, int row, int cells)
{
    std::vector<std::string> out;
    for (int c = 0; c < cells; ++c)
        out.emplace_back(table.Cell(row, ColumnAt(c)));
    return out;
}

TEST(KeyTable, RowWrittenAgainWithFewerCellsKeepsTheRest)
{
    // A line that does not count leaves its cells; the next line at the same
    // position overwrites only the cells it has.
    KeyTable table;
    const std::string_view first[] = {"1", "A", "B", "C"};
    const std::string_view second[] = {"2", "X"};
    table.AssignRow(0, 1, first, 4);
    table.AssignRow(0, 2, second, 2);
    EXPECT_EQ(RowOf(table, 0, 5), (std::vector<std::string>{"2", "X", "B", "C", ""}));
    EXPECT_EQ(table.RowGroup(0), 2);
}

TEST(KeyTable, EarlierRowGrowsWithoutDisturbingLaterRows)
{
    KeyTable table;
    const std::string_view a[] = {"1", "A"};
    const std::string_view b[] = {"2", "B", "BB"};
    table.AssignRow(0, 0, a, 2);
    table.AssignRow(1, 0, b, 3);
    table.AssignCell(0, RecordColumn::Remark, "late");   // row 0 is no longer the last run
    table.AssignCell(1, RecordColumn::Manufacturer, "B2");
    EXPECT_EQ(RowOf(table, 0, 5), (std::vector<std::string>{"1", "A", "", "", "late"}));
    EXPECT_EQ(RowOf(table, 1, 4), (std::vector<std::string>{"2", "B2", "BB", ""}));
}

TEST(KeyTable, CellCopiedFromTheTableItself)
{
    KeyTable table;
    table.AssignCell(0, RecordColumn::Id, std::string(40, 'k'));
    for (int i = 1; i < 50; ++i)   // enough appends to move the buffer
        table.AssignCell(0, ColumnAt(i), table.Cell(0, ColumnAt(i - 1)));
    EXPECT_EQ(table.Cell(0, ColumnAt(49)), std::string(40, 'k'));
}

TEST(KeyTable, AdoptedTextIsReferencedAndClearedRowsAreEmpty)
{
    KeyTable table;
    const std::string_view text = table.AdoptText("7;1;Hersteller\xE4;");
    table.AssignCell(1, RecordColumn::Manufacturer, text.substr(4, 11));
    table.AssignCell(1, RecordColumn::Program, "outside");
    EXPECT_EQ(table.Cell(1, RecordColumn::Manufacturer), "Hersteller\xE4");
    EXPECT_EQ(table.Cell(1, RecordColumn::Program), "outside");
    table.ClearRow(1);
    EXPECT_EQ(table.Cell(1, RecordColumn::Manufacturer), "");
    EXPECT_EQ(table.Cell(0, ColumnAt(-1)), "");
    EXPECT_EQ(table.Cell(99, RecordColumn::Id), "");
    table.Clear();
    EXPECT_EQ(table.Text(), "");
    EXPECT_EQ(table.RowCount(), 0);
}

} // namespace
