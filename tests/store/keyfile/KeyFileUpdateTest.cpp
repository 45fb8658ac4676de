// Appending, replacing, sorting and creating key files, and what stays on disk
// when a rewrite fails.

#include <gtest/gtest.h>

#include <random>

#include "tests/store/TestFiles.h"
#include "store/base/Errors.h"
#include "store/keyfile/KeyFile.h"
#include "store/NewList.h"
#include "store/keyfile/KeyTable.h"
#include "store/keyfile/StaleRecords.h"
#include "store/base/Text.h"

using namespace testfiles;

namespace {

// Single-byte text: \xFC is one byte, not UTF-8, and the comparisons in these tests are byte for
// byte. The six columns are the two fixed ones, id and Gruppe, followed by the four names a caller
// may choose.
const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";

// Gives each test its own folder and ListState. SetUp only names the key file and does not create
// it, so a test that needs one calls Write first. Write goes past the state: HighestId does not
// follow the bytes, and tests that append must call LoadRows or set HighestId by hand. Read
// returns raw bytes, which lets the tests tell "\n" from "\r\n" and notice an unfinished last
// line.
class Update : public ::testing::Test {
protected:
    TempDir dir;
    ListState state;
    void SetUp() override { state.KeyFileName = dir.File("keylist.txt"); }
    void Write(const std::string& bytes) { WriteBytes(state.KeyFileName, bytes); }
    std::string Read() const { return ReadBytes(state.KeyFileName); }
};

// Arguments follow the column order of the file after the id: group, manufacturer, program, key,
// remark. The id is not part of the record; RecordLine and ReplaceRecord take it separately, and
// AppendRecord derives it from the state.
KeyRecord Rec(int32_t group, std::string m, std::string p, std::string k, std::string r)
{
    return KeyRecord{group, std::move(m), std::move(p), std::move(k), std::move(r)};
}

// ---- RecordLine, BackupName, CreateKeyFile -------------------------------

TEST(RecordLine, WrittenForm)
{
    // A separator ends each field, the last one included, so six fields give six semicolons even
    // when four are empty.
    EXPECT_EQ(RecordLine(12, Rec(2, "", "", "", "")), "12;2;;;;;\r\n");
    // RecordLine neither trims blanks nor checks for separators: "a;b" goes out as it is and would
    // read back as two columns. Refusing such a field is left to AppendRecord and ReplaceRecord.
    EXPECT_EQ(RecordLine(3, Rec(0, " M ", "P\xFC", "K-1", "a;b")), "3;0; M ;P\xFC;K-1;a;b;\r\n");
}

TEST(BackupName, ReplacesOnlyTheLastExtension)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    };
    // The extension is looked for only after the last slash: "/d.x/keylist" has a dot in its
    // folder but none in its name, so ".tmp" is added instead of cutting the path at "/d".
    const Case cases[] = {
        {"/d/keylist.txt", ".tmp", "/d/keylist.tmp"},
        {"/d/keylist.txt", ".old", "/d/keylist.old"},
        {"/d.x/keylist", ".tmp", "/d.x/keylist.tmp"},
        {"keys.a.b", ".old", "keys.a.old"},
        {"keylist", ".old", "keylist.old"},
        {"/a.b/c.d/e", ".tmp", "/a.b/c.d/e.tmp"},
        // A name that starts with its only dot is all extension.
        {"/d/.keylist", ".old", "/d/.old"},
        {".keylist", ".tmp", ".tmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupName(c.path, c.ext), c.expected) << c.path;
}

// A new key file holds keys: it is the user's alone whatever the umask lets
// through; a key file it replaces keeps the mode its owner gave it.
TEST_F(Update, CreateKeyFileIsPrivateWhenNewAndKeepsTheModeItReplaces)
{
    struct Case {
        const char* what;
        mode_t umask;
        int existingMode; // -1: no file yet
        mode_t expected;
    };
    // A file made with the usual 0666 would come out as 0644 under umask 022 and as 0666 under
    // umask 0. Expecting 0600 both times shows that the mode does not depend on the umask.
    const Case cases[] = {
        {"new, umask 022", 022, -1, 0600},
        {"new, umask 000", 0, -1, 0600},
        {"replaced, shared with the group", 022, 0640, 0640},
    };
    for (const Case& c : cases) {
        ::unlink(state.KeyFileName.c_str());
        // The mode is set with chmod after writing, because the mode a file gets on creation is
        // cut by the umask in force at that moment.
        if (c.existingMode >= 0) {
            Write(kHeader + "1;1;M;P;K;;\r\n");
            ASSERT_EQ(::chmod(state.KeyFileName.c_str(), mode_t(c.existingMode)), 0);
        }
        // The umask belongs to the whole process, so it is changed only around the call under test
        // and put back before the checks, which may leave the test early.
        const mode_t old = ::umask(c.umask);
        CreateKeyFile(state.KeyFileName, {"A"});
        ::umask(old);
        struct stat st;
        ASSERT_EQ(::stat(state.KeyFileName.c_str(), &st), 0) << c.what;
        // The mask drops the file type bits that st_mode also carries and keeps the permission and
        // special bits.
        EXPECT_EQ(st.st_mode & 07777, c.expected) << c.what;
    }
}

// Replacing a key file that holds records must never lose them: they stay in
// the ".old" backup, and the receipt puts them back.
TEST_F(Update, CreateKeyFileOverRecordsKeepsThemAndCanBeTakenBack)
{
    const std::string records = kHeader + "1;1;Alpha;A;AAAAA;;\r\n2;0;Beta;B;BBBBB;r;\r\n";
    Write(records);
    KeyFileChange change;
    CreateKeyFile(state.KeyFileName, {"X"}, &change);
    EXPECT_EQ(Read(), "id;Gruppe;X\r\n");
    // The backup must equal the old file byte for byte, since it is what the records come back
    // from.
    EXPECT_EQ(ReadBytes(dir.File("keylist.old")), records);
    ASSERT_EQ(change.kind, KeyFileChange::Kind::Rewrite);
    // CanTakeBack is asked while the file still holds what CreateKeyFile wrote and the backup is
    // in place.
    ASSERT_TRUE(CanTakeBack(state.KeyFileName, change));
    TakeBack(state, change);
    EXPECT_EQ(Read(), records);

    // A new key file replaces nothing: there is nothing to take back.
    ::unlink(state.KeyFileName.c_str());
    // The receipt still says Rewrite from the first call, so finding None afterwards shows that
    // CreateKeyFile resets it even when it replaced nothing.
    CreateKeyFile(state.KeyFileName, {"X"}, &change);
    EXPECT_EQ(change.kind, KeyFileChange::Kind::None);
}

// A new list whose list file cannot be written leaves the key file it would
// have replaced as it was: the records are not lost to a failed "Neu".
TEST_F(Update, CreateListThatCannotWriteItsListFilePutsTheKeyFileBack)
{
    const std::string records = kHeader + "1;1;Alpha;A;AAAAA;;\r\n";
    Write(records);
    NewListSettings settings;
    settings.Settings.Title = "Neu";
    // The folder "fehlt" does not exist, so writing the list file fails although the key file
    // itself could be replaced.
    EXPECT_THROW(CreateList(state.KeyFileName, {"X"}, dir.File("fehlt/neu.ini"), settings), AppError);
    EXPECT_EQ(Read(), records);

    // Same call with a list file that can be written: the key file is now replaced, and the
    // returned receipt can undo that just like the one from CreateKeyFile.
    const KeyFileChange change = CreateList(state.KeyFileName, {"X"}, dir.File("neu.ini"), settings);
    EXPECT_EQ(Read(), "id;Gruppe;X\r\n");
    EXPECT_NE(ReadBytes(dir.File("neu.ini")).find("Titel=Neu\r\n"), std::string::npos);
    ASSERT_EQ(change.kind, KeyFileChange::Kind::Rewrite);
    TakeBack(state, change);
    EXPECT_EQ(Read(), records);
}

TEST_F(Update, CreateKeyFileWritesHeaderOnly)
{
    struct Case {
        std::vector<std::string> names;
        std::string bytes;
    };
    // A separator goes before each name and none follows the last, so no names give "id;Gruppe"
    // while one empty name gives "id;Gruppe;". Names after the fourth are dropped: E and F do not
    // appear.
    const Case cases[] = {
        {{}, "id;Gruppe\r\n"},
        {{"Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"}, kHeader},
        {{"A", "", "C", "D", "E", "F"}, "id;Gruppe;A;;C;D\r\n"},
        {{""}, "id;Gruppe;\r\n"},
    };
    for (const Case& c : cases) {
        // Each round starts from foreign content, so a header left by the round before cannot pass
        // for the new one.
        Write("old content that must go\r\n");
        CreateKeyFile(state.KeyFileName, c.names);
        EXPECT_EQ(Read(), c.bytes);
    }
    // The replaced content stays as the backup a rewrite leaves; nothing else.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"keylist.old", "keylist.txt"}));
}

TEST_F(Update, CreateKeyFileInMissingFolderRaises)
{
    try {
        CreateKeyFile(dir.File("fehlt/keylist.txt"), {"A"});
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        // The text is checked as well as the type, because FileError also stands for refused
        // access and for input/output errors.
        EXPECT_TRUE(IsFileErrorText(e.what(), "Datei nicht gefunden"));
    }
}

TEST_F(Update, CreateKeyFileInProtectedFolderRaises)
{
    // Permission bits do not hold back a superuser, so checks that depend on them run inside
    // WithPermissionsInForce.
    WithPermissionsInForce(dir.Path(), [&] {
        // Without write permission on the folder no entry can be created in it, although the
        // folder can still be listed. The mode is restored before Names is checked, so the folder
        // is usable again afterwards.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
        try {
            CreateKeyFile(state.KeyFileName, {"A"});
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_TRUE(IsFileErrorText(e.what(), "Dateizugriff verweigert"));
        }
        ::chmod(dir.Path().c_str(), 0755);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{});
    });
}

