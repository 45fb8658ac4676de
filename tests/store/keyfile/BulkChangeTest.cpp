// Deleting and moving many records in one rewrite, and taking changes back.

#include <gtest/gtest.h>

#include "tests/store/TestFiles.h"
#include "store/keyfile/BulkChange.h"
#include "store/base/Errors.h"
#include "store/exchange/Import.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyFileChange.h"
#include "store/KeyList.h"

using namespace testfiles;

namespace {

// Why undo is refused, in German; "(none)" when it is not.
std::string German(std::optional<MessageCode> why)
{
    // The fixed "(none)" keeps an empty reason comparable as text, so a test that expects a
    // refusal fails with a readable difference.
    return why ? GermanText(Say(*why)) : "(none)";
}

const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
// Ids 1 to 4 in groups 1, 2, 1 and 0, so the next record appended to this file takes id 5.
const std::string kRecords = "1;1;Microsoft;Office;AAA;;\r\n"
                             "2;2;Adobe;Reader;BBB;B\xFCro;\r\n"
                             "3;1;Corel;Draw;CCC;;\r\n"
                             "4;0;Nero;Burn;DDD;x;\r\n";

// Each test gets its own folder and a fresh key file. The state knows only the file's name:
// nothing is loaded, so what the bulk calls know about records comes from the file itself.
class Bulk : public ::testing::Test {
protected:
    TempDir dir;
    ListState state;
    void SetUp() override
    {
        state.KeyFileName = dir.File("keylist.txt");
        WriteBytes(state.KeyFileName, kHeader + kRecords);
    }
    std::string Read() const { return ReadBytes(state.KeyFileName); }
};

TEST_F(Bulk, DeleteRemovesExactlyTheIdsAndKeepsThePreviousFileAsBackup)
{
    // The ids come out of file order and 99 is in no record. The result counts the records
    // removed, here 2, not the ids asked for.
    EXPECT_EQ(DeleteRecords(state, {3, 1, 99}), 2u);
    EXPECT_EQ(Read(), kHeader + "2;2;Adobe;Reader;BBB;B\xFCro;\r\n4;0;Nero;Burn;DDD;x;\r\n");
    // The backup takes the key file's name with the ending .tmp and holds the whole file as it was
    // before the delete.
    EXPECT_EQ(ReadBytes(dir.File("keylist.tmp")), kHeader + kRecords);
}

TEST_F(Bulk, DeleteOfNoKnownIdWritesNothing)
{
    EXPECT_EQ(DeleteRecords(state, {42}), 0u);
    EXPECT_EQ(Read(), kHeader + kRecords);
    // No match means no rewrite at all, so no backup appears either.
    EXPECT_FALSE(Exists(dir.File("keylist.tmp")));
}

// Another window appended after this one loaded: the delete reads the file
// under the lock, so that record stays.
TEST_F(Bulk, RecordsAnotherWindowAppendedStay)
{
    ListState other = state;
    AppendRecord(other, KeyRecord{1, "Neu", "Prog", "EEE", ""});
    EXPECT_EQ(DeleteRecords(state, {2}), 1u);
    EXPECT_EQ(Read(), kHeader + "1;1;Microsoft;Office;AAA;;\r\n3;1;Corel;Draw;CCC;;\r\n4;0;Nero;Burn;DDD;x;\r\n"
                          "5;1;Neu;Prog;EEE;;\r\n");
}

TEST_F(Bulk, MoveChangesOnlyTheGroupNumber)
{
    // Four line shapes: a two-digit group that shrinks to one digit, a line cut short after one
    // field, a group that is no number, and a group that ends at the line end. Only the text
    // between the first separator and the next one, or the line end, may change; "extra" stays.
    WriteBytes(state.KeyFileName, kHeader + "7;12;M;P;K;R;extra\r\n8;1;M\r\n9;x\r\n10;3\r\n");
    EXPECT_EQ(MoveRecords(state, {7, 8, 9, 10}, 4), 4u);
    EXPECT_EQ(Read(), kHeader + "7;4;M;P;K;R;extra\r\n8;4;M\r\n9;4\r\n10;4\r\n");
}

TEST_F(Bulk, HeaderLineIsNeverTakenForARecord)
{
    // The header's first field is the very id to delete. The count of 1 shows that only the second
    // line matched.
    WriteBytes(state.KeyFileName, "1;Gruppe;H\r\n1;1;M;P;K;;\r\n");
    EXPECT_EQ(DeleteRecords(state, {1}), 1u);
    EXPECT_EQ(Read(), "1;Gruppe;H\r\n");
}

TEST_F(Bulk, MissingKeyFileRaisesTheFileError)
{
    state.KeyFileName = dir.File("gone.txt");
    EXPECT_THROW(DeleteRecords(state, {1}), FileError);
    EXPECT_THROW(MoveRecords(state, {1}, 1), FileError);
}

// ---- taking a change back ------------------------------------------------

class Undo : public Bulk {
protected:
    // The base set-up has to run first: it writes the key file that the list file names. The list
    // then works on the same file as state.KeyFileName, which is why Read() sees its changes.
    void SetUp() override
    {
        Bulk::SetUp();
        WriteBytes(dir.File("list.ini"), "[Datei]\r\n1=keylist.txt\r\n");
        list.Open(dir.File("list.ini"));
        list.Load(0);   // a window changes records it has shown
    }
    KeyList list;
};

// Every kind of change, taken back, leaves the key file byte for byte as before.
TEST_F(Undo, EveryChangeIsTakenBackExactly)
{
    WriteBytes(dir.File("import.txt"), "abc\tfirst\r\ndef\r\n");
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"append", [&] { list.Append(KeyRecord{1, "M", "P", "K", ""}); }},
        {"edit", [&] { list.Replace(2, KeyRecord{2, "Adobe", "Acrobat", "BBB", ""}); }},
        {"delete", [&] { list.Delete({1, 4}); }},
        {"move", [&] { list.Move({1, 2}, 0); }},
        {"sort", [&] { list.Sort([] { return true; }); }},
        {"import", [&] {
             ImportOptions o;
             o.FileName = dir.File("import.txt");
             list.Import(o);
         }},
    };
    for (const auto& [name, change] : changes) {
        // The file is put back behind the list's back, so the load after it brings the list in
        // step again before the next change.
        WriteBytes(state.KeyFileName, kHeader + kRecords);
        list.Load(0);
        change();
        // Without this check a change that did nothing would pass the comparison after the undo.
        ASSERT_NE(Read(), kHeader + kRecords) << name;
        ASSERT_TRUE(list.CanUndo()) << name;
        list.Undo();
        EXPECT_EQ(Read(), kHeader + kRecords) << name;
        EXPECT_FALSE(list.CanUndo()) << name << ": one level only";
    }
}

