// Reading the key file into the table: rows, cells, filter and HighestId.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "store/Errors.h"
#include "store/KeyFile.h"
#include "store/KeyTable.h"

using namespace testfiles;

namespace {

// Writes small key files byte by byte, loads them with LoadRows and checks the rows and the
// HighestId left behind. State and table live in the fixture for a whole test, so tests that load
// repeatedly also check that leftovers of the previous load are gone. The file's first line goes
// to row 0 and records follow from row 1. A record's second field is its group: it drives the
// filter and is kept out of the cells. Umlauts are single bytes such as \xFC, not UTF-8.
const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung";

class Load : public ::testing::Test {
protected:
    TempDir dir;
    ListState state;
    KeyTable table;

    // Only the name is set here. Until a test calls Write there is no file behind it, which
    // NoKeyFileGivesEmptyTable relies on.
    void SetUp() override { state.KeyFileName = dir.File("keylist.txt"); }
    void Write(const std::string& bytes) { WriteBytes(state.KeyFileName, bytes); }
    // Trailing empty cells are dropped so that rows compare equal whatever the table's column
    // count; a blank row becomes {}. Empty cells further left stay, as in {"", "nur Text"}.
    std::vector<std::string> RowCells(int row) const
    {
        std::vector<std::string> cells;
        for (int c = 0; c < table.CellColumns(); ++c)
            cells.emplace_back(table.Cell(c, row));
        while (!cells.empty() && cells.back().empty())
            cells.pop_back();
        return cells;
    }
};

using Cells = std::vector<std::string>;

TEST_F(Load, GroupFilterSelectsRowsButHighestIdSeesAll)
{
    Write(kHeader + "\r\n1;1;A;B;C;D;\r\n2;2;E;F;G;H;\r\n");
    struct Case {
        int filter;
        std::vector<Cells> rows;
    };
    // Filter 0 keeps both groups and 2 keeps one record. Filter 3 matches nothing, yet the table
    // still has two rows: the header and a blank one.
    const Case cases[] = {
        {0, {{"id", "Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"}, {"1", "A", "B", "C", "D"}, {"2", "E", "F", "G", "H"}}},
        {2, {{"id", "Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"}, {"2", "E", "F", "G", "H"}}},
        {3, {{"id", "Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"}, {}}},
    };
    for (const Case& c : cases) {
        // A stale value above both ids: the expected 2 can only come out if the load starts
        // counting afresh.
        state.HighestId = 77;
        LoadRows(state, table, c.filter);
        ASSERT_EQ(table.RowCount(), static_cast<int>(c.rows.size())) << "filter " << c.filter;
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(RowCells(static_cast<int>(r)), c.rows[r]) << "filter " << c.filter << " row " << r;
        EXPECT_EQ(table.FixedRows(), 1);
        EXPECT_EQ(state.HighestId, 2) << "filter " << c.filter;
    }
}

TEST_F(Load, RecordRowHasSixCellsAndItsGroup)
{
    Write(kHeader + "\r\n1;1;A;B;C;D;\r\n2;2;E;F;G;H;\r\n3;x;I;J;K;L;\r\n");
    LoadRows(state, table, 0);
    EXPECT_EQ(table.CellColumns(), 6);
    // The separator that ends the record opens a sixth, empty cell after id, A, B, C and D.
    EXPECT_EQ(table.Cell(5, 1), "");
    EXPECT_EQ(table.RowGroup(1), 1);
    EXPECT_EQ(table.RowGroup(2), 2);
    // The group text x is no number; without a filter it is stored as group 0 instead of raising
    // an error.
    EXPECT_EQ(table.RowGroup(3), 0);
}

TEST_F(Load, HighestIdFromFilteredAndNonCountingLines)
{
    // Id 12 has one separator and makes no row, id 9 is filtered out by group, but both are
    // weighed for HighestId. Rows left with filter 1: header, 5 and 3.
    Write(kHeader + "\r\n5;1;a;b;c;d;\r\n3;1;a;b;c;d;\r\n12;only-one-separator\r\n9;2;a;b;c;d;\r\n");
    LoadRows(state, table, 1);
    EXPECT_EQ(state.HighestId, 12);
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Cell(0, 1), "5");
    EXPECT_EQ(table.Cell(0, 2), "3");
}