// ---- AppendRecord ---------------------------------------------------------

// Adding to a key file that is not there must not look like success.
TEST_F(Update, AppendWithoutKeyFileRaisesAndCreatesNothing)
{
    // A value other than zero makes it visible if a failed append has already counted its record.
    state.HighestId = 7;
    EXPECT_THROW(AppendRecord(state, Rec(1, "a", "b", "c", "d")), FileError);
    EXPECT_EQ(state.HighestId, 7);
    EXPECT_TRUE(dir.Names().empty());
    // A folder under the key file's name exists but cannot be opened for writing, so the message
    // changes from a missing file to refused access.
    fs::create_directory(state.KeyFileName);
    try {
        AppendRecord(state, Rec(1, "a", "b", "c", "d"));
        ADD_FAILURE() << "a folder took a record";
    } catch (const FileError& e) {
        EXPECT_TRUE(IsFileErrorText(e.what(), "Dateizugriff verweigert"));
    }
    EXPECT_EQ(state.HighestId, 7);
}

// A field holding the separator or a line break would change the record's
// columns or add a line; the store refuses it before touching the file.
TEST_F(Update, FieldWithSeparatorOrLineBreakIsRefused)
{
    Write(kHeader + "1;1;a;b;c;d;\r\n");
    // One separator and two kinds of line break, in three different fields. The key "K\r\n2;1;x"
    // would otherwise add a line that reads as a record with id 2.
    for (const KeyRecord& r : {Rec(1, "a;b", "", "", ""), Rec(1, "", "", "K\r\n2;1;x", ""), Rec(1, "", "", "", "x\ny")}) {
        EXPECT_THROW(AppendRecord(state, r), AppError);
        // Id 1 is present in the file, so the error comes from the field check and not from a
        // missing id.
        EXPECT_THROW(ReplaceRecord(state, 1, r), AppError);
    }
    EXPECT_EQ(Read(), kHeader + "1;1;a;b;c;d;\r\n");
    // No "keylist.tmp" may exist: the refusal has to come before the rewrite leaves a backup.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keylist.txt"});
}

