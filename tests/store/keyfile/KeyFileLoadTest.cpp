// Reading the key file into the table: rows, cells, filter and HighestId.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

#include "tests/store/TestFiles.h"
#include "store/base/Errors.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyTable.h"
#include "store/files/ReadPieces.h"

using namespace testfiles;

namespace {

// Without a line end, so that each test chooses its own.
const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung";

class Load : public ::testing::Test {
protected:
    TempDir dir;
    ListState state;
    KeyTable table;

    // Sets the name but creates no file; the test for a missing key file relies on that. State and
    // table live through a whole test, so a second load also shows whether anything of the first
    // one is left.
    void SetUp() override { state.KeyFileName = dir.File("keylist.txt"); }
    void Write(const std::string& bytes) { WriteBytes(state.KeyFileName, bytes); }
    // The group is not among the cells: "1;1;A;B;C;D;" gives 1, A, B, C, D.
    std::vector<std::string> RowCells(int row) const
    {
        std::vector<std::string> cells;
        for (int c = 0; c < table.CellColumns(); ++c)
            cells.emplace_back(table.Cell(row, ColumnAt(c)));
        // Empty cells are dropped at the end only, so expected rows can stop at their last filled
        // cell. An empty cell before a filled one stays, as in the row of "nur Text".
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
    // Filter 0 takes every group. Filter 3 matches no record, yet the table still has a second,
    // empty row below the header.
    const Case cases[] = {
        {0, {{"id", "Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"}, {"1", "A", "B", "C", "D"}, {"2", "E", "F", "G", "H"}}},
        {2, {{"id", "Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"}, {"2", "E", "F", "G", "H"}}},
        {3, {{"id", "Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"}, {}}},
    };
    for (const Case& c : cases) {
        // Greater than any id in the file: a load that only raised the value would leave 77
        // standing.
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
    // The third record's group is no number. Without a filter this is no error and the row counts
    // as group 0.
    Write(kHeader + "\r\n1;1;A;B;C;D;\r\n2;2;E;F;G;H;\r\n3;x;I;J;K;L;\r\n");
    LoadRows(state, table, 0);
    // Each record line splits into seven fields, the last one empty after the closing separator.
    // Less the group, that makes six cells.
    EXPECT_EQ(table.CellColumns(), 6);
    EXPECT_EQ(table.Cell(1, ColumnAt(5)), "");
    EXPECT_EQ(table.RowGroup(1), 1);
    EXPECT_EQ(table.RowGroup(2), 2);
    EXPECT_EQ(table.RowGroup(3), 0);
}

TEST_F(Load, HighestIdFromFilteredAndNonCountingLines)
{
    // Id 12 stands on a line with too few separators to become a row, and id 9 is in another
    // group. Both still count for HighestId, or a new record could take an id that is in use; the
    // rows are the header, 5 and 3.
    Write(kHeader + "\r\n5;1;a;b;c;d;\r\n3;1;a;b;c;d;\r\n12;only-one-separator\r\n9;2;a;b;c;d;\r\n");
    LoadRows(state, table, 1);
    EXPECT_EQ(state.HighestId, 12);
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Cell(1, RecordColumn::Id), "5");
    EXPECT_EQ(table.Cell(2, RecordColumn::Id), "3");
}

TEST_F(Load, SmallFiles)
{
    struct Case {
        std::string bytes;
        Cells row0;
    };
    // A first line with one separator shows both its fields as cells, since the group is left out
    // only when more follows. A line with no separator goes whole into the second cell.
    const Case cases[] = {
        {"", {}},
        {kHeader + "\r\n", {"id", "Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"}},
        {"id;Gruppe\r\n", {"id", "Gruppe"}},
        {"nur Text\r\n", {"", "nur Text"}},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        LoadRows(state, table, 1);
        // Even an empty file gives two rows, a header row and a blank one below it.
        EXPECT_EQ(table.RowCount(), 2) << c.bytes;
        EXPECT_EQ(RowCells(0), c.row0) << c.bytes;
        EXPECT_EQ(RowCells(1), Cells{}) << c.bytes;
        EXPECT_EQ(state.HighestId, 0) << c.bytes;
    }
}

TEST_F(Load, NoKeyFileGivesEmptyTable)
{
    // First a name with no file behind it, then no name at all. Unlike an empty file, both give a
    // table without rows.
    for (const std::string& name : {state.KeyFileName, std::string()}) {
        state.KeyFileName = name;
        state.HighestId = 5;
        EXPECT_NO_THROW(LoadRows(state, table, 0));
        EXPECT_EQ(table.RowCount(), 0);
        EXPECT_EQ(state.HighestId, 0);
        // Where there is no file no id can have been missed, so 0 is a complete answer here.
        EXPECT_TRUE(state.HighestIdComplete);
    }
}

TEST_F(Load, LineEndsAndUmlauts)
{
    const std::string lines[] = {kHeader, "1;1;K\xE4se;\xDC" "ber;\x80\xFF;\xE4\xF6\xFC;", "2;1;x;y;z;w;"};
    const std::string crlf = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n";
    const std::string lf = lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n";
    // This one mixes all three endings: CRLF, LF alone, and none after the last record.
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
    // The header and record 7. The line of 300 W has no separator and makes no row of its own.
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(1, RecordColumn::Manufacturer), std::string(200, 'M'));
    // 255 after the id's separator: "1;" + 200 + ";" leaves 52 for the program field.
    EXPECT_EQ(table.Cell(1, RecordColumn::Program), std::string(52, 'P'));
    EXPECT_EQ(table.Cell(1, RecordColumn::Key), "");
    // The trailing line without separator counted for nothing and left nothing behind.
    EXPECT_EQ(table.Cell(2, RecordColumn::Manufacturer), "");
}

TEST_F(Load, LineWithoutSeparatorShowsWholeInColumnOne)
{
    // Longer than the 255 characters read after an id: that limit does not cut a first line
    // without a separator.
    const std::string longLine(300, 'W');
    Write(longLine + "\r\n");
    LoadRows(state, table, 0);
    EXPECT_EQ(table.Cell(0, RecordColumn::Id), "");
    EXPECT_EQ(table.Cell(0, RecordColumn::Manufacturer), longLine);
}

TEST_F(Load, SeparatorInRemarkGoesToColumnFive)
{
    // The remark is not joined together again: what follows its separator gets a cell of its own.
    // Eight fields less the group make seven cells, one more than for a usual record.
    Write(kHeader + "\r\n1;1;A;B;C;D1;D2;\r\n");
    LoadRows(state, table, 0);
    EXPECT_EQ(RowCells(1), (Cells{"1", "A", "B", "C", "D1", "D2"}));
    EXPECT_EQ(table.CellColumns(), 7);
}

TEST_F(Load, NonCountingLineIsOverwrittenByTheNext)
{
    // "4;eins" does not count as a row, so the next line takes its place in row 1 and nothing of
    // "eins" may show through.
    Write(kHeader + "\r\n4;eins\r\n5;1;a;b;c;d;\r\n");
    LoadRows(state, table, 0);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(RowCells(1), (Cells{"5", "a", "b", "c", "d"}));
    EXPECT_EQ(state.HighestId, 5);
}

TEST_F(Load, BadGroupTextWithFilterEndsTheLoad)
{
    // The header's group text is no number either, but row 0 is not held against the filter. So
    // the filtered load gets as far as record 2 before it fails.
    Write("id;kein;H;P;S;B\r\n1;1;A;B;C;D;\r\n2;x;E;F;G;H;\r\n3;1;I;J;K;L;\r\n");
    LoadRows(state, table, 0);
    EXPECT_EQ(table.RowCount(), 4);
    try {
        LoadRows(state, table, 1);
        ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' ist kein g\xFCltiger Integerwert");
    }
    // The header and record 1, read before the error, stay in the table. The cells that the first,
    // complete load put in row 2 are gone.
    EXPECT_EQ(table.RowCount(), 2);
    // A load that reaches its end sets this to 1. Here the value from the first load is gone and
    // no new one was set.
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(table.Cell(1, RecordColumn::Manufacturer), "A");
    EXPECT_EQ(table.Cell(2, RecordColumn::Id), "");
}

TEST_F(Load, IdsAfterABadGroupTextStillCount)
{
    // Without the rest of the file, HighestId would be 2 and the next record
    // would take id 3, which the file already holds.
    Write(kHeader + "\r\n1;1;A;B;C;D;\r\n2;x;E;F;G;H;\r\n3;1;I;J;K;L;\r\n40;2;M;N;O;P;\r\n");
    // The rows end at the bad line, but the ids are read on to the end of the file. That is why
    // HighestId is complete although the load threw; 40 also lies outside the filtered group.
    EXPECT_THROW(LoadRows(state, table, 1), ConvertError);
    EXPECT_EQ(state.HighestId, 40);
    EXPECT_TRUE(state.HighestIdComplete);
}

TEST_F(Load, UnreadableFileRaisesAndMarksHighestIdIncomplete)
{
    const auto expectLoadFails = [&](const std::string& expected) {
        // Set to true first, so that the false checked below can only come from this load.
        state.HighestIdComplete = true;
        try {
            LoadRows(state, table, 0);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_TRUE(IsFileErrorText(e.what(), expected));
        }
        EXPECT_FALSE(state.HighestIdComplete);
        // With the flag false, 0 means that the ids are unknown, not that the file has none.
        EXPECT_EQ(state.HighestId, 0);
    };
    Write(kHeader + "\r\n1;1;A;B;C;D;\r\n");
    // Root may read a file whatever its mode, so taking the permissions away is not enough by
    // itself to make the load fail.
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
    // On Linux this file opens, but reading at its start fails with EIO because no memory is
    // mapped at address 0. The error therefore comes from the read and not from the open.
    state.KeyFileName = "/proc/self/mem";
    state.HighestIdComplete = true;
    try {
        LoadRows(state, table, 0);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(IsFileErrorText(e.what(), "E/A-Fehler " + std::to_string(EIO)));
    }
    EXPECT_FALSE(state.HighestIdComplete);
    EXPECT_EQ(state.HighestId, 0);
}

TEST_F(Load, ParseKeyLineFilterNeverAppliesToRowZero)
{
    state.HighestId = 0;
    // The filter is 3 and "Gruppe" is no number, but row 0 is not checked, so there is neither a
    // refusal nor an error.
    EXPECT_TRUE(ParseKeyLine(state, table, "id;Gruppe;H", 3, 0));
    // False tells the caller that the line takes no row. Its id has been counted all the same.
    EXPECT_FALSE(ParseKeyLine(state, table, "8;2;a;b;c;d;", 3, 1));
    EXPECT_EQ(state.HighestId, 8);
    EXPECT_EQ(table.Cell(1, RecordColumn::Id), ""); // a filtered line writes no cell
    EXPECT_TRUE(ParseKeyLine(state, table, "9;3;a;b;c;d;", 3, 1));
    // With filter 0 the group text need not be a number; the same text with filter 3 throws in the
    // next call.
    EXPECT_TRUE(ParseKeyLine(state, table, "10;x;a;b;c;d;", 0, 2));
    EXPECT_THROW(ParseKeyLine(state, table, "11;x;a;b;c;d;", 3, 2), ConvertError);
    // The id is counted before the group is looked at, so it survives the error.
    EXPECT_EQ(state.HighestId, 11);
    // An id may have a blank in front and may be hexadecimal: 0x1F is 31.
    EXPECT_TRUE(ParseKeyLine(state, table, " 0x1F;3;a;", 3, 2));
    EXPECT_EQ(state.HighestId, 31);
    // The group fits the filter, but with only one separator the line is no row. Its negative id
    // does not lower HighestId.
    EXPECT_FALSE(ParseKeyLine(state, table, "-50;3", 3, 2));
    EXPECT_EQ(state.HighestId, 31);
}

TEST_F(Load, LineEndsFoundAgainWhenCellsAreAskedFor)
{
    // Rows keep only where their line starts; the end found later must be the
    // one the load saw: a CR is cut only before LF, the last line ends the text.
    struct Case {
        std::string bytes;
        Cells row1;
    };
    // In "b\r\r\n" only the second CR belongs to the line end, so the cell keeps the first. A CR
    // at the very end of the file has no LF after it and stays as well, and the empty line in the
    // third case makes no row.
    const Case cases[] = {
        {"id;G;H\r\n1;1;a\rb;c;\r\n", {"1", "a\rb", "c"}},
        {"id;G;H\r\n1;1;a;b\r\r\n", {"1", "a", "b\r"}},
        {"id;G;H\n1;1;a;b;\n\n", {"1", "a", "b"}},
        {"id;G;H\r\n1;1;a;b\r", {"1", "a", "b\r"}},
        {"id;G;H\r\n1;1;a;b", {"1", "a", "b"}},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        LoadRows(state, table, 0);
        ASSERT_EQ(table.RowCount(), 2) << c.bytes;
        EXPECT_EQ(RowCells(1), c.row1) << c.bytes;
        EXPECT_EQ(RowCells(0), (Cells{"id", "H"})) << c.bytes;
    }
}

TEST_F(Load, ReloadOfAShorterFileShowsNothingOfTheLongerOne)
{
    // The second file goes into the first one's storage; its last line has no
    // line end, so only the text's length stops it.
    std::string longer = kHeader + "\r\n";
    for (int i = 1; i <= 3000; ++i)
        longer += std::to_string(i) + ";1;Hersteller " + std::to_string(i) + ";P;S;B;\r\n";
    Write(longer);
    LoadRows(state, table, 0);
    ASSERT_EQ(table.RowCount(), 3001);
    EXPECT_EQ(table.Cell(3000, RecordColumn::Manufacturer), "Hersteller 3000");

    Write(kHeader + "\r\n1;1;A;B;C;D");
    LoadRows(state, table, 0);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(RowCells(1), (Cells{"1", "A", "B", "C", "D"}));
    // Row 2 was filled by the longer file and must read as empty now, not as a view into old text.
    EXPECT_EQ(table.Cell(2, RecordColumn::Id), "");
    EXPECT_EQ(state.HighestId, 1);

    Write(longer);
    // Every record is in group 1, so filter 2 leaves the header and the blank row. HighestId still
    // comes from the 3000 lines left out.
    LoadRows(state, table, 2);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(state.HighestId, 3000);
}

TEST_F(Load, ParseKeyLineKeepsCellsBeyondAShorterLine)
{
    // Lines given from outside the file, and lines of the file itself, written
    // over one another at the same row: the later line's cells win, the earlier
    // one's further cells stay.
    const std::string_view text = table.AdoptText("1;1;a;b;c;d;\r\n2;1;x;y\r\n");
    table.SetRowCount(3);
    // Both are views into the adopted text, not copies, so they count as lines of the file. The
    // first line has 12 characters and its CRLF takes two more, which puts the second line at 14.
    const std::string_view six = text.substr(0, 12);
    const std::string_view four = text.substr(14, 7);
    ASSERT_EQ(four, "2;1;x;y");
    EXPECT_TRUE(ParseKeyLine(state, table, six, 0, 1));
    EXPECT_TRUE(ParseKeyLine(state, table, four, 0, 1));
    // The shorter line writes id, x and y; c and d are left from the line before it.
    EXPECT_EQ(RowCells(1), (Cells{"2", "x", "y", "c", "d"}));
    // A literal outside the adopted text, with eight fields and so seven cells.
    EXPECT_TRUE(ParseKeyLine(state, table, "3;2;p;q;r;s;t;u", 0, 1));
    EXPECT_EQ(RowCells(1), (Cells{"3", "p", "q", "r", "s", "t", "u"}));
    EXPECT_TRUE(ParseKeyLine(state, table, six, 0, 1));
    // The closing separator of this line gives an empty sixth cell, which replaces t. The seventh
    // cell is beyond the line, so u stays.
    EXPECT_EQ(RowCells(1), (Cells{"1", "a", "b", "c", "d", "", "u"}));
    EXPECT_EQ(table.RowGroup(1), 1);
    // The highest id seen remains, though the last line parsed has id 1.
    EXPECT_EQ(state.HighestId, 3);
    // Part of a line is no line of the file: it is taken as it is given.
    EXPECT_TRUE(ParseKeyLine(state, table, six.substr(0, 7), 0, 2));
    // The piece is "1;1;a;b". If its end were looked up in the adopted text, c and d would show
    // here too.
    EXPECT_EQ(RowCells(2), (Cells{"1", "a", "b"}));
}

TEST_F(Load, IdsAfterABadGroupTextCountAcrossManyReads)
{
    // The bad line comes early; the greatest id comes after far more bytes
    // than one read takes.
    std::string bytes = kHeader + "\r\n1;1;A;B;C;D;\r\n2;x;E;F;G;H;\r\n";
    // These lines come to more than a million bytes, so the search for ids has to go on over many
    // reads after the error.
    for (int id = 3; id < 20000; ++id)
        bytes += std::to_string(id) + ";1;Hersteller;Programm;AAAAA-BBBBB-CCCCC;Bemerkung;\r\n";
    bytes += "99999;2;a;b;c;d;\r\n";
    Write(bytes);
    EXPECT_THROW(LoadRows(state, table, 1), ConvertError);
    EXPECT_EQ(state.HighestId, 99999);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(1, RecordColumn::Id), "1");
}

