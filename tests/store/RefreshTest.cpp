// The open list follows its files: nothing is read when they are as this list
// left them, only the new lines when the key file only grew, and all of it
// when anything else happened.

#include <algorithm>
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "store/keyfile/KeyFile.h"
#include "store/KeyList.h"

using namespace testfiles;

namespace {

using Kind = KeyList::RefreshResult::Kind;

const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
const std::string kList = "[Gruppen]\r\n1=Eins\r\n2=Zwei\r\n3=Leer\r\n[Optionen]\r\nTitel=Alt\r\n[Datei]\r\n1=keylist.txt\r\n";

std::string Line(int id, int group, const std::string& key = "K")
{
    return std::to_string(id) + ";" + std::to_string(group) + ";Hersteller " + std::to_string(id) + ";Programm;" +
        key + ";;\r\n";
}

// Enough records that the bytes a refresh compares do not reach back to the first ones.
std::string Records(int count)
{
    std::string out;
    for (int id = 1; id <= count; ++id)
        out += Line(id, 1 + id % 2);
    return out;
}

void AppendBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// What a text editor or a sync engine does: a new file renamed over the old one.
void ReplaceByRename(const std::string& path, const std::string& bytes)
{
    WriteBytes(path + ".new", bytes);
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
}

class Refresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(dir.File("list.ini"), kList);
        WriteBytes(Keys(), kHeader + Records(200));
        list.Open(dir.File("list.ini"));
    }
    std::string Keys() const { return dir.File("keylist.txt"); }
    // Every shown row, the header included: the cells as the grid asks for them.
    static std::vector<std::string> Rows(const KeyList& l)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < l.Table().RowCount(); ++row) {
            std::string cells;
            for (int col = 0; col < 6; ++col)
                cells += std::string(l.Table().Cell(row, ColumnAt(col))) + "|";
            rows.push_back(cells + std::to_string(l.Table().RowGroup(row)));
        }
        return rows;
    }
    // The rows a window that opens the list now shows for `filter`.
    std::vector<std::string> Fresh(int filter) const
    {
        KeyList fresh;
        fresh.Open(dir.File("list.ini"));
        fresh.Load(filter);
        return Rows(fresh);
    }

    TempDir dir;
    KeyList list;
};

TEST_F(Refresh, NothingIsReadWhenNothingChanged)
{
    list.Load(1);
    const uint64_t version = list.Table().Version();
    const KeyList::RefreshResult r = list.Refresh();
    EXPECT_EQ(r.KeyFile, Kind::Unchanged);
    EXPECT_FALSE(r.ListFileChanged);
    EXPECT_EQ(list.Table().Version(), version);
}

// Another window appends: the rows of the current group among the new lines
// join the table after the rows that were there, which stay as they were.
TEST_F(Refresh, RecordsAppendedElsewhereJoinAsNewRowsOnly)
{
    struct Case {
        int filter;
        std::vector<std::string> newIds;
    };
    const Case cases[] = {{0, {"201", "202", "203"}}, {1, {"202"}}, {2, {"201", "203"}}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("filter " + std::to_string(c.filter));
        WriteBytes(Keys(), kHeader + Records(200));
        list.Load(c.filter);
        const std::vector<std::string> before = Rows(list);
        const size_t shown = c.filter == 3 ? 1 : before.size();   // an empty group shows one empty row
        KeyList other;
        other.Open(dir.File("list.ini"));
        other.Append(KeyRecord{2, "Neu", "P", "A", ""});
        other.Append(KeyRecord{1, "Neu", "P", "B", ""});
        AppendBytes(Keys(), Line(203, 2));

        const KeyList::RefreshResult r = list.Refresh();
        EXPECT_EQ(r.KeyFile, Kind::Appended);
        EXPECT_EQ(r.FirstNewRow, shown);
        std::vector<std::string> ids;
        for (int row = static_cast<int>(r.FirstNewRow); row < list.Table().RowCount(); ++row)
            if (!list.Table().Cell(row, RecordColumn::Id).empty())
                ids.emplace_back(list.Table().Cell(row, RecordColumn::Id));
        EXPECT_EQ(ids, c.newIds);
        const std::vector<std::string> after = Rows(list);
        EXPECT_EQ(after, Fresh(c.filter));
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + shown, after.begin()));
        // The ids read with the tail count for the next append.
        list.Append(KeyRecord{1, "Eigen", "P", "C", ""});
        EXPECT_NE(ReadBytes(Keys()).find("204;1;Eigen;P;C;;\r\n"), std::string::npos);
    }
}