TEST_F(Update, AppendAfterLoadTakesTheNextIds)
{
    // The greatest id stands on the first line, so taking the last line's id plus one would give
    // 4. The load must keep the maximum, 41, from which the two appends make 42 and 43.
    Write(kHeader + "41;2;a;b;c;d;\r\n3;1;e;f;g;h;\r\n");
    KeyTable table;
    LoadRows(state, table, 1);
    AppendRecord(state, Rec(0, "M", "P", "K", "R"));
    AppendRecord(state, Rec(1, "", "", "\xE4", ""));
    EXPECT_EQ(state.HighestId, 43);
    EXPECT_EQ(Read(), kHeader + "41;2;a;b;c;d;\r\n3;1;e;f;g;h;\r\n42;0;M;P;K;R;\r\n43;1;;;\xE4;;\r\n");
}

TEST_F(Update, AppendEndsAnUnfinishedLastLineFirst)
{
    struct Case {
        std::string before, after;
    };
    // A lone "\n" counts as a finished line and is kept, while a lone "\r" does not, so "\r\n" is
    // added after it. An empty file has no line to finish and gets the record at once, without a
    // header being made up.
    const Case cases[] = {
        {kHeader + "1;1;a;b;c;d;", kHeader + "1;1;a;b;c;d;\r\n2;1;x;y;z;w;\r\n"},
        {kHeader + "1;1;a;b;c;d;\n", kHeader + "1;1;a;b;c;d;\n2;1;x;y;z;w;\r\n"},
        {"", "2;1;x;y;z;w;\r\n"},
        {"id;Gruppe\r", "id;Gruppe\r\r\n2;1;x;y;z;w;\r\n"},
    };
    for (const Case& c : cases) {
        Write(c.before);
        // A successful append raises HighestId, so it is set back each round to keep the new id at
        // 2.
        state.HighestId = 1;
        AppendRecord(state, Rec(1, "x", "y", "z", "w"));
        EXPECT_EQ(Read(), c.after);
    }
}