TEST_F(Load, ReloadKeepsTheTextsStorage)
{
    std::string bytes = kHeader + "\r\n";
    for (int id = 1; id <= 5000; ++id)
        bytes += std::to_string(id) + ";" + std::to_string(1 + id % 3) + ";M;P;K;R;\r\n";
    Write(bytes);
    LoadRows(state, table, 0);
    // Only compared, never read through: the same address after a reload means the text was not
    // moved to new storage.
    const char* storage = table.Text().data();
    LoadRows(state, table, 2);
    EXPECT_EQ(table.Text().data(), storage);
    LoadRows(state, table, 0);
    EXPECT_EQ(table.Text().data(), storage);
    EXPECT_EQ(table.Cell(5000, RecordColumn::Id), "5000");
}

class Pieces : public ::testing::Test {
protected:
    TempDir dir;
    // Shared by all the files a test reads, so bytes left over from one file would turn up in the
    // runs of the next.
    khio::ReadBuffer piece;

    // The runs of lines ReadPieces hands on, each checked to end a line.
    std::vector<std::string> Runs(const std::string& path, size_t fileSize)
    {
        std::vector<std::string> runs;
        // The bytes seen so far tell which run is the last. Only that one may end without a line
        // feed, so fileSize has to be the exact length.
        size_t seen = 0;
        khio::ReadPieces(path, piece, [&](std::string_view run) {
            seen += run.size();
            // An empty run is not allowed, so an empty file must not call back at all.
            EXPECT_FALSE(run.empty());
            if (seen != fileSize) {
                EXPECT_EQ(run.back(), '\n') << "a run that is not the last ends inside a line";
            }
            // Kept as a copy, since the next read may reuse the storage the view points into.
            runs.emplace_back(run);
        });
        return runs;
    }
    static std::string Joined(const std::vector<std::string>& runs)
    {
        std::string all;
        for (const std::string& run : runs)
            all += run;
        return all;
    }
};