// Anything but new lines after an unchanged file reads the whole file again.
TEST_F(Refresh, AnyOtherChangeReloads)
{
    const std::string all = kHeader + Records(200);
    std::string longerFirst = all;
    longerFirst.replace(longerFirst.find("Hersteller 1;"), 13, "Hersteller eins;");
    std::string shorterLast = all;
    shorterLast.resize(shorterLast.size() - Line(200, 1).size());
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a record near the start edited in place, one appended", [&] { WriteBytes(Keys(), longerFirst + Line(201, 1)); }},
        {"the same bytes and one more line renamed over it", [&] { ReplaceByRename(Keys(), all + Line(201, 1)); }},
        {"the last record deleted in place", [&] { WriteBytes(Keys(), shorterLast); }},
        {"the last record changed, one appended",
         [&] { WriteBytes(Keys(), shorterLast + Line(200, 1, "X") + Line(201, 1)); }},
        {"the key file removed", [&] { std::remove(Keys().c_str()); }},
        {"a rewrite by another window", [&] {
             KeyList other;
             other.Open(dir.File("list.ini"));
             other.Load(0);
             other.Delete({7});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Keys(), all);
        list.Load(0);
        c.change();
        EXPECT_EQ(list.Refresh().KeyFile, Kind::Reloaded);
        EXPECT_EQ(Rows(list), Fresh(0));
    }
}

// A view that shows the rows must drop them before a reload changes them, and
// only then: a tail read leaves every row it had where it was.
TEST_F(Refresh, TheCallerHearsOfAReloadBeforeTheRowsChange)
{
    list.Load(1);
    std::vector<std::string> shown = Rows(list);
    int told = 0;
    const std::function<void()> beforeReload = [&] {
        ++told;
        EXPECT_EQ(Rows(list), shown);
    };
    EXPECT_EQ(list.Refresh(beforeReload).KeyFile, Kind::Unchanged);
    AppendBytes(Keys(), Line(201, 1) + Line(202, 2));
    EXPECT_EQ(list.Refresh(beforeReload).KeyFile, Kind::Appended);
    EXPECT_EQ(told, 0);
    const std::vector<std::string> grown = Rows(list);
    ASSERT_EQ(grown.size(), shown.size() + 1);   // 202 is of the other group
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), grown.begin()));
    shown = grown;
    ReplaceByRename(Keys(), kHeader + Records(50));
    EXPECT_EQ(list.Refresh(beforeReload).KeyFile, Kind::Reloaded);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Rows(list), Fresh(1));
}

// A line another writer has only begun is shown as it stands; once it is
// complete the rows are read again, so no half line stays.
TEST_F(Refresh, ALineWrittenInTwoStepsEndsUpWhole)
{
    list.Load(0);
    AppendBytes(Keys(), "201;1;Halb");
    EXPECT_EQ(list.Refresh().KeyFile, Kind::Appended);
    EXPECT_EQ(Rows(list), Fresh(0));
    AppendBytes(Keys(), ";P;K;;\r\n" + Line(202, 1));
    EXPECT_EQ(list.Refresh().KeyFile, Kind::Reloaded);
    EXPECT_EQ(Rows(list), Fresh(0));
}