TEST_F(Update, AppendAfterTheGreatestIdIsRefused)
{
    // The greatest 32-bit id, written by hand: a wrapped next id would be
    // negative and could be shared; nothing may be written.
    const std::string before = kHeader + "2147483647;1;a;b;c;d;\r\n";
    Write(before);
    KeyTable table;
    LoadRows(state, table, 0);
    try {
        AppendRecord(state, Rec(1, "x", "y", "z", "w"));
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        // The message names 2147483648, one more than an int32_t can hold, so the next id has to
        // be worked out or written without wrapping.
        EXPECT_STREQ(e.what(), "'2147483648' ist kein g\xFCltiger Integerwert");
    }
    EXPECT_EQ(Read(), before);
    // A refused append leaves the counter at the maximum, so a second try would be refused as
    // well.
    EXPECT_EQ(state.HighestId, 2147483647);
}

TEST_F(Update, AppendRescansIdsWhenTheLastLoadCouldNotRead)
{
    Write(kHeader + "41;2;a;b;c;d;\r\n5;1;e;f;g;h;\r\n");
    // Zero with the complete flag off means the counter cannot be relied on. Trusting it would
    // hand out id 1; the scan of the file finds 41 and gives 42.
    state.HighestId = 0;
    state.HighestIdComplete = false;
    AppendRecord(state, Rec(1, "n", "n", "n", "n"));
    EXPECT_EQ(state.HighestId, 42);
    // After the scan the counter covers the whole file, and the flag says so.
    EXPECT_TRUE(state.HighestIdComplete);
    EXPECT_EQ(Read(), kHeader + "41;2;a;b;c;d;\r\n5;1;e;f;g;h;\r\n42;1;n;n;n;n;\r\n");
}

TEST_F(Update, AppendToWriteProtectedFileRaisesAndKeepsHighestId)
{
    Write(kHeader);
    WithPermissionsInForce(dir.Path(), [&] {
        // Reading stays allowed, so the failure comes from opening for writing and Read can still
        // check the content.
        ASSERT_EQ(::chmod(state.KeyFileName.c_str(), 0444), 0);
        state.HighestId = 4;
        try {
            AppendRecord(state, Rec(1, "a", "b", "c", "d"));
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_TRUE(IsFileErrorText(e.what(), "Dateizugriff verweigert"));
        }
        EXPECT_EQ(state.HighestId, 4);
        EXPECT_EQ(Read(), kHeader);
    });
}

TEST_F(Update, AppendThatCannotBeWrittenRaises)
{
    Write(kHeader);
    state.HighestId = 4;
    // The limit equals the present file size: opening succeeds, and the first byte added fails
    // with EFBIG. The error must surface from the write itself, not only from the open.
    FileSizeLimit limit(kHeader.size());
    try {
        AppendRecord(state, Rec(1, "a", "b", "c", "d"));
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(IsFileErrorText(e.what(), "E/A-Fehler " + std::to_string(EFBIG)));
    }
}

