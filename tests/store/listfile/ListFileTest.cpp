// Reading and writing list files.

#include <gtest/gtest.h>

#include "tests/store/TestFiles.h"
#include "store/base/Errors.h"
#include "store/listfile/ListSettings.h"

using namespace testfiles;

namespace {

// Covers reading a list file into ListSettings and writing a new one from NewListSettings. The
// reading tests put literal text into a temporary file and compare the fields, defaults included.
// The writing tests start from Example(), change a part of it and compare the resulting bytes.
// Where a write must fail, the old content has to survive, and several tests also list the folder
// to see that no other file is left in it.
class ListFile : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so dir has to be declared before it; members are initialized in the order of
    // their declaration.
    std::string ini = dir.File("liste.ini");
};

TEST_F(ListFile, ReadsEveryEntry)
{
    // Key=4 stands for RecordColumn::Key and Doppelklick=2 for Edit. The width -20 is kept with
    // its sign.
    WriteBytes(ini, "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n[Spalten]\r\nKey=4\r\n1=1\r\n2=150\r\n3=-20\r\n"
                    "[Optionen]\r\nDoppelklick=2\r\nTitel=Lizenzen\r\n[Datei]\r\n1=/abs/keys.txt\r\n");
    const ListSettings s = ReadListSettings(ini);
    EXPECT_EQ(s.Title, "Lizenzen");
    EXPECT_EQ(s.GroupNames, (std::vector<std::string>{"B\xFCro", "Spiele"}));
    EXPECT_EQ(s.KeyColumn, RecordColumn::Key);
    EXPECT_EQ(s.ColumnWidths, (std::vector<int32_t>{1, 150, -20}));
    EXPECT_EQ(s.DoubleClick, DoubleClickAction::Edit);
    EXPECT_EQ(s.KeyFileName, "/abs/keys.txt");
}

TEST_F(ListFile, MissingFileGivesDefaults)
{
    // Nothing has been written to the path. The title falls back to the file name without its
    // folder, and the key file to keylist.txt beside the list.
    const ListSettings s = ReadListSettings(ini);
    EXPECT_EQ(s.Title, "liste.ini");
    EXPECT_TRUE(s.GroupNames.empty());
    EXPECT_EQ(s.KeyColumn, RecordColumn::Id);
    EXPECT_TRUE(s.ColumnWidths.empty());
    EXPECT_EQ(s.DoubleClick, DoubleClickAction::OutputWindow);
    EXPECT_EQ(s.KeyFileName, dir.File("keylist.txt"));
}

TEST_F(ListFile, GroupListEnds)
{
    struct Case {
        const char* groups;
        std::vector<std::string> names;
    };
    // Names are read from 1 upwards until a number is missing or the name is "*". {"1=A", "2=B",
    // "4=D"} therefore gives A and B, and a list starting at 2 gives nothing. An empty name is a
    // name and does not end the list. Quotes are stripped before the comparison, so "\"*\"" ends
    // it too, while "**" is an ordinary name.
    const Case cases[] = {
        {"1=A\r\n2=B\r\n4=D\r\n", {"A", "B"}},
        {"1=A\r\n2=*\r\n3=C\r\n", {"A"}},
        {"1=A\r\n2=\r\n3=C\r\n", {"A", "", "C"}},
        {"1=  A  \r\n2=\"*\"\r\n", {"A"}},
        {"2=B\r\n", {}},
        {"1=**\r\n", {"**"}},
    };
    for (const Case& c : cases) {
        WriteBytes(ini, std::string("[gruppen]\r\n") + c.groups);
        // Both ways of reading the groups must agree on where the list ends.
        EXPECT_EQ(ReadGroupNames(ini), c.names) << c.groups;
        EXPECT_EQ(ReadListSettings(ini).GroupNames, c.names) << c.groups;
    }
}

