// Reading rules beyond the reference table (whole numbers, text in memory) and
// the written form of a new list file.

#include <gtest/gtest.h>

#include "store/base/Errors.h"
#include "store/listfile/IniFile.h"

namespace {

// Exercises IniFile and IniWriter on text held in memory; only one test names a path, and that one
// does not exist. The integer table feeds a single parameterized test that builds a one-section
// text for each row and reads it back with a default of -77. The writer tests compare the whole of
// Text(), so the order of sections and keys, their spelling and the CR LF line ends all count. The
// refusal table offers each bad entry to a fresh writer and compares the text before and after.
struct IntCase {
    const char* value;   // nullptr: the key is missing
    // The reader is given -77 as default, so a row expecting -77 says that its value must not
    // count as a number.
    int32_t expected;
};

class IniReadInteger : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniReadInteger, ReadsWholeNumbersElseDefault)
{
    const IntCase& c = GetParam();
    std::string text = "[S]\r\n";
    // nullptr leaves the section without the key, while "" writes the line "K=". Both must end at
    // the default.
    if (c.value)
        text += std::string("K=") + c.value + "\r\n";
    const IniFile ini = IniFile::Parse(text);
    // The text has "S" and "K", the call asks for "s" and "k", so each row also depends on names
    // matching without regard to case.
    EXPECT_EQ(ini.ReadInteger("s", "k", -77), c.expected) << "value " << (c.value ? c.value : "(missing)");
}

// "$" and "0x" both mark hexadecimal: "$1F" is 1*16+15 = 31, and a sign goes before the mark, so
// "-$10" is -16. Blanks around the value and one pair of quotes are dropped first. A value counts
// whole or not at all: "12a" gives the default, not 12. 2147483647 is the largest int32_t; one
// more gives the default instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(Values, IniReadInteger,
    ::testing::Values(IntCase{"150", 150}, IntCase{" 42 ", 42}, IntCase{"-3", -3}, IntCase{"+5", 5},
                      IntCase{"$1F", 31}, IntCase{"0x10", 16}, IntCase{"0X1a", 26}, IntCase{"-$10", -16},
                      IntCase{"\"7\"", 7}, IntCase{"12a", -77}, IntCase{"", -77}, IntCase{"abc", -77},
                      IntCase{"1 2", -77}, IntCase{"2147483647", 2147483647}, IntCase{"2147483648", -77},
                      IntCase{"$", -77}, IntCase{nullptr, -77}));

TEST(IniParse, MissingKeyDiffersFromEmptyValue)
{
    // A line without '=' still makes its key present, with an empty value, so the default must not
    // step in for "novalue".
    const IniFile ini = IniFile::Parse("[Optionen]\nTitel=\nnovalue\n");
    EXPECT_EQ(ini.ReadString("Optionen", "Titel", "DEF"), "");
    EXPECT_EQ(ini.ReadString("Optionen", "novalue", "DEF"), "");
    EXPECT_EQ(ini.ReadString("Optionen", "Fehlt", "DEF"), "DEF");
    // Value() returns an optional, which tells a missing key or section from an empty value
    // without needing a default.
    EXPECT_FALSE(ini.Value("Optionen", "Fehlt").has_value());
    EXPECT_FALSE(ini.Value("Andere", "Titel").has_value());
}

TEST(IniParse, LastLineWithoutLineBreakAndUmlautsPassUnchanged)
{
    // The umlauts are single bytes above 0x7F and must come back unconverted. The second entry
    // ends with the text itself, without a line end.
    const IniFile ini = IniFile::Parse("[Gruppen]\r\n1=B\xFCro\r\n2=\xC4\xD6\xDC\xDF");
    EXPECT_EQ(ini.ReadString("Gruppen", "1", "*"), "B\xFCro");
    EXPECT_EQ(ini.ReadString("Gruppen", "2", "*"), "\xC4\xD6\xDC\xDF");
}

TEST(IniParse, MissingFileReadsEmpty)
{
    // Loading a path that does not exist must not throw; it gives a list in which each read falls
    // back to its default.
    const IniFile ini = IniFile::Load("/nonexistent-folder-kh/none.ini");
    EXPECT_EQ(ini.ReadString("Gruppen", "1", "*"), "*");
    EXPECT_EQ(ini.ReadInteger("Spalten", "Key", 1), 1);
}

TEST(IniWriter, NewListExampleIsByteExact)
{
    IniWriter w;
    w.Write("Gruppen", "1", "B\xFCro");
    w.Write("Gruppen", "2", "Spiele");
    w.Write("Spalten", "Key", "4");
    w.Write("Spalten", "1", "1");
    w.Write("Spalten", "2", "150");
    w.Write("Spalten", "3", "150");
    w.Write("Spalten", "4", "200");
    w.Write("Optionen", "Doppelklick", "1");
    w.Write("Optionen", "Titel", "Lizenzen");
    // An empty value still gets its line, "1=".
    w.Write("Datei", "1", "");
    EXPECT_EQ(w.Text(),
              "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n[Spalten]\r\nKey=4\r\n1=1\r\n2=150\r\n3=150\r\n4=200\r\n"
              "[Optionen]\r\nDoppelklick=1\r\nTitel=Lizenzen\r\n[Datei]\r\n1=\r\n");
}