// ---- ReplaceRecord --------------------------------------------------------

TEST_F(Update, ReplaceExchangesEveryLineWithThatId)
{
    // Ids are compared as numbers, so "007" matches 7. The blank line, the line without a
    // separator and the one with id "abc" match nothing and must pass through in their places.
    Write(kHeader + "1;1;a;b;c;d;\n007;2;e;f;g;h;\r\n\r\nohne Trenner\r\nabc;1;x;\r\n7;3;i;j;k;l;");
    ReplaceRecord(state, 7, Rec(2, "M\xFC", "P", "K", "R"));
    // Both matching lines receive the same new record with the id written as "7". The rewrite ends
    // each line with "\r\n", including those that had only "\n" or no ending.
    EXPECT_EQ(Read(), kHeader + "1;1;a;b;c;d;\r\n7;2;M\xFC;P;K;R;\r\n\r\nohne Trenner\r\nabc;1;x;\r\n7;2;M\xFC;P;K;R;\r\n");
    // The backup holds the old bytes untouched, with their mixed line ends and the unfinished last
    // line.
    EXPECT_EQ(ReadBytes(dir.File("keylist.tmp")),
              kHeader + "1;1;a;b;c;d;\n007;2;e;f;g;h;\r\n\r\nohne Trenner\r\nabc;1;x;\r\n7;3;i;j;k;l;");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"keylist.tmp", "keylist.txt"}));
}

TEST_F(Update, ReplaceKeepsHeaderEvenIfItLooksLikeTheId)
{
    // The first line is taken as the header whatever it holds, so only the second line is
    // exchanged.
    Write("5;Gruppe;A\r\n5;1;a;b;c;d;\r\n");
    ReplaceRecord(state, 5, Rec(1, "n", "n", "n", "n"));
    EXPECT_EQ(Read(), "5;Gruppe;A\r\n5;1;n;n;n;n;\r\n");
}

// An edit of a record that another window deleted must not vanish without a
// word: nothing is written, and the caller learns which id is gone.
TEST_F(Update, ReplaceOfAnIdNoLineCarriesWritesNothingAndSaysItIsGone)
{
    // The missing line end is deliberate: a rewrite would add "\r\n", so the comparison below
    // would notice even one that changed no record.
    Write(kHeader + "1;1;a;b;c;d;");
    try {
        ReplaceRecord(state, 99, Rec(1, "n", "n", "n", "n"));
        ADD_FAILURE() << "the edit vanished without a word";
    } catch (const RecordChangedElsewhere& e) {
        EXPECT_EQ(e.text(), kRecordChangedElsewhere);
        // Gone lists ids that no longer have a line; Changed stays empty because no record with a
        // differing content was found.
        EXPECT_EQ(e.Gone, std::vector<int32_t>{99});
        EXPECT_TRUE(e.Changed.empty());
    }
    EXPECT_EQ(Read(), kHeader + "1;1;a;b;c;d;");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keylist.txt"});
}

TEST_F(Update, ReplaceDropsTheOlderBackup)
{
    Write(kHeader + "1;1;a;b;c;d;\r\n");
    WriteBytes(dir.File("keylist.tmp"), "older backup");
    ReplaceRecord(state, 1, Rec(1, "n", "n", "n", "n"));
    ReplaceRecord(state, 1, Rec(1, "m", "m", "m", "m"));
    // Only one generation is kept: the backup holds the result of the first replace, and neither
    // "older backup" nor the original record remains.
    EXPECT_EQ(ReadBytes(dir.File("keylist.tmp")), kHeader + "1;1;n;n;n;n;\r\n");
    EXPECT_EQ(Read(), kHeader + "1;1;m;m;m;m;\r\n");
}

TEST_F(Update, ReplaceWithoutKeyFileRaises)
{
    try {
        ReplaceRecord(state, 1, Rec(1, "n", "n", "n", "n"));
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(IsFileErrorText(e.what(), "Datei nicht gefunden"));
    }
    EXPECT_TRUE(dir.Names().empty());
}