TEST_F(ListFile, WidthListEndsAtFirstZeroOrBadEntry)
{
    // "x" is not a number and ends the widths at 3, so the valid 4=100 is not reached. key=abc
    // falls back to the Id column. The bare LF line ends and the other spelling of the names make
    // no difference.
    WriteBytes(ini, "[SPALTEN]\nkey=abc\n1=1\n2=150\n3=x\n4=100\n");
    const ListSettings s = ReadListSettings(ini);
    EXPECT_EQ(s.ColumnWidths, (std::vector<int32_t>{1, 150}));
    EXPECT_EQ(s.KeyColumn, RecordColumn::Id);
    WriteBytes(ini, "[Spalten]\n1=1\n2=0\n3=100\n");
    // A width of 0 ends the list as well, and 3=100 behind it is left out.
    EXPECT_EQ(ReadListSettings(ini).ColumnWidths, (std::vector<int32_t>{1}));
}

TEST_F(ListFile, TitleEmptyVersusMissing)
{
    WriteBytes(ini, "[Optionen]\r\nTitel=\r\nDoppelklick=3\r\n");
    // An entry that is there but empty gives an empty title; the file name steps in only when the
    // entry is missing.
    EXPECT_EQ(ReadListSettings(ini).Title, "");
    EXPECT_EQ(ReadListSettings(ini).DoubleClick, DoubleClickOfNumber(3));
    WriteBytes(ini, "[Optionen]\r\nDoppelklick=x\r\n");
    EXPECT_EQ(ReadListSettings(ini).Title, "liste.ini");
    // "x" is no number, so the default action applies, whereas the 3 above was taken over as a
    // number.
    EXPECT_EQ(ReadListSettings(ini).DoubleClick, DoubleClickAction::OutputWindow);
}

TEST_F(ListFile, KeyFilePathRules)
{
    struct Case {
        std::string datei;
        std::string expected;
    };
    // No entry, an empty one and one of blanks all lead to keylist.txt in the list's folder. An
    // absolute path is taken as it stands.
    const Case cases[] = {
        {"", dir.File("keylist.txt")},
        {"[Datei]\r\n1=   \r\n", dir.File("keylist.txt")},
        {"[Datei]\r\n1=\r\n", dir.File("keylist.txt")},
        {"[Datei]\r\n1=/srv/k.txt\r\n", "/srv/k.txt"},
        // A relative path belongs to the list's folder, not to the current folder.
        {"[Datei]\r\n1=daten/k.txt\r\n", dir.File("daten/k.txt")},
        {"[Datei]\r\n1=k\xFC.txt\r\n", dir.File("k\xFC.txt")},
    };
    for (const Case& c : cases) {
        WriteBytes(ini, c.datei);
        EXPECT_EQ(ReadListSettings(ini).KeyFileName, c.expected) << c.datei;
    }
}

TEST(ListFilePath, WithoutFolder)
{
    // A bare name has no folder: the key file is plain "keylist.txt" and the title the name.
    const ListSettings s = ReadListSettings("kh-no-such-list.ini");
    EXPECT_EQ(s.KeyFileName, "keylist.txt");
    EXPECT_EQ(s.Title, "kh-no-such-list.ini");
}

TEST_F(ListFile, StartCommands)
{
    // Backslashes are ordinary characters in a value, and the '=' inside "/key=%s" belongs to it,
    // since the line is split at its first '='.
    WriteBytes(ini, "[Start1]\r\nProgramm=C:\\setup.exe\r\nParameter=/key=%s\r\n[start0]\r\nprogramm=p0\r\n");
    StartCommand c1 = ReadStartCommand(ini, 1);
    EXPECT_EQ(c1.Program, "C:\\setup.exe");
    EXPECT_EQ(c1.Parameter, "/key=%s");
    StartCommand c0 = ReadStartCommand(ini, 0);
    // [start0] has no Parameter line; the missing part reads as empty.
    EXPECT_EQ(c0.Program, "p0");
    EXPECT_EQ(c0.Parameter, "");
    // A number without a section gives an empty command, not an error.
    StartCommand c2 = ReadStartCommand(ini, 2);
    EXPECT_EQ(c2.Program, "");
    EXPECT_EQ(c2.Parameter, "");
}