// This window's own changes were read as they were written: following the
// file afterwards reads nothing (the window reloads its rows itself).
TEST_F(Refresh, OwnChangesReadNothingAgain)
{
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"append", [&] { list.Append(KeyRecord{1, "M", "P", "K", ""}); }},
        {"edit", [&] { list.Replace(2, KeyRecord{2, "A", "B", "C", ""}); }},
        {"delete", [&] { list.Delete({1, 4}); }},
        {"move", [&] { list.Move({1, 2}, 0); }},
        {"sort", [&] { list.Sort([] { return true; }); }},
        {"two appends and an edit", [&] {
             list.Append(KeyRecord{1, "M", "P", "K", ""});
             list.Append(KeyRecord{1, "M", "P", "L", ""});
             list.Replace(201, KeyRecord{1, "M", "P", "N", ""});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        WriteBytes(Keys(), kHeader + Records(200));
        list.Load(0);
        change();
        EXPECT_EQ(list.Refresh().KeyFile, Kind::Unchanged);
    }
}

// When another writer came first, an own change does not hide it.
TEST_F(Refresh, AnOwnChangeAfterAnotherWritersStillShowsTheirs)
{
    for (bool ownAppend : {true, false}) {
        SCOPED_TRACE(ownAppend ? "own append" : "own edit");
        WriteBytes(Keys(), kHeader + Records(200));
        list.Load(0);
        AppendBytes(Keys(), Line(201, 1, "FREMD"));
        if (ownAppend)
            list.Append(KeyRecord{1, "M", "P", "K", ""});
        else
            list.Replace(3, KeyRecord{1, "M", "P", "K", ""});
        EXPECT_NE(list.Refresh().KeyFile, Kind::Unchanged);
        EXPECT_EQ(Rows(list), Fresh(0));
    }
}

// Records that came with a tail were read: the window can change them.
TEST_F(Refresh, RecordsReadWithTheTailCanBeChanged)
{
    list.Load(0);
    AppendBytes(Keys(), Line(201, 1));
    ASSERT_EQ(list.Refresh().KeyFile, Kind::Appended);
    list.Replace(201, KeyRecord{2, "M", "P", "K", ""});
    EXPECT_EQ(list.Record(201)->Group, 2);
}

TEST_F(Refresh, AChangedListFileIsReadAgainButNotTheWindowsOwnWrites)
{
    list.Load(1);
    WriteBytes(dir.File("list.ini"), "[Gruppen]\r\n1=Eins\r\n2=Zwei\r\n3=Leer\r\n4=Neu\r\n"
                                     "[Optionen]\r\nTitel=Neuer Titel\r\n[Datei]\r\n1=keylist.txt\r\n");
    KeyList::RefreshResult r = list.Refresh();
    EXPECT_TRUE(r.ListFileChanged);
    EXPECT_EQ(r.KeyFile, Kind::Unchanged);
    EXPECT_EQ(list.Settings().Title, "Neuer Titel");
    EXPECT_EQ(list.Settings().GroupNames.size(), 4u);
    EXPECT_FALSE(list.Refresh().ListFileChanged);

    ListSettings settings = list.EditableSettings();
    settings.Title = "Eigener Titel";
    list.SaveSettings(settings);
    list.SaveColumnWidths({30, 40, 50});
    r = list.Refresh();
    EXPECT_FALSE(r.ListFileChanged);
    EXPECT_EQ(list.Settings().Title, "Eigener Titel");
}

// A list file that now names another key file shows that file's records.
TEST_F(Refresh, AnotherKeyFileNamedInTheListFileIsLoaded)
{
    list.Load(0);
    WriteBytes(dir.File("other.txt"), kHeader + Line(1, 1, "ANDERS"));
    WriteBytes(dir.File("list.ini"), "[Gruppen]\r\n1=Eins\r\n[Datei]\r\n1=other.txt\r\n");
    const KeyList::RefreshResult r = list.Refresh();
    EXPECT_TRUE(r.ListFileChanged);
    EXPECT_EQ(r.KeyFile, Kind::Reloaded);
    EXPECT_EQ(list.Table().Cell(1, RecordColumn::Key), "ANDERS");
}

} // namespace