TEST_F(Undo, AppendUndoneKeepsAnUnendedLastLineAsItWas)
{
    // The append has to end this line before its own can begin. Undo must take that line break
    // away together with the record.
    WriteBytes(state.KeyFileName, kHeader + "1;1;M;P;K;;");
    list.Append(KeyRecord{1, "N", "Q", "L", ""});
    list.Undo();
    EXPECT_EQ(Read(), kHeader + "1;1;M;P;K;;");
}

TEST_F(Undo, RefusedAfterAnotherWindowChangedTheFile)
{
    // A copy taken before the append stands for the other window. Its record lands behind the
    // list's own, so cutting the file back to its earlier length would lose it.
    ListState other = list.State();
    list.Append(KeyRecord{1, "M", "P", "K", ""});
    AppendRecord(other, KeyRecord{1, "Other", "P", "K2", ""});
    const std::string both = Read();
    EXPECT_FALSE(list.CanUndo());
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and "c" is one.
    EXPECT_EQ(German(list.WhyNoUndo()), "R\xFC" "ckg\xE4ngig ist nicht mehr m\xF6glich: die Schl\xFCsseldatei wurde "
                                   "inzwischen an anderer Stelle ge\xE4ndert.");
    try {
        list.Undo();
        ADD_FAILURE() << "undo went through";
    } catch (const AppError& e) {
        EXPECT_EQ(e.text(), kListChangedMeanwhile);
    }
    EXPECT_EQ(Read(), both);
}

