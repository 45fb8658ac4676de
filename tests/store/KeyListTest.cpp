// The open list as one object: opening takes the list file's settings, loads
// go through its table, and every change keeps the ids right across calls.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "store/base/Errors.h"
#include "store/KeyList.h"

using namespace testfiles;

namespace {

// The captions differ from the program's own "Hersteller" or "Bemerkung", so the caption check in
// the load test can pass only with words read from this file.
const std::string kHeader = "id;Gruppe;Firma;Software;Code;Notiz\r\n";
// Ids 3 and 9 leave a gap: the next id has to be 10, one above the highest, not 4 or a count of
// the records. Each record also ends in a semicolon, so an empty remark shows as ";;".
const std::string kRecords = "3;1;Corel;Draw;AAA;;\r\n9;2;Adobe;Reader;BBB;x;\r\n";
// No section here names a key file, and the tests still expect keylist.txt beside the list file.
// The group names are Windows-1252 bytes, compared undecoded.
const std::string kGroupsList =
    "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n"
    "[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n"
    "[Optionen]\r\nDoppelklick=2\r\nTitel=T\r\n"
    "[Start2]\r\nProgramm=/bin/prog\r\nParameter=-k %s\r\n";
const std::string kNoGroupsList = "[Spalten]\r\nKey=4\r\n1=1\r\n[Optionen]\r\nTitel=T\r\n";

class KeyListTest : public ::testing::Test {
protected:
    // Both files must be on disk before list.Open, which reads the settings at once. The records
    // stay unread until a test calls Load.
    KeyList& Open(const std::string& listBytes, const std::string& keyBytes)
    {
        WriteBytes(dir.File("list.ini"), listBytes);
        WriteBytes(dir.File("keylist.txt"), keyBytes);
        list.Open(dir.File("list.ini"));
        return list;
    }
    // Raw bytes, so a comparison also covers the header, the line ends and the order of the
    // records.
    std::string Keys() const { return ReadBytes(dir.File("keylist.txt")); }

    // Declared before the list and therefore destroyed after it: the folder outlives the object
    // that works in it.
    TempDir dir;
    KeyList list;
};

TEST_F(KeyListTest, OpenTakesTheSettingsOfTheListFile)
{
    Open(kGroupsList, kHeader + kRecords);
    EXPECT_EQ(list.State().ListFileName, dir.File("list.ini"));
    EXPECT_EQ(list.State().KeyFileName, dir.File("keylist.txt"));
    EXPECT_EQ(list.State().KeyColumn, RecordColumn::Key);
    EXPECT_EQ(list.Settings().DoubleClick, DoubleClickAction::Edit);
    EXPECT_EQ(list.Settings().GroupNames, (std::vector<std::string>{"B\xFC" "ro", "Spiele"}));
    EXPECT_EQ(list.FirstFilter(), 1);
    // Opening reads settings only: the table is loaded by Load.
    EXPECT_EQ(list.Table().RowCount(), 0);
}

TEST_F(KeyListTest, FirstFilterOfAListWithoutGroupsIsAll)
{
    Open(kNoGroupsList, kHeader + kRecords);
    EXPECT_EQ(list.FirstFilter(), 0);
    list.Load(list.FirstFilter());
    // Row 0 is the header, so two records make three rows.
    EXPECT_EQ(list.Table().RowCount(), 3);
}

TEST_F(KeyListTest, LoadFiltersByGroupAndGivesTheCaptions)
{
    struct Case {
        int filter;
        std::vector<std::string> ids;
    };
    // Filter 0 shows all groups. Group 3 has neither a name in the list file nor a record, and
    // gives no ids.
    const Case cases[] = {{0, {"3", "9"}}, {1, {"3"}}, {2, {"9"}}, {3, {}}};
    Open(kGroupsList, kHeader + kRecords);
    for (const Case& c : cases) {
        list.Load(c.filter);
        EXPECT_EQ(list.Filter(), c.filter);
        std::vector<std::string> ids;
        for (int row = 1; row < list.Table().RowCount(); ++row) {
            if (!list.Table().Cell(row, RecordColumn::Id).empty())   // an empty group still shows one empty row
                ids.emplace_back(list.Table().Cell(row, RecordColumn::Id));
        }
        EXPECT_EQ(ids, c.ids) << "filter " << c.filter;
        EXPECT_EQ(list.Caption(RecordColumn::Manufacturer), "Firma");
        EXPECT_EQ(list.Caption(RecordColumn::Remark), "Notiz");
    }
}

TEST_F(KeyListTest, AppendsTakeRisingIdsAfterTheHighestLoaded)
{
    Open(kGroupsList, kHeader + kRecords);
    list.Load(1);   // the filter hides record 9; its id still counts
    list.Append(KeyRecord{2, "A", "B", "K1", ""});
    list.Append(KeyRecord{0, "C", "D", "K2", "r"});
    // Record 9 is of group 2 and not shown under filter 1, yet the ids go on at 10 and 11. Group 0
    // is written as it is given.
    EXPECT_EQ(Keys(), kHeader + kRecords + "10;2;A;B;K1;;\r\n11;0;C;D;K2;r;\r\n");
    EXPECT_EQ(list.State().HighestId, 11);
}

TEST_F(KeyListTest, ReplaceByIdRewritesThatRecordOnly)
{
    Open(kGroupsList, kHeader + kRecords);
    list.Load(0);
    // The 9 is the record's id, not its row. The record keeps its id and its place in the file
    // while its group changes from 2 to 1.
    list.Replace(9, KeyRecord{1, "Adobe", "Acrobat", "CCC", "neu"});
    EXPECT_EQ(Keys(), kHeader + "3;1;Corel;Draw;AAA;;\r\n9;1;Adobe;Acrobat;CCC;neu;\r\n");
    // The bytes from before the change are kept whole in keylist.tmp.
    EXPECT_EQ(ReadBytes(dir.File("keylist.tmp")), kHeader + kRecords);
}

TEST_F(KeyListTest, RecordGivesEveryFieldWhole)
{
    // 300 characters are more than one byte can count, so a field cut at 255 would show.
    const std::string remark(300, 'r');
    Open(kGroupsList, kHeader + "4;2;M;P;K;" + remark + ";\r\n");
    list.Load(0);
    const std::optional<KeyRecord> record = list.Record(4);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Group, 2);
    EXPECT_EQ(record->Manufacturer, "M");
    EXPECT_EQ(record->Remark, remark);
    EXPECT_FALSE(list.Record(5));
}

