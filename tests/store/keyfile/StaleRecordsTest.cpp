// Edits, deletes and moves by id change what the window showed, never what
// another writer put there since: a changed or removed record stops the whole
// change before anything is written.

#include <functional>

#include <gtest/gtest.h>

#include "tests/store/TestFiles.h"
#include "store/keyfile/KeyFile.h"
#include "store/KeyList.h"
#include "store/keyfile/StaleMerge.h"
#include "store/keyfile/StaleRecords.h"

using namespace testfiles;

namespace {

const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
const std::string kRecords = "1;1;Microsoft;Office;AAA;;\r\n"
                             "2;2;Adobe;Reader;BBB;B\xFCro;\r\n"
                             "3;1;Corel;Draw;CCC;;\r\n";

class Stale : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(dir.File("list.ini"), "[Gruppen]\r\n1=Eins\r\n2=Zwei\r\n[Datei]\r\n1=keylist.txt\r\n");
        WriteBytes(Keys(), kHeader + kRecords);
        list.Open(dir.File("list.ini"));
        list.Load(0);
    }
    std::string Keys() const { return dir.File("keylist.txt"); }
    // Another window that read the file as it is now.
    KeyList& Other()
    {
        other.Open(dir.File("list.ini"));
        other.Load(0);
        return other;
    }
    // The change refused: which ids it named. Fails when it went through.
    RecordChangedElsewhere Refused(const std::function<void()>& change)
    {
        try {
            change();
        } catch (const RecordChangedElsewhere& e) {
            EXPECT_EQ(e.text(), kRecordChangedElsewhere);
            return e;
        }
        ADD_FAILURE() << "the change went through";
        return RecordChangedElsewhere({}, {});
    }

    TempDir dir;
    KeyList list;
    KeyList other;
};

using Ids = std::vector<int32_t>;

std::vector<std::string> LinesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end + 2 - at));
    return lines;
}

// The line of record `id`; empty when there is none.
std::string LineOf(const std::string& bytes, int32_t id)
{
    for (const std::string& line : LinesOf(bytes))
        if (line.rfind(std::to_string(id) + ";", 0) == 0)
            return line;
    return {};
}

struct OwnChange {
    const char* name;
    std::function<void(KeyList&, WriteOver)> run;
    std::string after;        // the key file after it went through on kRecords
    std::string overTheirs;   // record 2's line after it went through on "2;2;...;anders;"
};

const OwnChange kOwnChanges[] = {
    {"edit", [](KeyList& l, WriteOver o) { l.Replace(2, KeyRecord{2, "Adobe", "Acrobat", "NEU", ""}, o); },
     kHeader + "1;1;Microsoft;Office;AAA;;\r\n2;2;Adobe;Acrobat;NEU;;\r\n3;1;Corel;Draw;CCC;;\r\n",
     "2;2;Adobe;Acrobat;NEU;;\r\n"},
    {"delete", [](KeyList& l, WriteOver o) { l.Delete({2}, o); },
     kHeader + "1;1;Microsoft;Office;AAA;;\r\n3;1;Corel;Draw;CCC;;\r\n", ""},
    {"move", [](KeyList& l, WriteOver o) { l.Move({2}, 1, o); },
     kHeader + "1;1;Microsoft;Office;AAA;;\r\n2;1;Adobe;Reader;BBB;B\xFCro;\r\n3;1;Corel;Draw;CCC;;\r\n",
     "2;1;Adobe;Reader;BBB;anders;\r\n"},
};

// What another writer does to record 2 (the one changed here) or beside it.
struct OtherChange {
    const char* name;
    std::function<void(KeyList&)> run;
    Ids changed;
    Ids gone;
};

const OtherChange kOtherChanges[] = {
    {"edits it", [](KeyList& o) { o.Replace(2, KeyRecord{2, "Adobe", "Reader", "BBB", "anders"}); }, {2}, {}},
    {"moves it", [](KeyList& o) { o.Move({2}, 1); }, {2}, {}},
    {"deletes it", [](KeyList& o) { o.Delete({2}); }, {}, {2}},
    {"edits another", [](KeyList& o) { o.Replace(3, KeyRecord{1, "Corel", "Paint", "CCC", ""}); }, {}, {}},
    {"appends", [](KeyList& o) { o.Append(KeyRecord{1, "Neu", "P", "DDD", ""}); }, {}, {}},
};