TEST_F(Undo, RewriteRefusedWhenItsBackupChanged)
{
    // The delete leaves the previous file as keylist.tmp, and taking it back depends on that copy.
    // The key file itself stays as the delete wrote it, so the refusal below rests on the backup
    // alone.
    list.Delete({1});
    // Another window's edit leaves its own backup under the same name.
    WriteBytes(dir.File("keylist.tmp"), "something else\r\n");
    const std::string after = Read();
    EXPECT_FALSE(list.CanUndo());
    EXPECT_EQ(German(list.WhyNoUndo()), "R\xFC" "ckg\xE4ngig ist nicht mehr m\xF6glich: die Sicherungskopie der "
                                   "Schl\xFCsseldatei wurde inzwischen ge\xE4ndert.");
    EXPECT_THROW(list.Undo(), AppError);
    EXPECT_EQ(Read(), after);
}

// The greyed undo names what another writer changed: the list file a
// list-file-only change wrote, or the conflict copy a merge had removed.
TEST_F(Bulk, WhyNoTakeBackNamesTheListFileOrTheCopy)
{
    const std::string listFile = dir.File("other.ini");
    WriteBytes(listFile, "[Datei]\r\n1=keylist.txt\r\n");
    KeyFileChange listOnly;
    // Noted after the file is written: there is no objection while the file stays like this, and
    // one as soon as its content differs.
    AlsoWroteListFile(listOnly, listFile, "before");
    EXPECT_EQ(WhyNoTakeBack(state.KeyFileName, listOnly), std::nullopt);
    WriteBytes(listFile, "[Datei]\r\n1=andere.txt\r\n");
    EXPECT_EQ(German(WhyNoTakeBack(state.KeyFileName, listOnly)),
                 "R\xFC" "ckg\xE4ngig ist nicht mehr m\xF6glich: die Listendatei wurde inzwischen an anderer Stelle "
                 "ge\xE4ndert.");

    KeyFileChange merged = AppendedChange(state.KeyFileName, 0);
    // No file of this name exists yet, which is the state a merge leaves. Writing one brings the
    // refusal, even though it holds just a header line.
    merged.removedCopy = dir.File("keylist.sync-conflict-20261217-144030-IEEEPWP.txt");
    EXPECT_EQ(WhyNoTakeBack(state.KeyFileName, merged), std::nullopt);
    WriteBytes(merged.removedCopy, kHeader);
    EXPECT_EQ(German(WhyNoTakeBack(state.KeyFileName, merged)),
                 "R\xFC" "ckg\xE4ngig ist nicht mehr m\xF6glich: die zusammengef\xFChrte Konfliktkopie liegt wieder "
                 "neben der Liste.");
}

TEST_F(Undo, NothingToTakeBackBeforeAnyChangeOrAfterOpeningAgain)
{
    EXPECT_FALSE(list.CanUndo());
    // No reason is given when there is nothing to undo, and none when undo is possible, as after
    // the delete below. CanUndo is what tells the two apart.
    EXPECT_EQ(list.WhyNoUndo(), std::nullopt);
    list.Delete({1});
    EXPECT_EQ(list.WhyNoUndo(), std::nullopt);
    // Opening forgets the change, even though it is the same list and no one else touched the
    // files.
    list.Open(dir.File("list.ini"));
    EXPECT_FALSE(list.CanUndo());
    EXPECT_EQ(list.WhyNoUndo(), std::nullopt);
}

// The next id after an undone append is never the one taken back: a record
// copied elsewhere meanwhile keeps a unique id.
TEST_F(Undo, IdsOfUndoneRecordsAreNotHandedOutAgain)
{
    // This record takes id 5. After the undo the file ends at id 4 again, yet the next append must
    // give 6, so the list has to remember more than the file shows.
    list.Append(KeyRecord{1, "M", "P", "K", ""});
    list.Undo();
    list.Append(KeyRecord{1, "M", "P", "K", ""});
    EXPECT_EQ(Read(), kHeader + kRecords + "6;1;M;P;K;;\r\n");
}

} // namespace