TEST_F(Load, SmallFiles)
{
    struct Case {
        std::string bytes;
        Cells row0;
    };
    // With a single separator the second field stays visible in column 1, unlike the group of a
    // full line. Text without a separator also lands in column 1, leaving column 0 empty.
    const Case cases[] = {
        {"", {}},
        {kHeader + "\r\n", {"id", "Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"}},
        {"id;Gruppe\r\n", {"id", "Gruppe"}},
        {"nur Text\r\n", {"", "nur Text"}},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        LoadRows(state, table, 1);
        EXPECT_EQ(table.RowCount(), 2) << c.bytes;
        EXPECT_EQ(RowCells(0), c.row0) << c.bytes;
        EXPECT_EQ(RowCells(1), Cells{}) << c.bytes;
        EXPECT_EQ(state.HighestId, 0) << c.bytes;
    }
}

TEST_F(Load, NoKeyFileGivesEmptyTable)
{
    // The braced list copies both strings before the loop starts, so assigning KeyFileName in the
    // body does not disturb the second pass, which tries an empty name.
    for (const std::string& name : {state.KeyFileName, std::string()}) {
        state.KeyFileName = name;
        state.HighestId = 5;
        EXPECT_NO_THROW(LoadRows(state, table, 0));
        EXPECT_EQ(table.RowCount(), 0);
        EXPECT_EQ(state.HighestId, 0);
        EXPECT_TRUE(state.HighestIdComplete);
    }
}

TEST_F(Load, LineEndsAndUmlauts)
{
    // "\xDC" and "ber" are separate literals because b and e are hex digits and would otherwise be
    // read as part of the escape.
    const std::string lines[] = {kHeader, "1;1;K\xE4se;\xDC" "ber;\x80\xFF;\xE4\xF6\xFC;", "2;1;x;y;z;w;"};
    const std::string crlf = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n";
    const std::string lf = lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n";
    // Mixes both line ends and leaves the last record unterminated; it must still count as a row.
    const std::string noFinal = lines[0] + "\r\n" + lines[1] + "\n" + lines[2];
    for (const std::string& bytes : {crlf, lf, noFinal}) {
        Write(bytes);
        LoadRows(state, table, 0);
        ASSERT_EQ(table.RowCount(), 3);
        EXPECT_EQ(RowCells(1), (Cells{"1", "K\xE4se", "\xDC" "ber", "\x80\xFF", "\xE4\xF6\xFC"}));
        EXPECT_EQ(RowCells(2), (Cells{"2", "x", "y", "z", "w"}));
        EXPECT_EQ(state.HighestId, 2);
    }
}

TEST_F(Load, OnlyTheFirst255CharactersAfterTheIdAreRead)
{
    // 300 characters after the id's separator; a separator at position 260 splits nothing.
    std::string rest = "1;" + std::string(200, 'M') + ";" + std::string(57, 'P') + ";" + std::string(39, 'Z');
    ASSERT_EQ(rest.size(), 300u);
    const std::string noSep(300, 'W');
    Write(kHeader + "\r\n7;" + rest + "\r\n" + noSep + "\r\n");
    LoadRows(state, table, 0);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(1, 1), std::string(200, 'M'));
    // 255 after the id's separator: "1;" + 200 + ";" leaves 52 for the program field.
    EXPECT_EQ(table.Cell(2, 1), std::string(52, 'P'));
    EXPECT_EQ(table.Cell(3, 1), "");
    // The trailing line without separator counted for nothing and left nothing behind.
    EXPECT_EQ(table.Cell(1, 2), "");
}

TEST_F(Load, LineWithoutSeparatorShowsWholeInColumnOne)
{
    // The 255 character limit applies to text after an id's separator, so this line of 300 keeps
    // its full length.
    const std::string longLine(300, 'W');
    Write(longLine + "\r\n");
    LoadRows(state, table, 0);
    EXPECT_EQ(table.Cell(0, 0), "");
    EXPECT_EQ(table.Cell(1, 0), longLine);
}

TEST_F(Load, SeparatorInRemarkGoesToColumnFive)
{
    Write(kHeader + "\r\n1;1;A;B;C;D1;D2;\r\n");
    LoadRows(state, table, 0);
    EXPECT_EQ(RowCells(1), (Cells{"1", "A", "B", "C", "D1", "D2"}));
    // Eight fields, counting the empty one after the last separator, less the group make seven
    // columns.
    EXPECT_EQ(table.CellColumns(), 7);
}

TEST_F(Load, NonCountingLineIsOverwrittenByTheNext)
{
    // The line with id 4 does not advance the row, so the next record is written over it and
    // "eins" must not survive in column 1.
    Write(kHeader + "\r\n4;eins\r\n5;1;a;b;c;d;\r\n");
    LoadRows(state, table, 0);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(RowCells(1), (Cells{"5", "a", "b", "c", "d"}));
    EXPECT_EQ(state.HighestId, 5);
}

