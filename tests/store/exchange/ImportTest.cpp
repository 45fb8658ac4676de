// Bulk import of keys from a text file.

#include <gtest/gtest.h>

#include "tests/store/TestFiles.h"
#include "store/base/Errors.h"
#include "store/exchange/Import.h"
#include "store/keyfile/KeyFile.h"

using namespace testfiles;

namespace {

// Appended() cuts off exactly this many bytes, so a test that uses it must leave the header
// unchanged at the start of the key file.
const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";

// Every test starts in its own folder with a key file that holds only the header, and with options
// that put a recognisable value into each column. A test changes just what it is about, runs
// ImportKeys, and compares the bytes written and the highest id.
class Import : public ::testing::Test {
protected:
    TempDir dir;
    ListState state;
    ImportOptions options;
    void SetUp() override
    {
        state.KeyFileName = dir.File("keylist.txt");
        // No record in the file has this id. Ids are counted on from the state, so the first
        // imported line gets 11.
        state.HighestId = 10;
        options.FileName = dir.File("import.txt");
        options.Manufacturer = "Herst";
        options.Program = "Prog";
        options.Group = 2;
        options.DefaultRemark = "Std";
        options.UpperCase = false;
        WriteBytes(state.KeyFileName, kHeader);
    }
    // Precondition: the key file is at least as long as the header, otherwise substr throws
    // std::out_of_range.
    std::string Appended() const { return ReadBytes(state.KeyFileName).substr(kHeader.size()); }
};

TEST_F(Import, BlankLinesUseUpAnId)
{
    // The middle line holds only a space and a tab and still counts as blank. It takes id 12
    // without being written, so BBB gets 13.
    WriteBytes(options.FileName, "AAA\r\n \t \r\nBBB\r\n");
    ImportKeys(state, options);
    EXPECT_EQ(Appended(), "11;2;Herst;Prog;AAA;Std;\r\n13;2;Herst;Prog;BBB;Std;\r\n");
    EXPECT_EQ(state.HighestId, 13);
}

// Ids used up by blank lines stay used up for the records added after the
// import in the same window, although no line of the file carries them.
TEST_F(Import, OnlyBlankLinesThenAnAppendSkipsTheirIds)
{
    WriteBytes(options.FileName, "\r\n \r\n\t\r\n");
    ImportKeys(state, options);
    EXPECT_EQ(Appended(), "");
    EXPECT_EQ(state.HighestId, 13);
    KeyRecord r;
    r.Group = 1;
    r.Key = "K";
    // The append continues from the state and not from the file: three blank lines moved 10 to 13,
    // so this record gets 14.
    AppendRecord(state, r);
    EXPECT_EQ(Appended(), "14;1;;;K;;\r\n");
}

TEST_F(Import, IdBeyondTheGreatestIsRefusedBeforeAnythingIsWritten)
{
    // A hand-edited id at the top of the range: the next one does not exist,
    // and a wrapped negative id could be shared with other records.
    state.HighestId = 2147483646;
    WriteBytes(options.FileName, "AAA\r\nBBB\r\n");
    try {
        ImportKeys(state, options);
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'2147483648' ist kein g\xFCltiger Integerwert");
    }
    EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader);
}

TEST_F(Import, FieldsAndRemarks)
{
    struct Case {
        char sep;
        bool upper;
        std::string line;
        std::string record;   // without id and the fixed fields
    };
    // The first field is the key, the second the remark, and further fields are dropped. A missing
    // or empty remark takes the default, as in "key\t\tthird". Blanks around a field are kept, and
    // a line with an empty key is still imported if it has a remark.
    const Case cases[] = {
        {'\t', false, "key", "key;Std;"},
        {'\t', false, "key\t", "key;Std;"},
        {'\t', false, "key\tnote", "key;note;"},
        {'\t', false, "key\tnote\tthird", "key;note;"},
        {'\t', false, "key\tnote\tthird\tfourth", "key;note;"},
        {'\t', false, "key\t\tthird", "key;Std;"},
        {'\t', false, "  key  \t note ", "  key  ; note ;"},
        {';', false, "k;r;x", "k;r;"},
        // Only the key is upper-cased; remarks keep their case.
        {'\t', true, "abc-\xE4\xF6\xFC\xDF\tnote x", "ABC-\xE4\xF6\xFC\xDF;note x;"},
        {',', true, "abc-1,Erster Import,third", "ABC-1;Erster Import;"},
        {'\t', true, "\tErster Import", ";Erster Import;"},
        {'\t', true, "abc", "ABC;Std;"},
    };
    for (const Case& c : cases) {
        // Key file and highest id are set back for every case, so each record is the only one and
        // has id 11.
        WriteBytes(state.KeyFileName, kHeader);
        WriteBytes(options.FileName, c.line + "\r\n");
        options.ImportSeparator = c.sep;
        options.UpperCase = c.upper;
        // Lower case, so that a case with UpperCase on would show it if the manufacturer were
        // changed along with the key.
        options.Manufacturer = "herst";
        options.DefaultRemark = "Std";
        state.HighestId = 10;
        ImportKeys(state, options);
        EXPECT_EQ(Appended(), "11;2;herst;Prog;" + c.record + "\r\n") << "line '" << c.line << "'";
    }
}