TEST_F(Stale, AChangeOfARecordAnotherWriterChangedIsRefusedWhole)
{
    for (const OwnChange& own : kOwnChanges) {
        for (const OtherChange& theirs : kOtherChanges) {
            SCOPED_TRACE(std::string(own.name) + " after another writer " + theirs.name);
            WriteBytes(Keys(), kHeader + kRecords);
            std::remove(dir.File("keylist.tmp").c_str());
            list.Load(0);
            theirs.run(Other());
            const std::string theirFile = ReadBytes(Keys());
            const std::string theirBackup = ReadBytes(dir.File("keylist.tmp"));
            if (theirs.changed.empty() && theirs.gone.empty()) {
                own.run(list, WriteOver::IfUnchanged);
                // Record 2 as this change left it, and every other line as the other writer left it.
                const std::string now = ReadBytes(Keys());
                EXPECT_EQ(LineOf(now, 2), LineOf(own.after, 2));
                for (const std::string& line : LinesOf(theirFile)) {
                    if (line.rfind("2;", 0) != 0) {
                        EXPECT_NE(now.find(line), std::string::npos) << line;
                    }
                }
                continue;
            }
            const RecordChangedElsewhere e = Refused([&] { own.run(list, WriteOver::IfUnchanged); });
            EXPECT_EQ(e.Changed, theirs.changed);
            EXPECT_EQ(e.Gone, theirs.gone);
            EXPECT_EQ(ReadBytes(Keys()), theirFile);
            EXPECT_EQ(ReadBytes(dir.File("keylist.tmp")), theirBackup) << "nothing written, not even a backup";
        }
    }
}

// Once the user says "Trotzdem speichern", the change writes as it always did.
TEST_F(Stale, AnywayWritesOverAnotherWritersChange)
{
    for (const OwnChange& own : kOwnChanges) {
        SCOPED_TRACE(own.name);
        WriteBytes(Keys(), kHeader + kRecords);
        list.Load(0);
        Other().Replace(2, KeyRecord{2, "Adobe", "Reader", "BBB", "anders"});
        Refused([&] { own.run(list, WriteOver::IfUnchanged); });
        own.run(list, WriteOver::Anyway);
        EXPECT_EQ(LineOf(ReadBytes(Keys()), 2), own.overTheirs);
    }
}

// An edit of a record that another window deleted is not dropped without a
// word, even when the user chose to write anyway: the window offers to add it.
TEST_F(Stale, AnEditOfARecordThatIsGoneIsAlwaysRefused)
{
    Other().Delete({2});
    const std::string after = ReadBytes(Keys());
    for (WriteOver over : {WriteOver::IfUnchanged, WriteOver::Anyway}) {
        const RecordChangedElsewhere e =
            Refused([&] { list.Replace(2, KeyRecord{2, "Adobe", "Acrobat", "NEU", ""}, over); });
        EXPECT_EQ(e.Gone, Ids{2});
        EXPECT_EQ(ReadBytes(Keys()), after);
    }
    // Gone records deleted or moved anyway are simply not there to change.
    EXPECT_EQ(list.Delete({2}, WriteOver::Anyway), 0u);
    EXPECT_EQ(list.Move({2}, 1, WriteOver::Anyway), 0u);
    EXPECT_EQ(ReadBytes(Keys()), after);
}

TEST_F(Stale, EveryStaleIdOfASelectionIsNamed)
{
    Other().Replace(1, KeyRecord{1, "Microsoft", "Word", "AAA", ""});
    other.Delete({3});
    const std::string after = ReadBytes(Keys());
    const RecordChangedElsewhere e = Refused([&] { list.Delete({3, 2, 1}); });
    EXPECT_EQ(e.Changed, Ids{1});
    EXPECT_EQ(e.Gone, Ids{3});
    EXPECT_EQ(ReadBytes(Keys()), after);
}

// On a group's tab the rows shown are what the check compares with.
TEST_F(Stale, OnAGroupsTabTheShownRowsCount)
{
    list.Load(2);
    Other().Replace(1, KeyRecord{1, "Microsoft", "Word", "AAA", ""});
    list.Move({2}, 1);
    other.Load(0);
    other.Replace(2, KeyRecord{1, "Adobe", "Reader", "BBB", "anders"});
    EXPECT_EQ(Refused([&] { list.Move({2}, 2); }).Changed, Ids{2});
}

// The window changes its own records again without reading the file between:
// what it wrote counts as what it showed.
TEST_F(Stale, OwnChangesCountAsRead)
{
    list.Replace(2, KeyRecord{2, "Adobe", "Acrobat", "X", ""});
    list.Move({2, 3}, 2);
    list.Append(KeyRecord{1, "Neu", "P", "DDD", ""});
    list.Replace(4, KeyRecord{1, "Neu", "P", "EEE", ""});
    list.Replace(2, KeyRecord{1, "Adobe", "Acrobat", "Y", ""});
    EXPECT_EQ(list.Delete({3}), 1u);
    EXPECT_EQ(ReadBytes(Keys()), kHeader + "1;1;Microsoft;Office;AAA;;\r\n2;1;Adobe;Acrobat;Y;;\r\n4;1;Neu;P;EEE;;\r\n");
}

// A record the window never read (another writer appended it after the load)
// was not shown, so the window cannot vouch for it.
TEST_F(Stale, ARecordNeverReadCountsAsChanged)
{
    Other().Append(KeyRecord{1, "Neu", "P", "DDD", ""});
    EXPECT_EQ(Refused([&] { list.Replace(4, KeyRecord{1, "Neu", "P", "EEE", ""}); }).Changed, Ids{4});
    EXPECT_EQ(Refused([&] { list.Delete({4}); }).Changed, Ids{4});
}

