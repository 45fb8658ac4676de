// Changing entries of a list file in place, keeping everything else.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "tests/store/TestFiles.h"
#include "store/base/Errors.h"
#include "store/listfile/IniEdit.h"
#include "store/listfile/IniFile.h"
#include "store/listfile/ListFileEdit.h"

using namespace testfiles;

namespace {

// Checks that edits to an existing list file touch only the entries they are meant for. The first
// tests run IniEdit on text in memory; the ListEdit tests work on a real file in a temporary
// folder. These mostly follow one path: write known bytes, read them into ListSettings, change
// some fields, write the settings back and compare the file. Refused or failed writes must leave
// the old bytes in place.
TEST(IniEdit, ChangesOnlyWhatItIsAskedTo)
{
    struct Case {
        const char* name;
        std::string before;
        std::function<void(IniEdit&)> edit;
        std::string after;
    };
    // An entry that is found has its whole line rewritten in the caller's spelling, so " TITEL =
    // alt " becomes "Titel=neu", while the header [optionen] stays as it was. Lines not concerned
    // keep their own line ends, such as the bare LF in [B]. Removing the last entry of a section
    // removes its header as well.
    const Case cases[] = {
        {"in place, other spelling of the names", "[optionen]\r\n TITEL = alt \r\nX=1\r\n",
         [](IniEdit& e) { e.Set("Optionen", "Titel", "neu"); }, "[optionen]\r\nTitel=neu\r\nX=1\r\n"},
        {"new entry after the last, before the blank line", "[A]\r\nx=1\r\n\r\n[B]\ny=2\n",
         [](IniEdit& e) { e.Set("A", "z", "3"); }, "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\ny=2\n"},
        {"new section at the end of a file without last line end", "; note\r\n[A]\r\nx=1",
         [](IniEdit& e) { e.Set("B", "k", "v"); }, "; note\r\n[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"only the first section of a name", "[A]\r\nx=1\r\n[A]\r\nx=2\r\n",
         [](IniEdit& e) { e.Set("A", "x", "9"); }, "[A]\r\nx=9\r\n[A]\r\nx=2\r\n"},
        {"remove keeps a section with entries", "[A]\r\nx=1\r\ny=2\r\n",
         [](IniEdit& e) { e.Remove("A", "X"); }, "[A]\r\ny=2\r\n"},
        {"remove takes an emptied section along", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
         [](IniEdit& e) { e.Remove("A", "x"); }, "[B]\r\ny=2\r\n"},
        {"blanks at the ends and enclosing quotes are kept by quoting", "",
         [](IniEdit& e) {
             // Reading strips outer blanks and one pair of enclosing quotes. Without an extra
             // pair, " x " would come back as "x" and "\"q\"" as a bare q.
             e.Set("A", "a", " x ");
             e.Set("A", "b", "\"q\"");
         },
         "[A]\r\na=\" x \"\r\nb=\"\"q\"\"\r\n"},
    };
    for (const Case& c : cases) {
        // Each row gets its own editor, so no edit carries over to the next.
        IniEdit edit(c.before);
        c.edit(edit);
        EXPECT_EQ(edit.Text(), c.after) << c.name;
    }
    // What the quoting wrote reads back as it was given.
    const IniFile read = IniFile::Parse(cases[6].after);
    // The text comes from cases[6], the quoting row; a row inserted before it would shift that
    // index.
    EXPECT_EQ(read.ReadString("A", "a", ""), " x ");
    EXPECT_EQ(read.ReadString("A", "b", ""), "\"q\"");
}

TEST(IniEdit, RefusesTextThatWouldMakeLinesOfItsOwn)
{
    IniEdit edit("[A]\r\nx=1\r\n");
    // The three calls cover a line break in a value, ']' in a section and '=' in a key. The one
    // comparison after them shows that none changed the text.
    EXPECT_THROW(edit.Set("A", "x", "a\r\nb=c"), ListTextError);
    EXPECT_THROW(edit.Set("A]", "x", "1"), ListTextError);
    EXPECT_THROW(edit.Set("A", "k=v", "1"), ListTextError);
    EXPECT_EQ(edit.Text(), "[A]\r\nx=1\r\n");
}

class ListEdit : public ::testing::Test {
protected:
    TempDir dir;
    std::string path;
    // Only the path is set here. The file does not exist until a test writes it.
    void SetUp() override { path = dir.File("liste.ini"); }
};

// The tests lean on several details of this text: a comment and a section [Eigenes] that
// ListSettings has no field for, three groups, only two widths, and start commands 1 and 3 with
// nothing for 0 and 2.
const std::string kList = "; von Hand\r\n"
                          "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n3=Alt\r\n"
                          "[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n"
                          "[Eigenes]\r\nwas=auch immer\r\n"
                          "[Optionen]\r\nDoppelklick=1\r\nTitel=Meine\r\n"
                          "[Start1]\r\nProgramm=/usr/bin/office\r\nParameter=-k %s\r\n"
                          "[Start3]\r\nProgramm=/opt/alt\r\nParameter=\r\n"
                          "[Datei]\r\n1=keylist.txt\r\n";

TEST_F(ListEdit, ReadsWhatTheDialogShows)
{
    WriteBytes(path, kList);
    const ListSettings s = ReadListSettings(path);
    EXPECT_EQ(s.Title, "Meine");
    EXPECT_EQ(s.DoubleClick, DoubleClickAction::OutputWindow);
    EXPECT_EQ(s.GroupNames, (std::vector<std::string>{"B\xFC" "ro", "Spiele", "Alt"}));
    // The index is the number in the section name, so reaching [Start3] takes four slots. Slot 0
    // has no section and reads as an empty command.
    ASSERT_EQ(s.StartCommands.size(), 4u);
    EXPECT_EQ(s.StartCommands[1].Parameter, "-k %s");
    EXPECT_EQ(s.StartCommands[0].Program, "");
}

TEST_F(ListEdit, UnchangedSettingsLeaveTheFileByteForByte)
{
    // Options the reader must carry through to the writer as the file has them:
    // a double-click number without a name and a typing separator other than Tab.
    const std::pair<std::string, std::string> options[] = {
        {"Doppelklick=1", "Doppelklick=1"},
        {"Doppelklick=1", "Doppelklick=7"},
        {"Doppelklick=1", "Doppelklick=-1"},
        {"Doppelklick=1", "Doppelklick=2\r\nTrenner=Bindestrich"},
        {"Doppelklick=1", "Doppelklick=0\r\nTrenner=Nichts"},
    };
    // Each pair starts from a fresh copy of kList. A replacement may bring a second line with it;
    // the CR LF already behind the old entry then ends that line.
    for (const auto& [from, to] : options) {
        std::string list = kList;
        list.replace(list.find(from), from.size(), to);
        WriteBytes(path, list);
        // Nothing is changed between reading and writing, so any difference in the bytes is
        // something the round trip lost or respelt.
        WriteListFileSettings(path, ReadListSettings(path));
        EXPECT_EQ(ReadBytes(path), list) << to;
    }
}

TEST_F(ListEdit, TypingSeparatorIsWrittenOnlyWhenItChanges)
{
    struct Case {
        const char* entry;          // the file's Trenner line, or empty for none
        TypingSeparator chosen;
        const char* expectedEntry;  // the line afterwards
    };
    // The writer goes by the meaning of the entry, not its spelling: "tab" already means Tab and
    // stays in lower case. With no entry, Tab is the default and adds no line. Going back from
    // Bindestrich to Tab writes "Trenner=Tab" and does not remove the entry.
    const Case cases[] = {
        {"", TypingSeparator::Tab, ""},
        {"", TypingSeparator::Nothing, "Trenner=Nichts\r\n"},
        {"Trenner=tab\r\n", TypingSeparator::Tab, "Trenner=tab\r\n"}, // as the user spelt it
        {"Trenner=Nichts\r\n", TypingSeparator::Dash, "Trenner=Bindestrich\r\n"},
        {"Trenner=Bindestrich\r\n", TypingSeparator::Tab, "Trenner=Tab\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string before = "[Optionen]\r\nTitel=T\r\n" + std::string(c.entry) + "[Eigenes]\r\nx=1\r\n";
        WriteBytes(path, before);
        ListSettings s = ReadListSettings(path);
        s.BlockSeparator = c.chosen;
        WriteListFileSettings(path, s);
        const std::string after = ReadBytes(path);
        // Reads the file again through ReadTypingOptions, so the written word must also be one
        // that the reader knows.
        EXPECT_EQ(ReadTypingOptions(path).Separator, c.chosen);
        // Looks for the entry directly behind Titel and leaves open what else follows in the
        // section.
        EXPECT_NE(after.find("[Optionen]\r\nTitel=T\r\n" + std::string(c.expectedEntry)), std::string::npos) << after;
        EXPECT_NE(after.find("[Eigenes]\r\nx=1\r\n"), std::string::npos);
    }
}

TEST_F(ListEdit, RenameAddRemoveAndStartCommandsKeepTheRest)
{
    WriteBytes(path, kList);
    ListSettings s = ReadListSettings(path);
    s.Title = "Neu";
    s.DoubleClick = DoubleClickAction::Edit;
    // Position gives the key: index 0 is entry 1. With two names left, entry 3 has to go from the
    // file.
    s.GroupNames = {"Arbeit", "Spiele"};   // group 3 removed, 1 renamed
    // Cutting four slots to three drops index 3, which must remove [Start3] altogether.
    s.StartCommands.resize(3);
    // No [Start0] existed, so the section is added at the end of the file, behind [Datei].
    s.StartCommands[0] = StartCommand{"/bin/ohne", "%s"};
    WriteListFileSettings(path, s);
    EXPECT_EQ(ReadBytes(path), "; von Hand\r\n"
                               "[Gruppen]\r\n1=Arbeit\r\n2=Spiele\r\n"
                               "[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n"
                               "[Eigenes]\r\nwas=auch immer\r\n"
                               "[Optionen]\r\nDoppelklick=2\r\nTitel=Neu\r\n"
                               "[Start1]\r\nProgramm=/usr/bin/office\r\nParameter=-k %s\r\n"
                               "[Datei]\r\n1=keylist.txt\r\n"
                               "[Start0]\r\nProgramm=/bin/ohne\r\nParameter=%s\r\n");
    // s still holds the values just written and is not read again. The third name becomes entry 3,
    // directly after 2; a gap would end the list when it is read.
    s.GroupNames.push_back("Dritte");
    s.StartCommands.push_back(StartCommand{});
    WriteListFileSettings(path, s);
    EXPECT_EQ(ReadGroupNames(path), (std::vector<std::string>{"Arbeit", "Spiele", "Dritte"}));
}

TEST_F(ListEdit, TextWithALineBreakWritesNothing)
{
    WriteBytes(path, kList);
    ListSettings s = ReadListSettings(path);
    // Group 2 is spoilt while group 1 is valid. The comparison of bytes shows that no part of the
    // settings reached the file before the refusal.
    s.GroupNames[1] = "a\nb";
    EXPECT_THROW(WriteListFileSettings(path, s), ListTextError);
    EXPECT_EQ(ReadBytes(path), kList);
}

TEST_F(ListEdit, ColumnWidthsGoIntoSpalten)
{
    WriteBytes(path, kList);
    // kList has only the widths 30 and 100, so two entries are overwritten and a third is added.
    // Key=4 stands in the same section and must survive, which the check of KeyColumn shows.
    WriteColumnWidths(path, {1, 150, 90});
    const ListSettings read = ReadListSettings(path);
    EXPECT_EQ(read.ColumnWidths, (std::vector<int32_t>{1, 150, 90}));
    EXPECT_EQ(read.KeyColumn, RecordColumn::Key);
    EXPECT_NE(ReadBytes(path).find("[Eigenes]\r\nwas=auch immer\r\n"), std::string::npos);
}

TEST_F(ListEdit, UnwritableListFileRaisesWriteErrorAndStays)
{
    // Both writers of a write-protected list file say the designed sentence
    // naming it, and leave it byte for byte, although its folder would let a
    // rename replace it.
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"column widths", [&] { WriteColumnWidths(path, {5}); }},
        {"list settings", [&] {
             // Reading still works at mode 0444. The new title gives the write something to
             // change.
             ListSettings s = ReadListSettings(path);
             s.Title = "Neu";
             WriteListFileSettings(path, s);
         }},
    };
    // The content has to be in place before the write bit is taken away.
    WriteBytes(path, kList);
    WithPermissionsInForce(dir.Path(), [&] {
        ::chmod(path.c_str(), 0444);
        for (const auto& [what, write] : writers) {
            try {
                write();
                ADD_FAILURE() << what << ": no error";
            } catch (const WriteError& e) {
                EXPECT_EQ(std::string(e.what()), "In " + path + " kann nicht geschrieben werden") << what;
            } catch (const std::exception& e) {
                // Catching other exceptions here reports them under the writer's name and lets the
                // loop go on to the next one.
                ADD_FAILURE() << what << ": another error: " << e.what();
            }
            EXPECT_EQ(ReadBytes(path), kList) << what;
        }
    });
}

TEST_F(ListEdit, GroupHasRecords)
{
    ListState state;
    state.KeyFileName = dir.File("keylist.txt");
    // The key file does not exist yet, which counts as having no records and is no error.
    EXPECT_FALSE(GroupHasRecords(state, 1));
    // The group is the second field, so these records belong to groups 2 and 0. Group 0 is asked
    // for like any other number.
    WriteBytes(state.KeyFileName, "id;Gruppe\r\n1;2;a\r\n2;0;b\r\n");
    EXPECT_TRUE(GroupHasRecords(state, 2));
    EXPECT_TRUE(GroupHasRecords(state, 0));
    EXPECT_FALSE(GroupHasRecords(state, 1));
    // The only line has 3 in the group field and would match if the first line were not skipped.
    WriteBytes(state.KeyFileName, "1;3;header\r\n");
    EXPECT_FALSE(GroupHasRecords(state, 3)) << "the header is no record";
}

} // namespace