TEST_F(Pieces, HandOnWholeLinesOfFilesOfEverySize)
{
    std::string manyLines;
    while (manyLines.size() < 700000)
        manyLines += std::to_string(manyLines.size()) + ";1;K\xE4se;\r\n";
    const std::string cases[] = {
        "",
        "x",
        "a\r\nb",
        "a\r\nb\r\n",
        "\n\n",
        manyLines,
        manyLines + "ohne Zeilenende",
        std::string(900000, 'L') + "\r\nkurz\r\n",   // one line longer than a read
    };
    for (const std::string& bytes : cases) {
        WriteBytes(dir.File("f"), bytes);
        const std::vector<std::string> runs = Runs(dir.File("f"), bytes.size());
        EXPECT_EQ(Joined(runs), bytes) << bytes.size();
    }
}

TEST_F(Pieces, ReadAPipeWhoseSizeIsUnknown)
{
    const std::string path = dir.File("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string bytes;
    for (int i = 0; bytes.size() < 600000; ++i)
        bytes += std::to_string(i) + ";1;\xFC;\r\n";
    bytes += "letzte";
    // Opening a pipe for writing waits until someone opens it for reading, so writing from this
    // thread would block for good. The text is also far more than a pipe usually holds and arrives
    // in many short reads.
    std::thread writer([&] { WriteBytes(path, bytes); });
    const std::vector<std::string> runs = Runs(path, bytes.size());
    // The thread uses bytes by reference and has to end before the test does; destroying a thread
    // that was not joined ends the program.
    writer.join();
    EXPECT_EQ(Joined(runs), bytes);
}

TEST(ReadBuffer, KeepsItsStorageForWhatFitsAndGivesBackWhatIsFarTooBig)
{
    khio::ReadBuffer buffer;
    buffer.Reserve(200000);
    buffer.Append(std::string(150000, 'a'));
    const char* storage = buffer.View().data();
    // 150000 and 50000 bytes fill the reserved 200000 exactly, so nothing has to move.
    buffer.Append(std::string(50000, 'b'));
    EXPECT_EQ(buffer.View().data(), storage);
    buffer.Clear();
    // Less than what is there already: neither clearing nor the smaller request gives the storage
    // back.
    buffer.Reserve(150000);
    buffer.Append("c");
    EXPECT_EQ(buffer.View().data(), storage);
    // Growing keeps the content.
    buffer.Append(std::string(300000, 'd'));
    EXPECT_EQ(buffer.View(), "c" + std::string(300000, 'd'));
    buffer.Clear();
    // The buffer grew past 300000 bytes just before. Asking for 1000 is so far below that the
    // large storage is let go.
    buffer.Reserve(1000);
    EXPECT_LT(buffer.Capacity(), 200000u);
}

TEST_F(Pieces, ErrorsCarryTheSystemsText)

{
    struct Case {
        std::string path;
        std::string text;
    };
    const Case cases[] = {
        {dir.File("none"), "Datei nicht gefunden"},
        {dir.Path(), "Dateizugriff verweigert"}, // a folder: the words say so
    };
    for (const Case& c : cases) {
        try {
            // Both paths must fail before a single run is handed on.
            khio::ReadPieces(c.path, piece, [](std::string_view) { ADD_FAILURE() << "bytes from nothing"; });
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const FileError& e) {
            EXPECT_TRUE(IsFileErrorText(e.what(), c.text));
            EXPECT_NE(e.text().find(c.path), std::string::npos) << "the file is not named";
        }
    }
}

} // namespace