TEST(IniWriter, ReturnsToAnEarlierSectionAndOverwritesAKey)
{
    IniWriter w;
    w.Write("A", "x", "1");
    w.Write("B", "y", "2");
    // "a" finds the section begun as "A", so z lands there, ahead of [B]. "X" then finds x and
    // replaces the value in place. Header and key keep the spelling of their first write.
    w.Write("a", "z", "3");
    w.Write("A", "X", "4");
    EXPECT_EQ(w.Text(), "[A]\r\nx=4\r\nz=3\r\n[B]\r\ny=2\r\n");
    const IniFile ini = IniFile::Parse(w.Text());
    EXPECT_EQ(ini.ReadString("a", "x", ""), "4");
    EXPECT_EQ(ini.ReadString("b", "Y", ""), "2");
}

TEST(IniWriter, ValuesThatLookLikeSyntaxStayValues)
{
    IniWriter w;
    // The key and its '=' come first on the line, so a bracket at the start of a value cannot open
    // a section.
    w.Write("Gruppen", "1", "[Alt]");
    w.Write("Gruppen", "2", "a=b");
    w.Write("Optionen", "Titel", "[Gruppen]");
    EXPECT_EQ(w.Text(), "[Gruppen]\r\n1=[Alt]\r\n2=a=b\r\n[Optionen]\r\nTitel=[Gruppen]\r\n");
}

struct BadEntry {
    const char* what;
    std::string section, key, value;
    // The expected text repeats the refused name as it was offered, line breaks included.
    std::string message;
};

// Each of these, written as it stands, would end a line early and make the rest
// a section or an entry of its own.
const BadEntry kBadEntries[] = {
    {"CR LF in a value", "Optionen", "Titel", "x\r\n[Start1]\r\nProgramm=/bin/false",
     "Der Wert f\xFCr Titel in [Optionen] darf keinen Zeilenumbruch enthalten"},
    {"LF alone in a value", "Gruppen", "1", "a\nb", "Der Wert f\xFCr 1 in [Gruppen] darf keinen Zeilenumbruch enthalten"},
    {"CR alone in a value", "Gruppen", "2", "a\rb", "Der Wert f\xFCr 2 in [Gruppen] darf keinen Zeilenumbruch enthalten"},
    {"value that is only a line end", "Gruppen", "3", "\r\n",
     "Der Wert f\xFCr 3 in [Gruppen] darf keinen Zeilenumbruch enthalten"},
    {"bracket in a section", "Start1]\r\nProgramm=x\r\n[A", "k", "v",
     "Der Name 'Start1]\r\nProgramm=x\r\n[A' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten"},
    {"bracket alone in a section", "A]B", "k", "v",
     "Der Name 'A]B' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten"},
    {"equals sign in a section", "A=B", "k", "v",
     "Der Name 'A=B' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten"},
    {"LF in a section", "A\nB", "k", "v",
     "Der Name 'A\nB' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten"},
    {"equals sign in a key", "Start1", "Programm=/bin/false", "",
     "Der Name 'Programm=/bin/false' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten"},
    {"bracket in a key", "A", "k]", "v", "Der Name 'k]' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten"},
    {"CR in a key", "A", "k\r", "v", "Der Name 'k\r' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten"},
    {"LF in a key", "A", "\nk", "v", "Der Name '\nk' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten"},
};

TEST(IniWriter, RefusesTextsThatWouldMakeLinesOfTheirOwn)
{
    for (const BadEntry& bad : kBadEntries) {
        IniWriter w;
        // Two sections exist before the bad entry comes, so the table covers refusals both in a
        // section already there ("A", "Gruppen") and in one that would be new ("Optionen",
        // "Start1").
        w.Write("A", "k", "alt");
        w.Write("Gruppen", "1", "B\xFCro");
        const std::string before = w.Text();
        try {
            w.Write(bad.section, bad.key, bad.value);
            ADD_FAILURE() << "no error for " << bad.what;
        } catch (const ListTextError& e) {
            EXPECT_EQ(e.text(), bad.message) << bad.what;
        }
        // The check has to come before any change: a refused entry for [Optionen] must not leave
        // an empty [Optionen] header behind.
        EXPECT_EQ(w.Text(), before) << bad.what;
        // The writer goes on as if the refused entry had never been offered.
        w.Write("A", "k", "neu");
        EXPECT_EQ(w.Text(), "[A]\r\nk=neu\r\n[Gruppen]\r\n1=B\xFCro\r\n") << bad.what;
    }
}

} // namespace