TEST_F(Load, BadGroupTextWithFilterEndsTheLoad)
{
    // Both "kein" and "x" are bad group texts. Row 0 is exempt from the filter, so only the x line
    // raises, and only when a filter is set.
    Write("id;kein;H;P;S;B\r\n1;1;A;B;C;D;\r\n2;x;E;F;G;H;\r\n3;1;I;J;K;L;\r\n");
    LoadRows(state, table, 0);
    EXPECT_EQ(table.RowCount(), 4);
    try {
        LoadRows(state, table, 1);
        ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' ist kein g\xFCltiger Integerwert");
    }
    // The header and record 1 were stored before the error and remain; nothing of record 2 reaches
    // the table, and record 3 gets no row.
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(table.Cell(1, 1), "A");
    EXPECT_EQ(table.Cell(0, 2), "");
}

TEST_F(Load, IdsAfterABadGroupTextStillCount)
{
    // Without the rest of the file, HighestId would be 2 and the next record
    // would take id 3, which the file already holds.
    Write(kHeader + "\r\n1;1;A;B;C;D;\r\n2;x;E;F;G;H;\r\n3;1;I;J;K;L;\r\n40;2;M;N;O;P;\r\n");
    // Id 40 stands after the failing line and in another group, so it counts only if the ids are
    // read to the end before the error leaves LoadRows.
    EXPECT_THROW(LoadRows(state, table, 1), ConvertError);
    EXPECT_EQ(state.HighestId, 40);
    EXPECT_TRUE(state.HighestIdComplete);
}

TEST_F(Load, UnreadableFileRaisesAndMarksHighestIdIncomplete)
{
    const auto expectLoadFails = [&](const std::string& expected) {
        // Set to true first, so that finding it false afterwards shows that this load cleared it.
        state.HighestIdComplete = true;
        try {
            LoadRows(state, table, 0);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        EXPECT_FALSE(state.HighestIdComplete);
        EXPECT_EQ(state.HighestId, 0);
    };
    Write(kHeader + "\r\n1;1;A;B;C;D;\r\n");
    // Mode 0 does not keep root from opening a file, so the check has to run where permissions
    // take effect.
    WithPermissionsInForce(dir.Path(), [&] {
        ASSERT_EQ(::chmod(state.KeyFileName.c_str(), 0), 0);
        expectLoadFails("Dateizugriff verweigert");
    });
}

TEST_F(Load, ReadErrorRaisesAndMarksHighestIdIncomplete)
{
    // Opens but fails on the first read, whoever runs the test.
    if (!Exists("/proc/self/mem"))
        GTEST_SKIP() << "no /proc/self/mem to read";
    // Opening succeeds, but reading at offset 0 asks for an unmapped address and fails with EIO.
    state.KeyFileName = "/proc/self/mem";
    state.HighestIdComplete = true;
    try {
        LoadRows(state, table, 0);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "E/A-Fehler " + std::to_string(EIO));
    }
    EXPECT_FALSE(state.HighestIdComplete);
    EXPECT_EQ(state.HighestId, 0);
}

TEST_F(Load, ParseKeyLineFilterNeverAppliesToRowZero)
{
    // ParseKeyLine only raises HighestId from here on, so each expected value below builds on the
    // calls before it.
    state.HighestId = 0;
    EXPECT_TRUE(ParseKeyLine(state, table, "id;Gruppe;H", 3, 0));
    EXPECT_FALSE(ParseKeyLine(state, table, "8;2;a;b;c;d;", 3, 1));
    EXPECT_EQ(state.HighestId, 8);
    EXPECT_EQ(table.Cell(0, 1), ""); // a filtered line writes no cell
    EXPECT_TRUE(ParseKeyLine(state, table, "9;3;a;b;c;d;", 3, 1));
    EXPECT_TRUE(ParseKeyLine(state, table, "10;x;a;b;c;d;", 0, 2));
    // The id is taken before the group is converted, so HighestId is 11 although the call throws.
    EXPECT_THROW(ParseKeyLine(state, table, "11;x;a;b;c;d;", 3, 2), ConvertError);
    EXPECT_EQ(state.HighestId, 11);
    // A leading space and hexadecimal digits are accepted in an id: 0x1F is 31.
    EXPECT_TRUE(ParseKeyLine(state, table, " 0x1F;3;a;", 3, 2));
    EXPECT_EQ(state.HighestId, 31);
    EXPECT_FALSE(ParseKeyLine(state, table, "-50;3", 3, 2));
    EXPECT_EQ(state.HighestId, 31);
}

} // namespace