// Ids out of order (a sorted file) and an id on two lines: a line more or
// less of that id is a change, and the others are still recognised.
TEST_F(Stale, SortedFilesAndIdsOnSeveralLines)
{
    const std::string twice = "9;1;Z;P;K9;;\r\n4;1;A;P;K4;;\r\n7;2;M;P;K7;;\r\n4;2;B;P;K4b;;\r\n";
    WriteBytes(Keys(), kHeader + twice);
    list.Load(0);
    WriteBytes(Keys(), kHeader + "9;1;Z;P;K9;;\r\n4;1;A;P;K4;;\r\n7;2;M;P;K7;;\r\n");
    EXPECT_EQ(Refused([&] { list.Delete({4, 7, 9}); }).Changed, Ids{4});
    list.Move({7, 9}, 2);
    EXPECT_EQ(ReadBytes(Keys()), kHeader + "9;2;Z;P;K9;;\r\n4;1;A;P;K4;;\r\n7;2;M;P;K7;;\r\n");
}

// "Neu laden" makes the record as stored now the one a later edit is checked
// against: that edit goes through, a further change by another writer is
// refused again, and the tab shown makes no difference.
TEST_F(Stale, ARecordTakenToEditIsWhatTheNextChangeIsCheckedAgainst)
{
    for (int filter : {0, 1}) {
        SCOPED_TRACE(filter);
        WriteBytes(Keys(), kHeader + kRecords);
        list.Load(filter);
        Other().Replace(2, KeyRecord{1, "Adobe", "Reader", "XYZ", "dort"});
        Refused([&] { list.Replace(2, KeyRecord{2, "Adobe", "Reader", "BBB", "hier"}); });
        const std::optional<KeyRecord> stored = list.RecordToEdit(2);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Key, "XYZ");
        EXPECT_EQ(stored->Group, 1);
        list.Replace(2, KeyRecord{1, "Adobe", "Reader", "XYZ", "hier"});
        EXPECT_EQ(LineOf(ReadBytes(Keys()), 2), "2;1;Adobe;Reader;XYZ;hier;\r\n");
        list.RecordToEdit(2);
        Other().Replace(2, KeyRecord{1, "Adobe", "Reader", "XYZ", "wieder"});
        EXPECT_EQ(Refused([&] { list.Replace(2, KeyRecord{1, "Adobe", "Reader", "ABC", "hier"}); }).Changed, Ids{2});
        EXPECT_EQ(LineOf(ReadBytes(Keys()), 2), "2;1;Adobe;Reader;XYZ;wieder;\r\n");
    }
}

TEST_F(Stale, ARecordTakenToEditThatIsGoneStaysGone)
{
    Other().Delete({2});
    EXPECT_FALSE(list.RecordToEdit(2));
    EXPECT_EQ(Refused([&] { list.Replace(2, KeyRecord{2, "Adobe", "Reader", "BBB", ""}); }).Gone, Ids{2});
}

// Taking in the stored record: the fields the user left take the stored
// value, his own changes stay, and a field both changed otherwise is a clash.
TEST(StaleMergeTest, UserChangesStayOnTheStoredRecord)
{
    const KeyRecord base{1, "Hersteller", "Programm", "KEY", ""};
    struct Case {
        const char* name;
        KeyRecord entered;
        KeyRecord stored;
        KeyRecord merged;
        std::vector<RecordField> clashes;
    };
    const Case cases[] = {
        {"other key, own remark", {1, "Hersteller", "Programm", "KEY", "mein"},
         {1, "Hersteller", "Programm", "XYZ", ""}, {1, "Hersteller", "Programm", "XYZ", "mein"}, {}},
        {"both the key, otherwise", {1, "Hersteller", "Programm", "ABC", ""},
         {1, "Hersteller", "Programm", "XYZ", ""}, {1, "Hersteller", "Programm", "ABC", ""}, {RecordField::Key}},
        {"both the key, alike", {1, "Hersteller", "Programm", "XYZ", ""},
         {1, "Hersteller", "Programm", "XYZ", ""}, {1, "Hersteller", "Programm", "XYZ", ""}, {}},
        {"other group and program, own manufacturer and group", {2, "Neu", "Programm", "KEY", ""},
         {3, "Hersteller", "Anders", "KEY", ""}, {2, "Neu", "Anders", "KEY", ""}, {RecordField::Group}},
        {"nothing changed here", base, {0, "", "", "", "dort"}, {0, "", "", "", "dort"}, {}},
        {"everything changed on both sides", {2, "a", "b", "c", "d"}, {3, "e", "f", "g", "h"}, {2, "a", "b", "c", "d"},
         {RecordField::Manufacturer, RecordField::Program, RecordField::Key, RecordField::Remark, RecordField::Group}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StaleMerge merge = MergeStale(base, c.entered, c.stored);
        EXPECT_EQ(RecordLine(7, merge.Record), RecordLine(7, c.merged));
        EXPECT_EQ(merge.Clashes, c.clashes);
    }
    EXPECT_EQ(DifferingFields(base, KeyRecord{2, "Hersteller", "P", "KEY", ""}),
              (std::vector<RecordField>{RecordField::Program, RecordField::Group}));
}

} // namespace
