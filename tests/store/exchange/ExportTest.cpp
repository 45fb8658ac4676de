// Export as CSV and in the import format.

#include <gtest/gtest.h>

#include "tests/store/TestFiles.h"
#include "store/base/Errors.h"
#include "store/exchange/Export.h"
#include "store/exchange/Import.h"

using namespace testfiles;

namespace {

// The id is 0 in every holder, as neither export format shows it in the expected texts. The
// strings fill manufacturer, program, key and remark in that order and hold code page 1252 bytes,
// so an umlaut is one byte such as \xFC.
KeyHolder Holder(int32_t group, std::string m, std::string p, std::string k, std::string r)
{
    return KeyHolder{0, KeyRecord{group, std::move(m), std::move(p), std::move(k), std::move(r)}};
}

TEST(Utf8FromCp1252, EveryRangeOfTheCodePage)
{
    EXPECT_EQ(Utf8FromCp1252("abc"), "abc");
    EXPECT_EQ(Utf8FromCp1252("\xFC\xDF"), "\xC3\xBC\xC3\x9F");       // ü ß
    // Between 0x80 and 0x9F the code page departs from Latin-1, so these bytes need a table: 0x96
    // becomes U+2013, three bytes in UTF-8, and 0x9F becomes U+0178, two bytes.
    EXPECT_EQ(Utf8FromCp1252("\x80\x96\x9F"), "\xE2\x82\xAC\xE2\x80\x93\xC5\xB8");   // € – Ÿ
    // 0x81 has no character in the code page and is passed on as the control character U+0081
    // instead of being dropped; from 0xA0 on the byte value is the code point again.
    EXPECT_EQ(Utf8FromCp1252("\x81\xA0"), "\xC2\x81\xC2\xA0");
}

TEST(CsvExport, HeaderGroupNamesAndQuoting)
{
    // Group numbers count from 1 into the list of names. With one name, 1 gives that name, while 0
    // (no group) and 9 (past the end) both give an empty first column rather than an error.
    const std::vector<KeyHolder> records = {
        Holder(1, "Microsoft", "Office, Pro", "AB-12", "sagt \"ja\""),
        Holder(0, "M\xFCller", "P", "K", ""),
        Holder(9, "M", "P", "K", "x\r\ny"),
    };
    EXPECT_EQ(CsvExport(records, {"B\xFCro"}),
              "Gruppe,Hersteller,Programm,Schl\xC3\xBCssel,Bemerkung\r\n"
              "B\xC3\xBCro,Microsoft,\"Office, Pro\",AB-12,\"sagt \"\"ja\"\"\"\r\n"
              ",M\xC3\xBCller,P,K,\r\n"
              ",M,P,K,\"x\r\ny\"\r\n");
}

// The form German spreadsheet programs open in columns, byte for byte: another
// program's importer reads exactly this.
TEST(CsvExport, SemicolonFormWithByteOrderMark)
{
    // The same fields need other quotes here: the comma in "Office, Pro" is now plain text, while
    // the group name "a;b" holds the separator. The last record covers a CR without LF, which must
    // be quoted too.
    const std::vector<KeyHolder> records = {
        Holder(1, "Microsoft", "Office, Pro", "AB-12", "sagt \"ja\""),
        Holder(0, "M\xFCller", "P", "K", ""),
        Holder(2, "M", "P", "K", "x\r\ny"),
        Holder(3, "M", "P", "K", "Zeile\rEnde"),
    };
    EXPECT_EQ(CsvExport(records, {"B\xFCro", "a;b", "c"}, CsvForm::Semicolon),
              "\xEF\xBB\xBFGruppe;Hersteller;Programm;Schl\xC3\xBCssel;Bemerkung\r\n"
              "B\xC3\xBCro;Microsoft;Office, Pro;AB-12;\"sagt \"\"ja\"\"\"\r\n"
              ";M\xC3\xBCller;P;K;\r\n"
              "\"a;b\";M;P;K;\"x\r\ny\"\r\n"
              "c;M;P;K;\"Zeile\rEnde\"\r\n");
}

TEST(ImportFormatExport, KeyTabRemarkInTheCodePage)
{
    // Unlike the CSV, this text stays in the code page, so \xFC comes out unchanged. There is no
    // header, and an empty remark still leaves its tab: "K2\t".
    EXPECT_EQ(ImportFormatExport({Holder(1, "M", "P", "AB-\xFC", "Bem"), Holder(0, "M", "P", "K2", "")}),
              "AB-\xFC\tBem\r\nK2\t\r\n");
}

// A tab, CR or LF in the key or in the remark would read back as other fields
// or another line; both are refused, naming the record.
TEST(ImportFormatExport, RefusesTabAndLineBreaksInKeyAndRemark)
{
    struct Case {
        const char* key;
        const char* remark;
    };
    const Case cases[] = {
        {"A\tB", ""}, {"A\rB", ""}, {"A\nB", ""},
        {"AB", "mit\tTab"}, {"AB", "mit\rCR"}, {"AB", "mit\nLF"},
    };
    for (const Case& c : cases) {
        try {
            // The faulty record comes second, so the message has to name the record at fault and
            // not simply the first one.
            ImportFormatExport({Holder(0, "Good", "Prog", "OK", "fine"), Holder(1, "Hersteller", "Programm", c.key, c.remark)});
            ADD_FAILURE() << "no error for key " << c.key << " remark " << c.remark;
        } catch (const ExportError& e) {
            EXPECT_EQ(std::string(e.what()), "Der Eintrag Hersteller \x96 Programm enth\xE4lt einen Tabulator oder "
                                             "Zeilenumbruch und kann so nicht exportiert werden.");
        }
    }
}

// The keys are in plain text: the file is the user's alone, also where it
// replaces one that others could read.
TEST(WriteExportFile, FileIsPrivateNewAndReplaced)
{
    TempDir dir;
    const std::string fresh = dir.File("neu.csv");
    const std::string older = dir.File("alt.csv");
    WriteBytes(older, "alt\r\n");
    // Readable by others on purpose: the replaced file must end with 0600 and not inherit the mode
    // it had.
    ASSERT_EQ(::chmod(older.c_str(), 0644), 0);
    // With a caller's umask of 077 a file created with 0666 would come out as 0600 by itself and
    // the test would prove nothing. 022 would leave it at 0644.
    const mode_t mask = ::umask(022);
    WriteExportFile(fresh, "K\r\n");
    WriteExportFile(older, "K\r\n");
    ::umask(mask);
    for (const std::string& path : {fresh, older}) {
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // 07777 drops the file type bits from st_mode and keeps the permission and special bits.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
        EXPECT_EQ(ReadBytes(path), "K\r\n");
    }
}

// What the import format writes reads back as the same keys and remarks.
TEST(ImportFormatExport, ReadsBackThroughTheImport)
{
    TempDir dir;
    const std::string exported = dir.File("export.txt");
    WriteExportFile(exported, ImportFormatExport({Holder(1, "M", "P", "key-1", "erste Bemerkung")}));
    ListState state;
    state.KeyFileName = dir.File("keylist.txt");
    WriteBytes(state.KeyFileName, "id;Gruppe\r\n");
    ImportOptions options;
    options.FileName = exported;
    options.UpperCase = false;
    ImportKeys(state, options);
    // Group 1, "M" and "P" are lost, since the format carries only key and remark. The other
    // columns come from the import options, left at their defaults here.
    EXPECT_EQ(ReadBytes(state.KeyFileName), "id;Gruppe\r\n1;0;;;key-1;erste Bemerkung;\r\n");
}

TEST(ReadRecords, TheWantedIdsWholeInFileOrder)
{
    TempDir dir;
    ListState state;
    state.KeyFileName = dir.File("keylist.txt");
    // Long enough to show that a remark is returned uncut.
    const std::string longRemark(400, 'r');
    WriteBytes(state.KeyFileName, "id;Gruppe\r\n5;1;A;B;K5;" + longRemark + ";\r\n2;2;C;D;K2;;\r\n9;0;E;F;K9;;\r\n");
    // Asked for as 9, 5 but returned as 5, 9, the order of their lines; record 2 between them is
    // left out.
    const auto records = ReadRecords(state, {9, 5});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Id, 5);
    EXPECT_EQ(records[0].Record.Remark, longRemark);
    EXPECT_EQ(records[1].Id, 9);
    EXPECT_EQ(records[1].Record.Manufacturer, "E");
}

} // namespace