TEST_F(Import, LineEndsAndNoGroup)
{
    options.Group = 0;
    // LF, CRLF and the end of the file each end a line; the records are written with CRLF whatever
    // the import file uses.
    WriteBytes(options.FileName, "A\nB\r\nC");
    ImportKeys(state, options);
    EXPECT_EQ(Appended(), "11;0;Herst;Prog;A;Std;\r\n12;0;Herst;Prog;B;Std;\r\n13;0;Herst;Prog;C;Std;\r\n");
}

TEST_F(Import, NothingHappensWithoutImportFile)
{
    WriteBytes(options.FileName, "A\r\n");
    for (const std::string& missing : {dir.File("fehlt-import.txt"), std::string()}) {
        // Copies keep one round's changes out of the next.
        ListState s = state;
        ImportOptions o = options;
        o.FileName = missing;
        ImportKeys(s, o);
        EXPECT_EQ(s.HighestId, 10);
        EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader);
    }
    // The folder listing shows that no import file was created and no temporary file was left
    // behind.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"import.txt", "keylist.txt"}));
}

// Importing into a key file that is not there must not look like success.
TEST_F(Import, MissingKeyFileOrFolderRaisesTheFileError)
{
    WriteBytes(options.FileName, "A\r\n");
    // A folder in place of the key file exists but cannot be opened as a file, which gives a
    // different error from a missing one.
    fs::create_directory(dir.File("ordner"));
    const struct {
        std::string keyFile;
        const char* text;
    } cases[] = {
        {dir.File("fehlt.txt"), "Datei nicht gefunden"},
        {dir.File("ordner"), "Dateizugriff verweigert"},
    };
    for (const auto& c : cases) {
        ListState s = state;
        s.KeyFileName = c.keyFile;
        try {
            ImportKeys(s, options);
            ADD_FAILURE() << c.keyFile << ": no error";
        } catch (const FileError& e) {
            EXPECT_TRUE(IsFileErrorText(e.what(), c.text));
            EXPECT_NE(e.text().find(c.keyFile), std::string::npos) << "the file is not named";
        }
        EXPECT_EQ(s.HighestId, 10);
    }
    // "fehlt.txt" is absent from the list: a failed import must not create the key file it could
    // not find.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"import.txt", "keylist.txt", "ordner"}));
}

// The key file has no escape: a ";" in an imported key or remark would shift
// the record's columns, so the import is refused naming the line.
TEST_F(Import, SeparatorInKeyOrRemarkIsRefusedNamingTheLine)
{
    const struct {
        char sep;
        std::string lines;
        const char* line;
    } cases[] = {
        {',', "k;1,r\r\n", "Zeile 1 "},
        {'\t', "ok\tfine\r\n\r\na\tb;c\r\n", "Zeile 3 "},
        {'\t', "a;b\tc\r\n", "Zeile 1 "},
    };
    for (const auto& c : cases) {
        WriteBytes(options.FileName, c.lines);
        options.ImportSeparator = c.sep;
        try {
            ImportKeys(state, options);
            ADD_FAILURE() << c.lines << ": no error";
        } catch (const AppError& e) {
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader);
        EXPECT_EQ(state.HighestId, 10);
    }
}

TEST_F(Import, UnfinishedLastLineOfKeyFileIsEndedFirst)
{
    // This record lacks its line end. Without one added first, the new record would run on in the
    // same line as "d;11;2;Herst".
    WriteBytes(state.KeyFileName, kHeader + "10;1;a;b;c;d;");
    WriteBytes(options.FileName, "X\r\n");
    ImportKeys(state, options);
    EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader + "10;1;a;b;c;d;\r\n11;2;Herst;Prog;X;Std;\r\n");
}

TEST_F(Import, RescansIdsWhenTheLastLoadCouldNotRead)
{
    WriteBytes(state.KeyFileName, kHeader + "30;1;a;b;c;d;\r\n");
    state.HighestId = 0;
    // Marks the highest id as not to be relied on. Counting on from 0 would give the new record id
    // 1; the ids are read from the file instead, where 30 is the greatest, so it gets 31.
    state.HighestIdComplete = false;
    WriteBytes(options.FileName, "X\r\n");
    ImportKeys(state, options);
    EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader + "30;1;a;b;c;d;\r\n31;2;Herst;Prog;X;Std;\r\n");
    EXPECT_EQ(state.HighestId, 31);
}

TEST_F(Import, UnreadableImportFileWritesNothing)
{
    WriteBytes(options.FileName, "X\r\n");
    // Root can read a file whatever its mode, so the refusal shows only where permissions take
    // effect.
    WithPermissionsInForce(dir.Path(), [&] {
        ASSERT_EQ(::chmod(options.FileName.c_str(), 0), 0);
        try {
            ImportKeys(state, options);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_TRUE(IsFileErrorText(e.what(), "Dateizugriff verweigert"));
        }
        EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader);
        EXPECT_EQ(state.HighestId, 10);
    });
}

TEST_F(Import, ImportFileWithReadErrorWritesNothing)
{
    // Opens but fails on the first read, whoever runs the test.
    if (!Exists("/proc/self/mem"))
        GTEST_SKIP() << "no /proc/self/mem to read";
    options.FileName = "/proc/self/mem";
    try {
        ImportKeys(state, options);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        // The message carries the number of the system error, so a failed read can be told from a
        // file that could not be opened.
        EXPECT_TRUE(IsFileErrorText(e.what(), "E/A-Fehler " + std::to_string(EIO)));
    }
    // A read error must not pass for the end of the file, which would look like an empty import
    // that succeeded.
    EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader);
    EXPECT_EQ(state.HighestId, 10);
}

} // namespace