NewListSettings Example()
{
    NewListSettings n;
    n.Settings.GroupNames = {"B\xFCro", "Spiele"};
    // Widths are texts here and become numbers only on writing. The writer puts a first width of 1
    // in front, so three texts end up as entries 2 to 4.
    n.WidthTexts = {"150", "150", "200"};
    n.Settings.DoubleClick = DoubleClickAction::OutputWindow;
    n.Settings.Title = "Lizenzen";
    return n;
}

// Key=4, the width 1=1 and the empty [Datei] entry come from the writer; Example() sets none of
// them.
const char* kExampleText = "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n[Spalten]\r\nKey=4\r\n1=1\r\n2=150\r\n3=150\r\n"
                           "4=200\r\n[Optionen]\r\nDoppelklick=1\r\nTitel=Lizenzen\r\n[Datei]\r\n1=\r\n";

TEST_F(ListFile, WritesTheExampleExactlyAndReplacesOldContent)
{
    // The old file holds a start command and a group 3 that Example() lacks. Both must be gone,
    // since this writer replaces the whole file and does not merge.
    WriteBytes(ini, "[Start1]\r\nProgramm=x.exe\r\n[Gruppen]\r\n1=Alt\r\n3=Alt3\r\n");
    WriteListSettings(ini, Example());
    EXPECT_EQ(ReadBytes(ini), kExampleText);
    EXPECT_EQ(ReadStartCommand(ini, 1).Program, "");
    const ListSettings s = ReadListSettings(ini);
    EXPECT_EQ(s.ColumnWidths, (std::vector<int32_t>{1, 150, 150, 200}));
    EXPECT_EQ(s.KeyColumn, RecordColumn::Key);
    // The empty entry in [Datei] reads back as the default path beside the list.
    EXPECT_EQ(s.KeyFileName, dir.File("keylist.txt"));
    // Only the list itself may remain in the folder after the write.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"liste.ini"});
}

TEST_F(ListFile, NoGroupsNoGroupSection)
{
    NewListSettings n = Example();
    n.Settings.GroupNames.clear();
    // The texts are converted and written as plain decimals: " 80" becomes 80 and "$10" becomes
    // 16.
    n.WidthTexts = {" 80", "$10"};
    n.Settings.DoubleClick = DoubleClickAction::Edit;
    // The blanks go into the file as given, with no quotes put round them.
    n.Settings.Title = "  T  ";
    WriteListSettings(ini, n);
    EXPECT_EQ(ReadBytes(ini), "[Spalten]\r\nKey=4\r\n1=1\r\n2=80\r\n3=16\r\n[Optionen]\r\nDoppelklick=2\r\n"
                              "Titel=  T  \r\n[Datei]\r\n1=\r\n");
    EXPECT_TRUE(ReadGroupNames(ini).empty());
    EXPECT_EQ(ReadListSettings(ini).DoubleClick, DoubleClickAction::Edit);
}

TEST_F(ListFile, BadWidthWritesNothing)
{
    const std::string before = "[Gruppen]\r\n1=Vorher\r\n";
    // A blank after the number is refused, though " 80" with one before it passes in the test
    // above. 99999999999 does not fit into an int32_t.
    for (const char* bad : {"12a", "", " 1 ", "99999999999"}) {
        WriteBytes(ini, before);
        NewListSettings n = Example();
        // The bad text stands between two good ones, so all widths must be converted before the
        // file is touched.
        n.WidthTexts = {"150", bad, "200"};
        try {
            WriteListSettings(ini, n);
            ADD_FAILURE() << "no error for width '" << bad << "'";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' ist kein g\xFCltiger Integerwert");
        }
        EXPECT_EQ(ReadBytes(ini), before) << "width '" << bad << "'";
    }
    // Second half: with no old file there, a refused width must not create one.
    std::remove(ini.c_str());
    NewListSettings n = Example();
    n.WidthTexts = {"x"};
    EXPECT_THROW(WriteListSettings(ini, n), ConvertError);
    EXPECT_FALSE(Exists(ini));
}