TEST_F(Update, FailedReplaceLeavesTheKeyFileWhole)
{
    // Renaming the key file away before the new one is complete would leave it
    // missing or cut short here.
    std::string big = kHeader;
    // Each line has more than 50 bytes, so the file exceeds 10,000 bytes and the limit of 1000 set
    // below stops the new copy partway.
    for (int i = 1; i <= 200; ++i)
        big += std::to_string(i) + ";1;Hersteller;Programm;AAAAA-BBBBB-CCCCC;Bemerkung;\r\n";
    Write(big);
    WriteBytes(dir.File("keylist.tmp"), "older backup");
    {
        // The limit is set after the big file is written, and the inner block ends it before the
        // checks.
        FileSizeLimit limit(1000);
        EXPECT_THROW(ReplaceRecord(state, 5, Rec(1, "n", "n", "n", "n")), FileError);
    }
    EXPECT_EQ(Read(), big);
    // The older backup may go only once the new file is complete; here it has to survive the
    // failure.
    EXPECT_EQ(ReadBytes(dir.File("keylist.tmp")), "older backup");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"keylist.tmp", "keylist.txt"}));
}

TEST_F(Update, ReplaceInProtectedFolderLeavesTheKeyFileWhole)
{
    Write(kHeader + "1;1;a;b;c;d;\r\n");
    WithPermissionsInForce(dir.Path(), [&] {
        // The key file itself stays writable, but a rewrite needs new names in the folder, which
        // 0555 forbids.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
        try {
            ReplaceRecord(state, 1, Rec(1, "n", "n", "n", "n"));
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_TRUE(IsFileErrorText(e.what(), "Dateizugriff verweigert"));
        }
        ::chmod(dir.Path().c_str(), 0755);
        EXPECT_EQ(Read(), kHeader + "1;1;a;b;c;d;\r\n");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"keylist.txt"});
    });
}

TEST_F(Update, KeyFileThatCarriesTheBackupNameIsRewrittenNotDeleted)
{
    // "keys.tmp" is its own ".tmp" backup name, "keys.old" its own ".old" one:
    // deleting the older backup would delete the key file itself.
    struct Case {
        const char* name;
        bool sort;
        std::string after;
    };
    // ReplaceRecord uses ".tmp" and SortKeyFile ".old", so each name is paired with the operation
    // whose backup would collide with it.
    const Case cases[] = {
        {"keys.tmp", false, kHeader + "2;1;B;x;k;r;\r\n1;1;n;n;n;n;\r\n"},
        {"keys.old", true, kHeader + "1;1;A;x;k;r;\r\n2;1;B;x;k;r;\r\n"},
    };
    for (const Case& c : cases) {
        state.KeyFileName = dir.File(c.name);
        Write(kHeader + "2;1;B;x;k;r;\r\n1;1;A;x;k;r;\r\n");
        if (c.sort)
            EXPECT_TRUE(SortKeyFile(state, [] { return true; })) << c.name;
        else
            ReplaceRecord(state, 1, Rec(1, "n", "n", "n", "n"));
        ASSERT_TRUE(Exists(state.KeyFileName)) << c.name;
        EXPECT_EQ(Read(), c.after) << c.name;
        // With the backup name taken by the key file, no backup is left; the rewritten file is the
        // sole entry.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{c.name});
        // The next round uses another name in the same folder, and its Names check would count
        // this file too.
        std::remove(state.KeyFileName.c_str());
    }
}

// ---- SortKeyFile ----------------------------------------------------------

std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