// The store's tests cover the question and the sort order; KeyList adds the
// receipt: undo puts a sorted file back, and a cancelled sort leaves the change
// before it as the one undo takes back.
TEST_F(KeyListTest, SortLeavesItsReceiptOnlyWhenItSorted)
{
    Open(kGroupsList, kHeader + kRecords);
    list.Load(0);
    list.Append(KeyRecord{1, "X", "", "K3", ""});
    // A question answered with false cancels the sort. The append of id 10 is then still the
    // change Undo takes back, which leaves the two first records.
    EXPECT_FALSE(list.Sort([] { return false; }));
    ASSERT_TRUE(list.CanUndo());
    list.Undo();
    EXPECT_EQ(Keys(), kHeader + kRecords);

    EXPECT_TRUE(list.Sort([] { return true; }));
    EXPECT_EQ(Keys(), kHeader + "9;2;Adobe;Reader;BBB;x;\r\n3;1;Corel;Draw;AAA;;\r\n");
    ASSERT_TRUE(list.CanUndo());
    list.Undo();
    EXPECT_EQ(Keys(), kHeader + kRecords);
}

TEST_F(KeyListTest, ImportContinuesTheIds)
{
    Open(kGroupsList, kHeader + kRecords);
    list.Load(0);
    // Each line is one key. The file's k1 and k2 are stored as K1 and K2 with ids 10 and 11, and
    // the append after them gets 12 without another Load.
    WriteBytes(dir.File("import.txt"), "k1\r\nk2\r\n");
    ImportOptions options;
    options.FileName = dir.File("import.txt");
    options.Manufacturer = "H";
    options.Group = 1;
    list.Import(options);
    list.Append(KeyRecord{1, "X", "", "K3", ""});
    EXPECT_EQ(Keys(), kHeader + kRecords + "10;1;H;;K1;;\r\n11;1;H;;K2;;\r\n12;1;X;;K3;;\r\n");
}

TEST_F(KeyListTest, GroupNamesAndStartCommandsAreReadFromTheFileNow)
{
    Open(kGroupsList, kHeader);
    // The number in [Start2] is the group's number.
    EXPECT_EQ(list.StartCommandOf(2).Program, "/bin/prog");
    EXPECT_EQ(list.StartCommandOf(2).Parameter, "-k %s");
    // An edit of the list file after opening counts.
    WriteBytes(dir.File("list.ini"), "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n3=Neu\r\n"
                                     "[Start2]\r\nProgramm=/bin/other\r\n");
    EXPECT_EQ(list.GroupNames(), (std::vector<std::string>{"B\xFC" "ro", "Spiele", "Neu"}));
    EXPECT_EQ(list.StartCommandOf(2).Program, "/bin/other");
    // The rewritten section has no Parameter, so the result is empty and not the "-k %s" read
    // before.
    EXPECT_EQ(list.StartCommandOf(2).Parameter, "");
    EXPECT_EQ(list.StartCommandOf(1).Program, "");
}

TEST_F(KeyListTest, NoIdBeyondTheGreatestIsHandedOut)
{
    // The greatest value of a 32-bit int: one more would overflow. Append has to throw before it
    // writes, which the unchanged bytes show.
    const std::string full = kHeader + "2147483647;1;A;;K;;\r\n";
    Open(kGroupsList, full);
    list.Load(0);
    EXPECT_THROW(list.Append(KeyRecord{1, "B", "", "K", ""}), ConvertError);
    EXPECT_EQ(Keys(), full);
}

} // namespace
