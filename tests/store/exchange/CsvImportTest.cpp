// CSV import: the files people bring, the checks before writing, one change
// for both files, and keyhoards' own exports read back byte for byte.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/store/TestFiles.h"
#include "store/exchange/CsvCells.h"
#include "store/exchange/CsvImport.h"
#include "store/base/Errors.h"
#include "store/exchange/Export.h"
#include "store/files/FileIO.h"
#include "store/KeyList.h"

using namespace testfiles;

namespace {

// Runs CSV import against real files in a fresh folder and compares the key file and the list file
// byte for byte afterwards. A fixture test writes both files, opens them as a KeyList, writes the
// CSV file, lets GuessCsvFormat derive the options from it and only then imports; some tests go on
// to undo the import. The remaining tests call the layers below directly: the row reader, the
// detection of encoding, separator and columns, and the conversion of single cells to what the key
// file can hold.
const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
// Two groups are numbered here, so a group added by an import becomes number 3. NewGroupEntries
// and the expected group counts rely on that.
const std::string kList =
    "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n"
    "[Spalten]\r\nKey=4\r\n1=1\r\n"
    "[Optionen]\r\nDoppelklick=1\r\nTitel=T\r\n";

// Builds the bytes of a UTF-16 file: the mark FF FE, then each code unit with its low byte first.
// U+0142, for example, becomes 42 01.
std::string Utf16Le(const std::u16string& text)
{
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        // Masking and shifting give the same order whatever the byte order of the machine that
        // runs the test.
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// The own ";" form: UTF-8 with byte order mark, ";" between fields.
std::string SemicolonForm(const std::vector<KeyHolder>& records, const std::vector<std::string>& groups)
{
    std::string text = CsvExport(records, groups);
    // The comma form quotes where RFC 4180 asks for it with ","; a field
    // holding ";" must be quoted in the ";" form instead, so it is made anew.
    std::string out = "\xEF\xBB\xBF";
    std::vector<std::string> fields;
    CsvCursor rows(text, ',');
    // Reading the comma form back yields bare field contents, so the quoting below starts from
    // plain text and cannot quote twice.
    while (rows.Next(fields)) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += ';';
            // A comma needs no quoting here, so "a,b" goes out bare, although the comma form had
            // to quote it.
            if (fields[i].find_first_of(";\"\r\n") == std::string::npos) {
                out += fields[i];
                continue;
            }
            out += '"';
            // A mark inside a quoted field is doubled: "q" with its marks goes out as """q""".
            for (char c : fields[i])
                out += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

// Each test gets its own folder with both files and an opened list. Tests that loop over cases
// call SetUp again to return to this state.
class CsvImportTest : public ::testing::Test {
protected:
    // Safe to repeat within one test, since WriteBytes replaces the whole content and Open reads
    // the fresh files. The one record has id 1, so imported records start at 2, and its key
    // ABCDE-12345 is the one that duplicates are checked against.
    void SetUp() override
    {
        WriteBytes(dir.File("list.ini"), kList);
        WriteBytes(dir.File("keylist.txt"), kHeader + "1;1;Alt;Alt;ABCDE-12345;;\r\n");
        list.Open(dir.File("list.ini"));
        list.Load(0);
    }

    // Options as the dialog sets them after reading the file's first rows.
    CsvImportOptions OptionsFor(const std::string& bytes)
    {
        // The file must exist before the guess, because GuessCsvFormat gets only its name.
        WriteBytes(dir.File("import.csv"), bytes);
        CsvImportOptions options;
        options.FileName = dir.File("import.csv");
        options.Format = GuessCsvFormat(options.FileName);
        // Takes the rows that name no group, so their expected lines show group 1.
        options.Group = 1;
        return options;
    }

    // The key file's lines after the header and the first record.
    std::string NewLines() const
    {
        const std::string keys = ReadBytes(dir.File("keylist.txt"));
        // Cuts by length and does not compare what it skips. If the key file has become shorter
        // than header and first record, substr throws and the test fails.
        return keys.substr(kHeader.size() + std::string("1;1;Alt;Alt;ABCDE-12345;;\r\n").size());
    }

    // Declared before the list, so it is destroyed after it, and the folder outlives the KeyList
    // that works in it.
    TempDir dir;
    KeyList list;
};

// One CSV file as it might be handed in, with everything the import must make of it.
struct FileCase {
    const char* name;
    std::string bytes;
    std::string lines;          // the records that come in, as the key file holds them
    std::string newGroups;      // the [Gruppen] entries added, each "n=name|"
    // Counts cells, not characters, that lost something on the way in. Cases that leave it out
    // expect none.
    size_t changedCells = 0;
};

// Collects the group entries from number 3 on and stops at the first number that is missing. A
// list file without additions gives an empty text.
std::string NewGroupEntries(const std::string& listText)
{
    std::string out;
    for (int n = 3; n < 10; ++n) {
        // The line end in front ties the number to the start of a line, so "13=" is not taken for
        // "3=".
        const std::string entry = "\r\n" + std::to_string(n) + "=";
        const size_t at = listText.find(entry);
        if (at == std::string::npos)
            break;
        // The search starts behind the line end that was matched; from "at" itself it would find
        // that one again. "\r\n3=Grafik\r\n" gives "3=Grafik|".
        const size_t end = listText.find("\r\n", at + 2);
        out += listText.substr(at + 2, end - at - 2) + "|";
    }
    return out;
}

TEST_F(CsvImportTest, RealWorldFilesComeInWhole)
{
    const std::vector<FileCase> cases = {
        {"German Excel: ';', Windows-1252, quoted line break",
         "Hersteller;Produkt;Lizenzschl\xFCssel;Bemerkung\r\n"
         "Microsoft;Office 2019;\"abcde-fghij-klmno-pqrst-uvw12\";\"Gekauft 2019\r\nRechnung 12\"\r\n"
         "M\xFCller GmbH;Stra\xDF" "enplan;XY12-3456;\"sagt \"\"gut\"\"\"\r\n;;;\r\n",
         "2;1;Microsoft;Office 2019;ABCDE-FGHIJ-KLMNO-PQRST-UVW12;Gekauft 2019 Rechnung 12;\r\n"
         "3;1;M\xFCller GmbH;Stra\xDF" "enplan;XY12-3456;sagt \"gut\";\r\n",
         "", 1},
        {"LibreOffice Calc: ',', UTF-8, LF, groups by name",
         "Gruppe,Hersteller,Programm,Seriennummer,Notiz\n"
         "spiele,\"Ubisoft, Inc.\",Anno 1800,ANNO-1800-KEY9,\n"
         "Grafik,Corel,Draw,COREL-2024-X1,\"Lizenz f\xC3\xBCr 2 PCs\"\n"
         "Grafik,Adobe,Photoshop,ADOBE-PS-77,\n",
         "2;2;Ubisoft, Inc.;Anno 1800;ANNO-1800-KEY9;;\r\n"
         "3;3;Corel;Draw;COREL-2024-X1;Lizenz f\xFCr 2 PCs;\r\n"
         "4;3;Adobe;Photoshop;ADOBE-PS-77;;\r\n",
         "3=Grafik|"},
        {"password manager: UTF-8 with BOM, every field quoted",
         "\xEF\xBB\xBF\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\r\n"
         "\"Root/Lizenzen\",\"Steam\",\"anna\",\"pw-9x7Kq2\",\"https://store.steampowered.com\",\"\"\r\n"
         "\"B\xC3\xBCro\",\"Banking\",\"\",\"geh31m\",\"\",\"nur \xE2\x82\xAC-Konto\"\r\n",
         "2;3;;Steam;PW-9X7KQ2;anna, https://store.steampowered.com;\r\n"
         "3;1;;Banking;GEH31M;nur \x80-Konto;\r\n",
         "3=Root/Lizenzen|"},
        {"key finder: captions of ProduKey",
         "Product Name,Product ID,Product Key,Installation Folder,Service Pack,Build Number,Computer Name,Modified Time\r\n"
         "Windows 10 Pro,00330-80000-00000-AA123,W269N-WFGWX-YVC9B-4J6C9-T83GX,C:\\Windows,,19045,BUERO-PC,01.02.2024 10:00:00\r\n",
         "2;1;;Windows 10 Pro;W269N-WFGWX-YVC9B-4J6C9-T83GX;BUERO-PC;\r\n", ""},
        {"UTF-16 with byte order mark, tab separated, letters beyond the code page",
         Utf16Le(u"Hersteller\tProgramm\tSchl\u00FCssel\r\nW\u0142adys\u0142aw\tPaint\u2126\tAB123-CD456\r\n"),
         "2;1;Wladyslaw;Paint?;AB123-CD456;;\r\n", "", 2},
        {"a blank line before the captions: the captions are no record",
         "\r\nHersteller;Schl\xFCssel\r\nAcme;ACME-1\r\n", "2;1;Acme;;ACME-1;;\r\n", ""},
        {"no captions, last line without end: the key column found from the cells",
         "Symantec;Norton;nrtn1-23456-78901\nAvira;Antivirus;avr99-00000-11111",
         "2;1;Symantec;Norton;NRTN1-23456-78901;;\r\n3;1;Avira;Antivirus;AVR99-00000-11111;;\r\n", ""},
        {"keyhoards' comma form",
         CsvExport({{5, {2, "EA", "FIFA", "FIFA-1", "a,b"}}, {6, {0, "X", "Y", "Z-2", ""}}}, {"B\xFCro", "Spiele"}),
         "2;2;EA;FIFA;FIFA-1;a,b;\r\n3;1;X;Y;Z-2;;\r\n", ""},
        {"keyhoards' ';' form",
         SemicolonForm({{5, {2, "EA", "FIFA", "FIFA-1", "a,b"}}, {6, {1, "X", "Y", "Z-2", "\"q\""}}},
                       {"B\xFCro", "Spiele"}),
         "2;2;EA;FIFA;FIFA-1;a,b;\r\n3;1;X;Y;Z-2;\"q\";\r\n", ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, ids and groups from the case before would shift the expected lines.
        SetUp();
        const CsvImportOptions options = OptionsFor(c.bytes);
        // Planned before the import, so that both start from the same list and have to agree on
        // the number of records.
        const CsvOutcome planned = PlanCsvImport(list.State(), options);
        const CsvOutcome outcome = list.ImportCsv(options);
        EXPECT_EQ(NewLines(), c.lines);
        EXPECT_EQ(NewGroupEntries(ReadBytes(dir.File("list.ini"))), c.newGroups);
        EXPECT_EQ(outcome.ChangedCells, c.changedCells);
        EXPECT_EQ(planned.Records, outcome.Records);
        EXPECT_EQ(outcome.FirstId, 2);
        // The two groups of kList plus those the import reports as new, so the list in memory has
        // to match the outcome.
        EXPECT_EQ(list.Settings().GroupNames.size(), 2 + outcome.NewGroups.size());
    }
}

// The same input under different choices, with the counts that the plan and the import both have
// to report.
struct CheckCase {
    const char* name;
    std::string bytes;
    bool replace;
    bool takeSame;
    std::string lines;
    // withoutKey, sameKeys and unstorable count rows left out, while changed counts cells altered
    // in rows that came in.
    size_t records, withoutKey, sameKeys, unstorable, changed;
    // Row numbers start at 1 below the captions and count records, not lines: a quoted line break
    // in row 1 does not move the rows after it.
    std::vector<LeftOutRow> leftOut;
};

// Our export with its captions in English, as a user of the English program
// may hand it in: each column lands where the German captions put it.
TEST_F(CsvImportTest, EnglishCaptionsOfOurExport)
{
    // The second remark looks like a key itself. It has to stay a remark, because the captions
    // already name the key column.
    const std::vector<KeyHolder> records = {{5, {2, "EA", "FIFA", "FIFA-1", "a,b"}},
                                            {6, {1, "X", "Y", "Z-2", "Notiz 12345-67890"}}};
    const std::vector<std::string> groups = {"B\xFCro", "Spiele"};
    // Swaps the caption row in a copy of the export and leaves the records alone.
    auto captioned = [](std::string text, const std::string& german, const std::string& english) {
        const size_t at = text.find(german);
        // Reports a missing caption row without stopping, since a lambda that returns a value
        // cannot use ASSERT. The text then goes back unchanged, because replace would throw on
        // npos.
        EXPECT_NE(at, std::string::npos) << "the export's captions changed";
        return at == std::string::npos ? text : text.replace(at, german.size(), english);
    };
    // The exported ids 5 and 6 are not taken over; the records get the next free ids, 2 and 3.
    const std::string both = "2;2;EA;FIFA;FIFA-1;a,b;\r\n3;1;X;Y;Z-2;Notiz 12345-67890;\r\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string lines;
    } cases[] = {
        {"comma form",
         captioned(CsvExport(records, groups), "Gruppe,Hersteller,Programm,Schl\xC3\xBCssel,Bemerkung",
                   "Group,Manufacturer,Program,Key,Remark"),
         both},
        {"';' form",
         captioned(SemicolonForm(records, groups), "Gruppe;Hersteller;Programm;Schl\xC3\xBCssel;Bemerkung",
                   "Group;Manufacturer;Program;Key;Remark"),
         both},
        {"an id column first, which holds no field",
         "Id;Group;Manufacturer;Program;Key;Remark\r\n5;Spiele;EA;FIFA;FIFA-1;a,b\r\n6;Spiele;X;Y;Z-2;Notiz 12345-67890\r\n",
         "2;2;EA;FIFA;FIFA-1;a,b;\r\n3;2;X;Y;Z-2;Notiz 12345-67890;\r\n"},
        {"columns in another order, captions in capitals",
         "KEY,REMARK,PROGRAM,MANUFACTURER,GROUP\nFIFA-1,\"a,b\",FIFA,EA,Spiele\nZ-2,Notiz 12345-67890,Y,X,\n",
         "2;2;EA;FIFA;FIFA-1;a,b;\r\n3;1;X;Y;Z-2;Notiz 12345-67890;\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const CsvImportOptions options = OptionsFor(c.bytes);
        // If the captions were not recognised, the first row would come in as a record.
        EXPECT_TRUE(options.Format.Captions);
        const CsvOutcome outcome = list.ImportCsv(options);
        EXPECT_EQ(NewLines(), c.lines);
        // Each group name in these files is already in the list, and the row with an empty one
        // falls back to group 1.
        EXPECT_TRUE(outcome.NewGroups.empty());
    }
}

TEST_F(CsvImportTest, ChecksAndReplaceChoices)
{
    // Rows 1 to 3 each hold something the key file cannot store as it is: a line break, a ";", and
    // characters outside Windows-1252. Row 4 has no key. Row 5 repeats the fixture's key in small
    // letters with a blank for the hyphen, and row 6 repeats the key of row 1.
    const std::string file = "Hersteller;Programm;Schl\xC3\xBCssel;Bemerkung\r\n"
                             "A;\"Zwei\r\nZeilen\";KEY-00001;ok\r\n"
                             "B;P;KEY-00002;\"a;b\"\r\n"
                             "C;P;KEY-00003;Preis 5\xE2\x80\xAF\xE2\x82\xAC \xE2\x9C\x93\r\n"
                             "D;P;;ohne Schl\xC3\xBCssel\r\n"
                             "E;P;abcde 12345;schon da\r\n"
                             "F;P;key-00001;doppelt\r\n";
    // The first case replaces three cells; row 3 counts once although two of its characters
    // change. With replacing off, rows 1 to 3 drop out and only row 6 is left to come in. Taking
    // same keys adds rows 5 and 6 to the first three, which makes five records.
    const std::vector<CheckCase> cases = {
        {"replace, leave same keys out", file, true, false,
         "2;1;A;Zwei Zeilen;KEY-00001;ok;\r\n3;1;B;P;KEY-00002;a,b;\r\n4;1;C;P;KEY-00003;Preis 5 \x80 ?;\r\n", 3, 1, 2,
         0, 3, {{4, LeftOut::WithoutKey}, {5, LeftOut::SameKey}, {6, LeftOut::SameKey}}},
        // The row that first held KEY-00001 is left out, so its second comes in.
        {"leave unstorable rows out", file, false, false, "2;1;F;P;KEY-00001;doppelt;\r\n", 1, 1, 1, 3, 0,
         {{1, LeftOut::Unstorable}, {2, LeftOut::Unstorable}, {3, LeftOut::Unstorable}, {4, LeftOut::WithoutKey}, {5, LeftOut::SameKey}}},
        {"take same keys", file, true, true,
         "2;1;A;Zwei Zeilen;KEY-00001;ok;\r\n3;1;B;P;KEY-00002;a,b;\r\n4;1;C;P;KEY-00003;Preis 5 \x80 ?;\r\n"
         "5;1;E;P;ABCDE 12345;schon da;\r\n6;1;F;P;KEY-00001;doppelt;\r\n",
         5, 1, 0, 0, 3, {{4, LeftOut::WithoutKey}}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CsvImportOptions options = OptionsFor(c.bytes);
        options.ReplaceCells = c.replace;
        options.TakeSameKeys = c.takeSame;
        // Has to run before the import: afterwards the file's keys would already be in the list,
        // and rows would count as duplicates of themselves.
        const CsvOutcome planned = PlanCsvImport(list.State(), options);
        const CsvOutcome outcome = list.ImportCsv(options);
        // The plan is what a user is shown beforehand, so it must report the same counts and the
        // same left-out rows as the import.
        for (const CsvOutcome* o : {&planned, &outcome}) {
            EXPECT_EQ(o->Records, c.records);
            EXPECT_EQ(o->WithoutKey, c.withoutKey);
            EXPECT_EQ(o->SameKeys, c.sameKeys);
            EXPECT_EQ(o->Unstorable, c.unstorable);
            EXPECT_EQ(o->ChangedCells, c.changed);
            EXPECT_EQ(o->LeftOutRows, c.leftOut);
        }
        EXPECT_EQ(NewLines(), c.lines);
    }
}

TEST_F(CsvImportTest, FilesThatGiveNothingAreRefusedAndNothingIsWritten)
{
    std::string binary = "\x89PNG\r\n\x1A\n";
    // The length of 10 is given because the piece starts with zero bytes, at which a string built
    // from the bare literal would end.
    for (int i = 0; i < 200; ++i)
        binary += std::string("\0\0\0\rIHDR\x08\x02", 10);
    // Each refusal has its own message. In the last case the key column is known from its caption,
    // but its cells are empty or hold a single blank, which is no key.
    const struct {
        const char* name;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"empty", "", kCsvEmpty},
        {"byte order mark and blank lines only", "\xEF\xBB\xBF\r\n  \r\n", kCsvEmpty},
        {"not text", binary, kCsvNotText},
        {"no column that can be a key", "Name,Stadt\nAnna,Berlin\nBert,Bonn\n", kCsvNoKeys},
        {"key column without keys", "Hersteller;Schl\xFCssel\nA;\nB; \n", kCsvNoKeys},
    };
    // Read once and never restored between cases: every refusal has to leave the files as they
    // were, so each case also depends on those before it.
    const std::string before = ReadBytes(dir.File("keylist.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImportOptions options = OptionsFor(c.bytes);
        try {
            list.ImportCsv(options);
            // Reached only when the import went through without an error.
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            // The message is followed by the file's name in brackets.
            EXPECT_EQ(e.text(), std::string(c.error) + " (" + options.FileName + ")");
        }
        EXPECT_EQ(ReadBytes(dir.File("keylist.txt")), before);
        EXPECT_EQ(ReadBytes(dir.File("list.ini")), kList);
        EXPECT_FALSE(list.HasChange());
    }
}

// Ids follow the file as it is at the write, not as the window last read it.
TEST_F(CsvImportTest, IdsComeFromTheFileAsItIsNow)
{
    // Written straight into the file, past the opened list, which knows only id 1. The imported
    // record must get 42, one above the highest id now in the file, and not 2.
    khio::AppendLines(dir.File("keylist.txt"), "41;1;Anderes;Fenster;OTHER-1;;\r\n");
    list.ImportCsv(OptionsFor("Hersteller,Schl\xC3\xBC" "ssel\nA,NEW-00001\n"));
    EXPECT_EQ(NewLines(), "41;1;Anderes;Fenster;OTHER-1;;\r\n42;1;A;;NEW-00001;;\r\n");
}

TEST_F(CsvImportTest, UndoTakesBackRecordsAndNewGroupsTogether)
{
    const std::string keysBefore = ReadBytes(dir.File("keylist.txt"));
    // "Neu" is unknown and has to be added, while "Spiele" is found. The import therefore changes
    // the list file as well as the key file, and one Undo has to cover both.
    const CsvOutcome outcome = list.ImportCsv(OptionsFor("Gruppe;Schl\xFCssel\nNeu;NEW-00001\nSpiele;NEW-00002\n"));
    ASSERT_EQ(outcome.NewGroups, std::vector<std::string>{"Neu"});
    EXPECT_EQ(list.Settings().GroupNames.size(), 3u);
    // Stops here if there is nothing to undo, so that Undo is not called without a change.
    ASSERT_TRUE(list.CanUndo());
    list.Undo();
    EXPECT_EQ(ReadBytes(dir.File("keylist.txt")), keysBefore);
    EXPECT_EQ(ReadBytes(dir.File("list.ini")), kList);
    // The list in memory has to drop the group too, not just the file.
    EXPECT_EQ(list.Settings().GroupNames.size(), 2u);
}

// A list file edited after the import keeps that edit; the records still go.
TEST_F(CsvImportTest, UndoKeepsAListFileEditedSince)
{
    const std::string keysBefore = ReadBytes(dir.File("keylist.txt"));
    list.ImportCsv(OptionsFor("Gruppe;Schl\xFCssel\nNeu;NEW-00001\n"));
    // Appended after the import, so the file no longer matches what the import wrote. Undo may
    // then not put the old content back, because the added section would be lost.
    std::string edited = ReadBytes(dir.File("list.ini")) + "[Start3]\r\nProgramm=/bin/x\r\n";
    WriteBytes(dir.File("list.ini"), edited);
    list.Undo();
    EXPECT_EQ(ReadBytes(dir.File("keylist.txt")), keysBefore);
    // The new group stays in the list file together with the later edit.
    EXPECT_EQ(ReadBytes(dir.File("list.ini")), edited);
}

// A list file that cannot take the new groups stops the import before the
// key file changes.
TEST_F(CsvImportTest, ListFileThatCannotBeWrittenLeavesTheKeyFileAsItWas)
{
    const std::string keysBefore = ReadBytes(dir.File("keylist.txt"));
    // Prepared before the list file turns read-only. The unknown group "Neu" is what makes the
    // import write to that file.
    const CsvImportOptions options = OptionsFor("Gruppe;Schl\xFCssel\nNeu;NEW-00001\n");
    ::chmod(dir.File("list.ini").c_str(), 0444);
    // Mode bits do not stop root, so under root the body runs in a forked child. What the import
    // does to the list in memory stays in that child, which is why the checks stand inside the
    // body.
    WithPermissionsInForce(dir.Path(), [&] {
        EXPECT_THROW(list.ImportCsv(options), FileError);
        EXPECT_EQ(ReadBytes(dir.File("keylist.txt")), keysBefore);
        EXPECT_EQ(ReadBytes(dir.File("list.ini")), kList);
    });
}

// Every byte the key file can hold goes out through either export form and
// comes back the same, with the same groups in the same order.
TEST(CsvRoundTrip, EveryByteThroughBothExportForms)
{
    std::vector<KeyHolder> records;
    // The third name holds quotation marks and a comma, so the names need quoting as well.
    const std::vector<std::string> groups = {"B\xFCro", "Grafik & Foto", "Spiele \"alt\", neu"};
    // Skips the field separator of the key file and the two line-end bytes, none of which a stored
    // cell can hold. That leaves 253 records, one for each other byte.
    for (int b = 0; b < 256; ++b) {
        if (b == ';' || b == '\r' || b == '\n')
            continue;
        // Built from a count and a character, so that byte 0 makes a string of length one and not
        // an empty one.
        const std::string c(1, static_cast<char>(b));
        // The byte stands at the start of one cell and at the end of others, so blanks and control
        // characters must survive at the edges too. The group is b % 3 + 1, so the first three
        // records use groups 1, 2 and 3, and the import meets the names in their original order.
        records.push_back({b + 1, {b % 3 + 1, "Hersteller " + c, c + "Programm", "KEY-" + std::to_string(b) + c,
                                   "Bemerkung " + c + c}});
    }
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != ';' && b != '\r' && b != '\n')
            all += static_cast<char>(b);
    // One record whose manufacturer and remark hold 252 different bytes in a row, next to an empty
    // program.
    records.push_back({300, {2, all, "", "ALL-1", all}});

    for (const bool semicolon : {false, true}) {
        SCOPED_TRACE(semicolon ? "';' form" : "comma form");
        TempDir dir;
        // Lists no groups, so all three names have to come from the CSV file.
        WriteBytes(dir.File("list.ini"), "[Spalten]\r\nKey=4\r\n1=1\r\n[Optionen]\r\nTitel=Leer\r\n");
        WriteBytes(dir.File("keylist.txt"), kHeader);
        WriteBytes(dir.File("export.csv"), semicolon ? SemicolonForm(records, groups) : CsvExport(records, groups));
        KeyList list;
        list.Open(dir.File("list.ini"));
        CsvImportOptions options;
        options.FileName = dir.File("export.csv");
        options.Format = GuessCsvFormat(options.FileName);
        // Turns both key rules off. With capitals forced, a key ending in a small letter would not
        // come back as it went out.
        options.Rules = KeyRules{false, false};
        const CsvOutcome outcome = list.ImportCsv(options);
        EXPECT_EQ(outcome.ChangedCells, 0u);
        EXPECT_EQ(list.GroupNames(), groups);
        std::string expected = kHeader;
        // The ids of the records have gaps, but the import numbers from 1 because the key file
        // starts with its header alone. The expected lines therefore count by position.
        for (size_t i = 0; i < records.size(); ++i)
            expected += RecordLine(static_cast<int32_t>(i + 1), records[i].Record);
        EXPECT_EQ(ReadBytes(dir.File("keylist.txt")), expected);
    }
}

TEST(CsvReader, SeparatorEncodingAndQuoting)
{
    EXPECT_EQ(DetectSeparator("a;b;c\r\n1;2;3\r\n"), ';');
    EXPECT_EQ(DetectSeparator("a,b,c;d\n1,2,3;4\n"), ',');   // both split evenly: the one giving more fields
    EXPECT_EQ(DetectSeparator("a\tb\n1\t2\n"), '\t');
    // The ";" stands inside quotes and does not count as a separator.
    EXPECT_EQ(DetectSeparator("\"x;y\",b\n\"1;2\",3\n"), ',');
    // FC followed by a letter is not valid UTF-8, so the text is read as Windows-1252.
    EXPECT_EQ(DetectEncoding("M\xFCller"), CsvEncoding::Cp1252);
    EXPECT_EQ(DetectEncoding("M\xC3\xBCller"), CsvEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("M\xC3"), CsvEncoding::Utf8);   // cut off at the end of a head
    EXPECT_EQ(DetectEncoding("\xFE\xFF\0a"), CsvEncoding::Utf16);
    // The length is given because the bytes include zeros. FE FF says high byte first: 00 61 is
    // "a", and the surrogate pair D83D DE00 is one character, four bytes in UTF-8.
    EXPECT_EQ(DecodeCsvBytes(std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), CsvEncoding::Utf16), "a\xF0\x9F\x98\x80");

    std::vector<std::string> f;
    // Ends its rows in different ways. The CR LF inside the quotes belongs to the field, the lone
    // CR after e ends a row, unlike in SplitLines, and the last row has no line end at all.
    CsvCursor rows("a,\"b,\"\"c\"\"\r\nd\",e\rx\n\"open", ',');
    ASSERT_TRUE(rows.Next(f));
    EXPECT_EQ(f, (std::vector<std::string>{"a", "b,\"c\"\r\nd", "e"}));
    ASSERT_TRUE(rows.Next(f));
    EXPECT_EQ(f, std::vector<std::string>{"x"});
    ASSERT_TRUE(rows.Next(f));
    EXPECT_EQ(f, std::vector<std::string>{"\"open"});   // never closed: read as written
    // Asked after the last row was read, which stopped at the end of the text and not at a line
    // end.
    EXPECT_TRUE(rows.LastRowUnended());
    EXPECT_FALSE(rows.Next(f));
}

// The rows as the reader gives them, both as strings and as views into the
// text (quoting undone only where it has to be), for the shapes files take.
TEST(CsvReader, RowsAsStringsAndAsViews)
{
    using Rows = std::vector<std::vector<std::string>>;
    // One row of 40 fields that each need their doubled marks undone: the field for 0 is written
    // "0""q""" and reads 0"q". All of them have to be readable together once the row is returned.
    std::string manyQuoted;
    Rows manyQuotedRows(1);
    for (int i = 0; i < 40; ++i) {
        manyQuoted += (i ? ",\"" : "\"") + std::to_string(i) + "\"\"q\"\"\"";
        manyQuotedRows[0].push_back(std::to_string(i) + "\"q\"");
    }
    // Plain fields of every length up to past two blocks of sixteen bytes.
    std::string longPlain;
    // Lengths 0 to 40 put the field ends at many different offsets within a block, so a mistake at
    // a block edge shows up.
    Rows longPlainRows(1);
    for (size_t n = 0; n <= 40; ++n) {
        longPlain += (n ? "," : "") + std::string(n, 'x');
        longPlainRows[0].push_back(std::string(n, 'x'));
    }
    longPlain += "\r\n" + std::string(33, 'y') + "\r" + std::string(17, 'z');
    longPlainRows.push_back({std::string(33, 'y')});
    longPlainRows.push_back({std::string(17, 'z')});
    // An empty line is a row with one empty field, and a separator at the end of a line adds an
    // empty field. A line end at the very end of the text starts no further row.
    const struct {
        const char* name;
        std::string text;
        Rows rows;
    } cases[] = {
        {"long plain fields", longPlain, longPlainRows},
        {"plain, every line end, no end at the last", "a,b\r\nc\rd\ne,f", {{"a", "b"}, {"c"}, {"d"}, {"e", "f"}}},
        {"empty line and separator at the end", "a,\n\n,\n", {{"a", ""}, {""}, {"", ""}}},
        {"quoted: separator, line break, doubled marks", "\"x,y\",\"1\r\n2\",\"say \"\"hi\"\"\"\n",
         {{"x,y", "1\r\n2", "say \"hi\""}}},
        {"text after a closing mark is appended", "\"ab\"cd,\"e\"\"f\"g\"h,i\n", {{"abcd", "e\"fg\"h", "i"}}},
        {"a mark inside an unquoted field is kept", "ab\"c,d\"\n", {{"ab\"c", "d\""}}},
        {"empty quoted fields", "\"\",\"\"\n", {{"", ""}}},
        {"an unclosed mark swallows no row", "a,\"b\"\"c\nd,e", {{"a", "\"b\"\"c"}, {"d", "e"}}},
        {"many fields in one row with their quoting undone", manyQuoted, manyQuotedRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rows asStrings;
        std::vector<std::string> fields;
        CsvCursor strings(c.text, ',');
        while (strings.Next(fields))
            asStrings.push_back(fields);
        // The same expectation serves both forms of Next, so strings and views cannot drift apart.
        EXPECT_EQ(asStrings, c.rows);

        Rows asViews;
        std::vector<std::string_view> views;
        CsvCursor viewing(c.text, ',');
        while (viewing.Next(views))
            asViews.emplace_back(views.begin(), views.end());
        EXPECT_EQ(asViews, c.rows);
    }
}

// A quotation mark that closes no field is read as written, its line and
// those after it as plain lines, and its line is noted; a quoted field over
// several lines stays one field.
TEST(CsvReader, UnclosedQuotationMarksSwallowNoRows)
{
    using Rows = std::vector<std::vector<std::string>>;
    const struct {
        const char* name;
        std::string text;
        Rows rows;
        // Lines of the file counted from 1, not rows. CR LF counts as one end and empty lines
        // count too, so the fourth case gives 5 and 6.
        std::vector<size_t> lines;
    } cases[] = {
        {"never closed", "a;\"b\nc;d\n", {{"a", "\"b"}, {"c", "d"}}, {1}},
        {"closed on a later line with text after it",
         "h;k\r\na;\"Zoll 3,5\r\nc;\"KEY-1\";e\r\n", {{"h", "k"}, {"a", "\"Zoll 3,5"}, {"c", "KEY-1", "e"}}, {2}},
        {"doubled marks, never closed", "x\ny\r\"a\"\"b;c\nd", {{"x"}, {"y"}, {"\"a\"\"b", "c"}, {"d"}}, {3}},
        {"line ends of every kind counted", "1\r\n2\r3\n\n;\"x\n;\"y", {{"1"}, {"2"}, {"3"}, {""}, {"", "\"x"}, {"", "\"y"}},
         {5, 6}},
        {"quoted over two lines", "a;\"b\r\nc\";d\n", {{"a", "b\r\nc", "d"}}, {}},
        {"text after the closing mark on the same line", "\"ab\"cd;x\n", {{"abcd", "x"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows;
        std::vector<std::string_view> views;
        CsvCursor cursor(c.text, ';');
        while (cursor.Next(views))
            rows.emplace_back(views.begin(), views.end());
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cursor.UnclosedQuoteLines(), c.lines);
        EXPECT_EQ(cursor.UnclosedQuotes(), c.lines.size());
    }
}

// The caption row decides the separator where rows do not split evenly, and
// a quotation mark left open costs no record.
TEST_F(CsvImportTest, SeparatorFromCaptionsAndAnUnclosedQuote)
{
    // The Adobe row has three fields where the others have four, and the open mark stands before a
    // text with a comma. Counting fields per row is therefore no sure guide here.
    const CsvImportOptions options = OptionsFor("Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n"
                                                "Microsoft;Office;KEY-00001;gekauft 2019\r\n"
                                                "Adobe;Photoshop;KEY-00002\r\n"
                                                "Corel;Draw;KEY-00003;ok\r\n"
                                                "Avira;Antivirus;KEY-00004;\"Zoll 3,5\r\n"
                                                "EA;FIFA;KEY-00005;ok\r\n");
    EXPECT_EQ(options.Format.Separator, ';');
    const CsvOutcome outcome = list.ImportCsv(options);
    EXPECT_EQ(outcome.UnclosedQuoteLines, std::vector<size_t>{5});
    // The row after the open mark must not be swallowed; its key has to arrive.
    EXPECT_EQ(outcome.WithoutKey, 0u);
    EXPECT_EQ(NewLines(), "2;1;Microsoft;Office;KEY-00001;gekauft 2019;\r\n3;1;Adobe;Photoshop;KEY-00002;;\r\n"
                          "4;1;Corel;Draw;KEY-00003;ok;\r\n5;1;Avira;Antivirus;KEY-00004;\"Zoll 3,5;\r\n"
                          "6;1;EA;FIFA;KEY-00005;ok;\r\n");
}

// The preview's cells as the key file will hold them: what the import
// replaces, the key after the rules, a group name trimmed with its ";" kept.
TEST_F(CsvImportTest, PreviewCellsAsStored)
{
    const CsvImportOptions options = OptionsFor("Gruppe;Schl\xFCssel;Bemerkung\r\n"
                                                "\" Spiele;alt \";geheim-123;\"a;b\r\nc\"\r\n");
    const CsvPreview preview = ReadCsvPreview(options.FileName, options.Format, 5);
    // Has to stop the test on failure, since row 0 is read next.
    ASSERT_EQ(preview.Rows.size(), 1u);
    const auto& row = preview.Rows[0];
    const CsvColumns& columns = options.Format.Columns;
    // The columns are group, key and remark. Capitals apply to the key alone, so the remark stays
    // in small letters although the rule is on. The same ";" stays in the group name and becomes
    // "," in the remark.
    const struct {
        int column;
        bool upperCase;
        std::string stored;
    } cases[] = {
        {0, false, "Spiele;alt"},
        {1, false, "geheim-123"},
        {1, true, "GEHEIM-123"},
        {2, true, "a,b c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        KeyRules rules;
        rules.UpperCase = c.upperCase;
        EXPECT_EQ(StoredCellText(preview, row[c.column], c.column, columns, rules), c.stored);
    }
    EXPECT_EQ(row[2].Text, "a;b\r\nc");   // as the file has it, for the tip
}

TEST(CsvColumns, SeparatorOfTheCaptionRow)
{
    // No value means that the captions do not settle it. With "Key;Name,Notes" either separator
    // yields one known caption, Key or Notes, which is a tie. A single known caption gives nothing
    // either, since there is no separator to find.
    const struct {
        const char* name;
        std::string text;
        bool utf8;
        std::optional<char> separator;
    } cases[] = {
        {"';' though a row lacks a field", "Hersteller;Programm;Schl\xFCssel\nA;B;K-1\nC;K-2\n", false, ';'},
        {"a blank line first", "\r\n\r\nProgramm,Key,Notiz;alt\n", true, ','},
        {"a UTF-8 caption known once read as such", "Wert\tSchl\xC3\xBCssel\n1\t2\n", true, '\t'},
        {"no known caption", "a;b,c\n1;2,3\n", true, std::nullopt},
        {"one cell only", "Schl\xFCssel\nK-1\n", false, std::nullopt},
        {"as many known captions either way", "Key;Name,Notes\n", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeparatorOfCaptions(c.text, c.utf8), c.separator);
    }
}

// Without captions the product key is taken over the product id beside it,
// which stays out of the other fields and is named as the rival.
TEST_F(CsvImportTest, KeyFinderExportWithoutCaptions)
{
    const CsvImportOptions options = OptionsFor(
        "Windows 10 Pro,00330-80000-00000-AA456,W269N-WFGWX-YVC9B-4J6C9-T83GX,C:\\Windows,,19045,BUERO-PC\r\n"
        "Office 2019,00414-20000-00000-AA123,NMMKJ-6RK4F-KMJVX-8D9MJ-6MWKP,C:\\Office,,16,BUERO-PC\r\n");
    EXPECT_FALSE(options.Format.Captions);
    // Column 0 becomes the manufacturer, column 2 the key, and columns 3 to 6 together the remark;
    // there is no group and no program. Column 1 is missing from all of them and is reported only
    // as the rival.
    EXPECT_EQ(options.Format.Columns, (CsvColumns{kNoColumn, 0, kNoColumn, 2, {3, 4, 5, 6}}));
    EXPECT_EQ(options.Format.RivalKeyColumn, 1);
    list.ImportCsv(options);
    // Column 4 is empty in both rows and leaves no double comma in the joined remark.
    EXPECT_EQ(NewLines(), "2;1;Windows 10 Pro;;W269N-WFGWX-YVC9B-4J6C9-T83GX;C:\\Windows, 19045, BUERO-PC;\r\n"
                          "3;1;Office 2019;;NMMKJ-6RK4F-KMJVX-8D9MJ-6MWKP;C:\\Office, 16, BUERO-PC;\r\n");
}

TEST(CsvColumns, KeyColumnFromTheCells)
{
    using Rows = std::vector<std::vector<std::string>>;
    // The guess names the chosen column first, then the rival. In the first case the product key
    // in column 1 wins and the id in column 0 is the rival. In the fourth, column 1 holds a key in
    // one row of four, too few to be named.
    const struct {
        const char* name;
        Rows rows;
        KeyColumnGuess guess;
    } cases[] = {
        {"product key beats the product id before it",
         {{"00330-80000-00000-AA456", "W269N-WFGWX-YVC9B-4J6C9-T83GX"}, {"00414-20000-00000-AA123", "NMMKJ-6RK4F-KMJVX-8D9MJ-6MWKP"}},
         {1, 0}},
        {"a key with letters beats numbers", {{"19045", "abc-12345"}, {"22631", "xyz-99999"}}, {1, 0}},
        {"ids alone are still keys", {{"x", "00330-80000-00000-AA456"}}, {1, kNoColumn}},
        {"a column with keys in few rows is no rival",
         {{"K-00001", "AB1-2345"}, {"K-00002", ""}, {"K-00003", ""}, {"K-00004", ""}}, {0, kNoColumn}},
        {"no key anywhere", {{"Anna", "Berlin"}}, {kNoColumn, kNoColumn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyColumnGuess guess = GuessKeyColumn(c.rows);
        EXPECT_EQ(guess.Column, c.guess.Column);
        EXPECT_EQ(guess.Rival, c.guess.Rival);
    }
}

// A cell the key file holds as it is comes back as itself, not a copy.
TEST(CsvCells, KeyFileTextTakesPlainCellsAsTheyAre)
{
    // A letter that has its own Windows-1252 byte is converted without counting as replaced: C3 BC
    // becomes FC. Omega has none and becomes "?", while the barred L turns into a plain L, and
    // both count. In the long cells the special byte stands at offset 18 or 20, behind the first
    // sixteen bytes.
    const struct {
        const char* name;
        std::string cell;
        bool utf8;
        bool keepSemicolon;
        std::string text;
        bool replaced;
    } cases[] = {
        {"ASCII", "Office 2019", true, false, "Office 2019", false},
        {"Windows-1252 letters and the bytes 0x80 to 0x9F", "M\xFCller \x80\x81\x9F", false, false,
         "M\xFCller \x80\x81\x9F", false},
        {"UTF-8 letter", "M\xC3\xBCller", true, false, "M\xFCller", false},
        {"';' replaced", "a;b", false, false, "a,b", true},
        {"';' kept in a group name", "a;b", true, true, "a;b", false},
        {"CR LF is one blank", "a\r\nb\rc", false, false, "a b c", true},
        {"outside Windows-1252", "\xC5\x81\xE2\x84\xA6", true, false, "L?", true},
        {"not UTF-8", "a\xFC", true, false, "a?", true},
        {"long plain cell", std::string(40, 'k'), true, false, std::string(40, 'k'), false},
        {"long cell, ';' in its second block", std::string(20, 'k') + ";" + std::string(15, 'k'), false, false,
         std::string(20, 'k') + "," + std::string(15, 'k'), true},
        {"long cell, line end in its second block", std::string(20, 'k') + "\r" + std::string(15, 'k'), true, false,
         std::string(20, 'k') + " " + std::string(15, 'k'), true},
        {"long cell, a letter beyond ASCII in its second block", std::string(18, 'k') + "\xC3\xBC" + std::string(14, 'k'),
         true, false, std::string(18, 'k') + "\xFC" + std::string(14, 'k'), false},
        {"long Windows-1252 cell with letters beyond ASCII", std::string(20, '\xE4'), false, false,
         std::string(20, '\xE4'), false},
    };
    // Shared by all cases, so what one conversion leaves behind must not show in the next result.
    std::string buffer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result may point into the cell or into the buffer, so it has to be used before the
        // buffer is filled again.
        const KeyFileCell taken = KeyFileText(c.cell, c.utf8, buffer, c.keepSemicolon);
        EXPECT_EQ(taken.Text, c.text);
        EXPECT_EQ(taken.Replaced, c.replaced);
        // The result points at the cell itself exactly when the text needs no change. A converted
        // cell lives elsewhere, even if nothing was replaced.
        EXPECT_EQ(taken.Text.data() == c.cell.data(), c.cell == c.text);
        // Old content shows whether the function overwrites its target, which it must also do for
        // a cell that passes unchanged.
        std::string out = "old";
        EXPECT_EQ(ToKeyFileText(c.cell, c.utf8, out, c.keepSemicolon), c.replaced);
        EXPECT_EQ(out, c.text);
    }
}

// A group name the list holds twice, once in other capitals: the exact name
// wins, otherwise the first one case-blind; a new name is added once.
TEST_F(CsvImportTest, GroupNamesExactFirstThenCaseBlind)
{
    // Replaces the fixture's list file, so it has to be opened again before the import.
    WriteBytes(dir.File("list.ini"), "[Gruppen]\r\n1=spiele\r\n2=Spiele\r\n[Spalten]\r\nKey=4\r\n1=1\r\n");
    list.Open(dir.File("list.ini"));
    // "Spiele" matches group 2 exactly. "SPIELE" matches neither exactly and takes the first one
    // that fits, group 1. "Neu" is added as group 3, and "NEU " with its trailing blank finds that
    // same group once trimmed.
    list.ImportCsv(OptionsFor("Gruppe;Schl\xFCssel\nSpiele;K-00001\nSPIELE;K-00002\nspiele;K-00003\n"
                              "Neu;K-00004\nNEU ;K-00005\n"));
    EXPECT_EQ(NewLines(), "2;2;;;K-00001;;\r\n3;1;;;K-00002;;\r\n4;1;;;K-00003;;\r\n5;3;;;K-00004;;\r\n"
                          "6;3;;;K-00005;;\r\n");
    EXPECT_EQ(list.GroupNames(), (std::vector<std::string>{"spiele", "Spiele", "Neu"}));
}

TEST(CsvColumns, CaptionsOfOtherProgramsMatchLoosely)
{
    // Case and outer blanks do not matter. Two captions name a key: the first, column 1, is taken,
    // and column 3 is not used at all. Columns 0 and 4 go into the remark.
    EXPECT_EQ(ColumnsFromCaptions({"Computer Name", "PRODUCT KEY", "product name", "Schluessel", " Notes "}),
              (CsvColumns{kNoColumn, kNoColumn, 2, 1, {0, 4}}));
    EXPECT_EQ(FieldOfCaption("Lizenz-Schl\xFC" "ssel"), CsvField::Key);
    EXPECT_EQ(FieldOfCaption("Seriennummer"), CsvField::Key);
    // An unknown caption gives no field, so it cannot turn a row of data into a caption row.
    EXPECT_EQ(FieldOfCaption("Stadt"), std::nullopt);
}

} // namespace