TEST_F(ListFile, LineBreakInATextWritesNothing)
{
    const std::string before = "[Gruppen]\r\n1=Vorher\r\n";
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas capture nothing.
        void (*spoil)(NewListSettings&);
        const char* message;
    };
    const Case cases[] = {
        {"title adding a start command",
         [](NewListSettings& n) { n.Settings.Title = "x\r\n[Start1]\r\nProgramm=/bin/false"; },
         "Der Wert f\xFCr Titel in [Optionen] darf keinen Zeilenumbruch enthalten"},
        {"title with LF", [](NewListSettings& n) { n.Settings.Title = "Lizenzen\n"; },
         "Der Wert f\xFCr Titel in [Optionen] darf keinen Zeilenumbruch enthalten"},
        {"last group name with CR", [](NewListSettings& n) { n.Settings.GroupNames.back() = "Spiele\r[Start2]"; },
         "Der Wert f\xFCr 2 in [Gruppen] darf keinen Zeilenumbruch enthalten"},
    };
    for (const Case& c : cases) {
        NewListSettings n = Example();
        c.spoil(n);
        try {
            // The check on its own and the write further down must refuse the same settings with
            // the same message.
            CheckListSettings(n);
            ADD_FAILURE() << "check let through " << c.what;
        } catch (const ListTextError& e) {
            EXPECT_EQ(e.text(), c.message) << c.what;
        }
        WriteBytes(ini, before);
        try {
            WriteListSettings(ini, n);
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const ListTextError& e) {
            EXPECT_EQ(e.text(), c.message) << c.what;
        }
        EXPECT_EQ(ReadBytes(ini), before) << c.what;
        // The first row's title carries a whole [Start1] section; no such command may be readable
        // afterwards.
        EXPECT_EQ(ReadStartCommand(ini, 1).Program, "") << c.what;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"liste.ini"}) << c.what;
    }
    // The unspoilt example passes, so the refusals above come from the spoilt texts.
    EXPECT_NO_THROW(CheckListSettings(Example()));
}

TEST_F(ListFile, MissingFolderRaisesWriteError)
{
    // The folder "fehlt" is not created by the test, and the writer must report that instead of
    // making it.
    const std::string path = dir.File("fehlt/liste.ini");
    try {
        WriteListSettings(path, Example());
        ADD_FAILURE() << "no error";
    } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "In " + path + " kann nicht geschrieben werden");
    }
}

TEST_F(ListFile, ProtectedFolderKeepsOldContentAndLeavesNoTempFile)
{
    WriteBytes(ini, "[Gruppen]\r\n1=Vorher\r\n");
    WithPermissionsInForce(dir.Path(), [&] {
        // Without the write bit on the folder no file can be created or renamed in it, although
        // liste.ini keeps its own mode.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
        EXPECT_THROW(WriteListSettings(ini, Example()), WriteError);
        ::chmod(dir.Path().c_str(), 0755);
        EXPECT_EQ(ReadBytes(ini), "[Gruppen]\r\n1=Vorher\r\n");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"liste.ini"});
    });
}

TEST_F(ListFile, FailedWriteKeepsOldContentAndLeavesNoTempFile)
{
    WriteBytes(ini, "[Gruppen]\r\n1=Vorher\r\n");
    {
        // The example text is 129 bytes long, so writing breaks off partway, while the old content
        // has only 21. The inner block ends the limit before the file is compared.
        FileSizeLimit limit(40); // the new file is longer than this
        EXPECT_THROW(WriteListSettings(ini, Example()), WriteError);
    }
    EXPECT_EQ(ReadBytes(ini), "[Gruppen]\r\n1=Vorher\r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"liste.ini"});
}

TEST_F(ListFile, WriteProtectedFileStays)
{
    WriteBytes(ini, "[Gruppen]\r\n1=Vorher\r\n");
    WithPermissionsInForce(dir.Path(), [&] {
        // Here the folder stays writable and only the file is protected. Renaming a new file over
        // it would succeed, so the writer has to respect the file's own mode.
        ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
        EXPECT_THROW(WriteListSettings(ini, Example()), WriteError);
        EXPECT_EQ(ReadBytes(ini), "[Gruppen]\r\n1=Vorher\r\n");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"liste.ini"});
    });
}

} // namespace