TEST_F(Update, SortCancelledTouchesNothing)
{
    // Mixed and missing line ends reveal a rewrite even if the order had stayed the same.
    Write(kHeader + "2;1;B;x;k;r;\n1;1;A;x;k;r;");
    bool asked = false;
    EXPECT_FALSE(SortKeyFile(state, [&] {
        asked = true;
        return false;
    }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(Read(), kHeader + "2;1;B;x;k;r;\n1;1;A;x;k;r;");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keylist.txt"});
    EXPECT_EQ(kSortQuestion, "Die Liste wird jetzt nach Hersteller,Programm sortiert");
}

TEST_F(Update, SortOrders)
{
    struct Case {
        const char* what;
        std::vector<std::string> in, out;
    };
    // Equal keys do not keep their order. For B1 B2 A the last place is compared with the first: A
    // and B1 swap, giving A B2 B1, and nothing moves after that. For B1 A B2 only the first two
    // swap, so B1 stays ahead of B2. A stable sort would fail the first case.
    const Case cases[] = {
        {"equal keys B1 B2 then A", {"1;1;B;x;", "2;1;B;x;", "3;1;A;x;"}, {"3;1;A;x;", "2;1;B;x;", "1;1;B;x;"}},
        {"B1 A B2", {"1;1;B;x;", "2;1;A;x;", "3;1;B;x;"}, {"2;1;A;x;", "1;1;B;x;", "3;1;B;x;"}},
        {"program decides on equal manufacturer", {"1;1;M;Z;", "2;1;M;A;", "3;1;L;Z;"}, {"3;1;L;Z;", "2;1;M;A;", "1;1;M;Z;"}},
        {"capitals before small letters before umlauts",
         {"1;1;\xC4pfel;p;", "2;1;apfel;p;", "3;1;Zebra;p;", "4;1;Apfel;p;"},
         {"4;1;Apfel;p;", "3;1;Zebra;p;", "2;1;apfel;p;", "1;1;\xC4pfel;p;"}},
        {"shorter prefix first", {"1;1;Abc;p;", "2;1;Ab;p;", "3;1;Ab;"}, {"3;1;Ab;", "2;1;Ab;p;", "1;1;Abc;p;"}},
        {"blank line moves to the front", {"1;1;B;x;", "", "2;1;A;x;"}, {"", "2;1;A;x;", "1;1;B;x;"}},
        {"missing fields count as empty", {"1;1;B", "2;1", "3;1;B;a"}, {"2;1", "1;1;B", "3;1;B;a"}},
        {"single record", {"1;1;B;x;"}, {"1;1;B;x;"}},
        {"no record", {}, {}},
    };
    for (const Case& c : cases) {
        Write(Lines(std::vector<std::string>{"id;Gruppe;H;P"}) + Lines(c.in));
        ASSERT_TRUE(SortKeyFile(state, [] { return true; })) << c.what;
        EXPECT_EQ(Read(), "id;Gruppe;H;P\r\n" + Lines(c.out)) << c.what;
        // The backup is made even with one record or none, so a confirmed sort rewrites the file
        // without first checking whether the order changes.
        EXPECT_EQ(ReadBytes(dir.File("keylist.old")), "id;Gruppe;H;P\r\n" + Lines(c.in)) << c.what;
    }
}

TEST_F(Update, SortEndsEveryLineWithCrLf)
{
    // The header ends in "\n" as well, to show that it is normalised together with the records.
    Write("id;Gruppe;H;P\n2;1;B;x;k;r;\n1;1;A;x;k;r;");
    ASSERT_TRUE(SortKeyFile(state, [] { return true; }));
    EXPECT_EQ(Read(), "id;Gruppe;H;P\r\n1;1;A;x;k;r;\r\n2;1;B;x;k;r;\r\n");
    EXPECT_EQ(ReadBytes(dir.File("keylist.old")), "id;Gruppe;H;P\n2;1;B;x;k;r;\n1;1;A;x;k;r;");
}

// The exchange sort written out over the texts, as the order is defined.
std::vector<std::string> ExchangeSortOnTexts(std::vector<std::string> lines)
{
    // Counts fields from zero by skipping k separators. In "1;1;B;x;" field 2 starts at offset 4
    // and ends before offset 5, giving "B". With too few separators the result is empty, which is
    // how short and blank lines get their place.
    auto field = [](const std::string& line, int k) {
        size_t start = 0;
        for (int i = 0; i < k; ++i) {
            size_t p = line.find(';', start);
            if (p == std::string::npos)
                return std::string();
            start = p + 1;
        }
        size_t end = line.find(';', start);
        return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    };
    // std::string compares bytes as unsigned values, so 'Z' (0x5A) comes before 'a' (0x61) and
    // both before 0xC4. Sorting by locale or ignoring case would give another order.
    auto less = [&](const std::string& a, const std::string& b) {
        const std::string ma = field(a, 2), mb = field(b, 2);
        if (ma != mb)
            return ma < mb;
        return field(a, 3) < field(b, 3);
    };
    const size_t n = lines.size();
    // Each pass brings the greatest of the first p lines to place p. The order in which i runs
    // decides where equal keys end up, so it must not be changed. Stopping at 2 keeps the unsigned
    // p from wrapping and leaves lists of none or one alone.
    for (size_t p = n; p >= 2; --p)
        for (size_t i = 1; i <= p; ++i)
            if (less(lines[p - 1], lines[i - 1]))
                std::swap(lines[p - 1], lines[i - 1]);
    return lines;
}

TEST_F(Update, SortMatchesTheExchangeSortOnManyEqualKeys)
{
    const char* manufacturers[] = {"Acme", "acme", "Ab", "Abc", "", "\xC4rger", "Zeta", "K\xFChler"};
    // The last literal is split because 'b' and 'e' are hex digits and would otherwise be read as
    // part of the \xDC escape.
    const char* programs[] = {"", "Office", "office", "Off", "\xDC" "ber"};
    // A fixed seed makes a failure repeatable. The expected order is computed from the same lines,
    // so the test does not depend on particular values.
    std::mt19937 rng(20261217);
    std::vector<std::string> lines;
    // At most 40 pairs of manufacturer and program over 1500 lines force many ties, and the
    // running id makes tied records distinguishable in the result. One shape in twenty is a blank
    // line, and one lacks the program field.
    for (int i = 1; i <= 1500; ++i) {
        const int shape = static_cast<int>(rng() % 20);
        std::string line;
        if (shape == 0)
            line = ""; // blank line
        else if (shape == 1)
            line = std::to_string(i) + ";1;" + manufacturers[rng() % 8]; // no program field
        else
            line = std::to_string(i) + ";" + std::to_string(rng() % 3) + ";" + manufacturers[rng() % 8] + ";" +
                   programs[rng() % 5] + ";KEY-" + std::to_string(rng() % 100) + ";;";
        lines.push_back(line);
    }
    Write("id;Gruppe;H;P;S;B\r\n" + Lines(lines));
    ASSERT_TRUE(SortKeyFile(state, [] { return true; }));
    EXPECT_EQ(Read(), "id;Gruppe;H;P;S;B\r\n" + Lines(ExchangeSortOnTexts(lines)));
}

TEST_F(Update, FailedSortLeavesTheKeyFileWhole)
{
    std::string big = kHeader;
    for (int i = 200; i >= 1; --i)
        big += std::to_string(i) + ";1;H" + std::to_string(i) + ";Programm;AAAAA-BBBBB-CCCCC;Bemerkung;\r\n";
    Write(big);
    {
        FileSizeLimit limit(1000);
        EXPECT_THROW(SortKeyFile(state, [] { return true; }), FileError);
    }
    EXPECT_EQ(Read(), big);
    // The failed sort may leave neither a "keylist.old" nor a partly written file.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keylist.txt"});
}

TEST_F(Update, BackupThatCannotBeMadeStopsAReplaceButNotASort)
{
    // A folder in the backup's place cannot be deleted, whoever runs the test.
    const std::string before = kHeader + "2;1;B;x;k;r;\r\n1;1;A;x;k;r;\r\n";
    for (const char* backup : {"keylist.tmp", "keylist.old"}) {
        Write(before);
        // The entry inside keeps the folder from being removed like an empty one.
        fs::create_directories(dir.File(backup) + "/inside");
    }
    // For a replace the backup is a condition: if it cannot be made, the key file stays as it was.
    EXPECT_THROW(ReplaceRecord(state, 1, Rec(1, "n", "n", "n", "n")), FileError);
    EXPECT_EQ(Read(), before);
    // A sort goes ahead without its backup, leaving the obstructing folder and its content alone.
    EXPECT_TRUE(SortKeyFile(state, [] { return true; }));
    EXPECT_EQ(Read(), kHeader + "1;1;A;x;k;r;\r\n2;1;B;x;k;r;\r\n");
    EXPECT_TRUE(fs::is_directory(dir.File("keylist.old") + "/inside"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"keylist.old", "keylist.tmp", "keylist.txt"}));
}

TEST_F(Update, SortWithoutKeyFileRaisesAfterAsking)
{
    bool asked = false;
    try {
        // The assignment both records that the question was put and answers yes with its value.
        // The question comes before the file is opened, so a missing file is reported only after
        // consent.
        SortKeyFile(state, [&] { return asked = true; });
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(IsFileErrorText(e.what(), "Datei nicht gefunden"));
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dir.Names().empty());
}

} // namespace
