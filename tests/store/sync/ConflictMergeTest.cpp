// Merging a sync engine's conflict copy: records by kind (only in the copy,
// same id other content, only in the list), one rewrite with backup after
// which the copy is gone, undo that brings list and copy back, list file
// copies merged by group name, and errors that leave everything as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include "tests/store/TestFiles.h"
#include "store/sync/ConflictMerge.h"
#include "store/base/Errors.h"
#include "store/KeyList.h"
#include "store/listfile/ListFileCheck.h"

using namespace testfiles;

namespace {

const std::string kHeader = "id;Gruppe;Firma;Software;Code;Notiz\r\n";
const std::string kList = "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n[Optionen]\r\nTitel=Meine\r\n";
const char* kCopyName = "keylist.sync-conflict-20261217-144030-IEEEPWP.txt";

class ConflictMergeTest : public ::testing::Test {
protected:
    // The list with `keys` as its key file and `copyKeys` as a Syncthing copy beside it.
    void Prepare(const std::string& keys, const std::string& copyKeys)
    {
        WriteBytes(dir.File("list.ini"), kList);
        WriteBytes(dir.File("keylist.txt"), keys);
        WriteBytes(dir.File(kCopyName), copyKeys);
        list.Open(dir.File("list.ini"));
        list.Load(0);
    }
    ConflictCopy OnlyCopy() const
    {
        const auto copies = list.ConflictCopies();
        EXPECT_EQ(copies.size(), 1u);
        return copies.empty() ? ConflictCopy{} : copies.front();
    }
    std::string Keys() const { return ReadBytes(dir.File("keylist.txt")); }

    TempDir dir;
    KeyList list;
};

} // namespace

TEST_F(ConflictMergeTest, PlanShowsEachKind)
{
    Prepare(kHeader + "1;1;A;a;K1;;\r\n2;1;B;b;K2;;\r\n3;2;C;c;K3;;\r\n",
            kHeader + "1;1;A;a;K1;;\r\n2;1;B;b;K2-edited;;\r\n4;2;D;d;K4;;\r\n9;2;C;c;K3;;\r\n");
    const MergePlan plan = list.PlanMerge(OnlyCopy());
    ASSERT_EQ(plan.OnlyInCopy.size(), 1u);
    EXPECT_EQ(plan.OnlyInCopy[0].Id, 4);
    EXPECT_EQ(plan.OnlyInCopy[0].Record.Key, "K4");
    ASSERT_EQ(plan.Differing.size(), 1u);
    EXPECT_EQ(plan.Differing[0].Id, 2);
    EXPECT_EQ(plan.Differing[0].InList.Key, "K2");
    EXPECT_EQ(plan.Differing[0].InCopy.Key, "K2-edited");
    // Record 3 is not in the copy; record 9 of the copy is record 3 under another id.
    EXPECT_EQ(plan.OnlyInList, 1u);
    EXPECT_EQ(plan.Same, 2u);
}

TEST_F(ConflictMergeTest, ChoicesDecideEachRecordAndDefaultsLoseNothing)
{
    const std::string keys = kHeader + "1;1;A;a;K1;;\r\n2;1;B;b;K2;;\r\n3;2;C;c;K3;;\r\n7;2;G;g;K7;;\r\n";
    const std::string copy = kHeader + "1;1;A;a;K1-copy;;\r\n2;1;B;b;K2-copy;;\r\n3;2;C;c;K3-copy;;\r\n"
                                       "5;2;E;e;K5;;\r\n5;2;F;f;K5b;;\r\n";
    struct Case {
        const char* name;
        MergeChoices choices;
        std::string expected;
        struct {
            size_t Taken, NewIds, KeptTwice;
        } counts;
    };
    MergeChoices chosen;
    chosen.Differing = {{1, Take::List}, {2, Take::Copy}};   // 3: default, both
    MergeChoices nothingNew;
    nothingNew.TakeOnlyInCopy = false;
    nothingNew.Differing = {{1, Take::List}, {2, Take::List}, {3, Take::List}};
    const Case cases[] = {
        {"defaults", MergeChoices{},
         kHeader + "1;1;A;a;K1;;\r\n2;1;B;b;K2;;\r\n3;2;C;c;K3;;\r\n7;2;G;g;K7;;\r\n"
                   "8;1;A;a;K1-copy;;\r\n9;1;B;b;K2-copy;;\r\n10;2;C;c;K3-copy;;\r\n5;2;E;e;K5;;\r\n11;2;F;f;K5b;;\r\n",
         {5, 4, 3}},
        {"chosen", chosen,
         kHeader + "1;1;A;a;K1;;\r\n2;1;B;b;K2-copy;;\r\n3;2;C;c;K3;;\r\n7;2;G;g;K7;;\r\n"
                   "8;2;C;c;K3-copy;;\r\n5;2;E;e;K5;;\r\n9;2;F;f;K5b;;\r\n",
         {4, 2, 1}},
        {"list kept", nothingNew, keys, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Prepare(keys, copy);
        const MergeReport report = list.Merge(OnlyCopy(), c.choices);
        EXPECT_EQ(Keys(), c.expected) << c.name;
        EXPECT_EQ(report.Taken, c.counts.Taken) << c.name;
        EXPECT_EQ(report.NewIds, c.counts.NewIds) << c.name;
        EXPECT_EQ(report.KeptTwice, c.counts.KeptTwice) << c.name;
        EXPECT_FALSE(Exists(dir.File(kCopyName))) << c.name;
        if (c.expected != keys) {
            EXPECT_EQ(ReadBytes(dir.File("keylist.tmp")), keys) << c.name;
            EXPECT_GE(list.State().HighestId, 9) << c.name;
        }
    }
}

TEST_F(ConflictMergeTest, NewIdsStayAboveIdsThisWindowHandedOut)
{
    Prepare(kHeader + "1;1;A;a;K1;;\r\n", kHeader + "1;1;B;b;K2;;\r\n");
    // An append taken back leaves its id used.
    list.Append(KeyRecord{1, "X", "x", "KX", ""});
    list.Undo();
    list.Merge(OnlyCopy(), {});
    EXPECT_EQ(Keys(), kHeader + "1;1;A;a;K1;;\r\n3;1;B;b;K2;;\r\n");
}

TEST_F(ConflictMergeTest, UndoPutsBackTheListAndTheCopy)
{
    const std::string keys = kHeader + "1;1;A;a;K1;;\r\n";
    const std::string copy = kHeader + "1;1;B;b;K2;;\r\n";
    Prepare(keys, copy);
    list.Merge(OnlyCopy(), {});
    ASSERT_FALSE(Exists(dir.File(kCopyName)));
    ASSERT_TRUE(list.CanUndo());
    list.Undo();
    EXPECT_EQ(Keys(), keys);
    EXPECT_EQ(ReadBytes(dir.File(kCopyName)), copy);
    EXPECT_FALSE(list.CanUndo());

    // Something new in the copy's place: undo would overwrite it, so it is refused.
    list.Merge(OnlyCopy(), {});
    WriteBytes(dir.File(kCopyName), "someone else's");
    EXPECT_FALSE(list.CanUndo());
    EXPECT_THROW(list.Undo(), AppError);
    EXPECT_EQ(ReadBytes(dir.File(kCopyName)), "someone else's");
    // Id 2 went out with the merge taken back, so it is not handed out again.
    EXPECT_EQ(Keys(), kHeader + "1;1;A;a;K1;;\r\n3;1;B;b;K2;;\r\n");
}

// Only lines that are records (a whole-number id and group, six fields, the
// last one ending in ";" or not) are merged; every other line stays in the
// copy, which then stays too, and merging it again adds nothing twice.
TEST_F(ConflictMergeTest, LinesThatAreNoRecordsStayInTheKeptCopy)
{
    const std::string keys = kHeader + "1;1;A;a;K1;;\r\n2;1;B;b;K2;;\r\n";
    struct Case {
        const char* name;
        std::string copyLines;      // after the caption
        size_t notRecords;
        std::string appended;       // what the merge adds to the key file
    };
    const Case cases[] = {
        {"lines without id beside a record", "kaputte Zeile ohne Nummer\r\nx;y;z\r\n5;1;E;e;K5;;\r\n", 2,
         "5;1;E;e;K5;;\r\n"},
        {"wrong group, too few and too many fields",
         "6;x;F;f;K6;;\r\n7;1;G;g;K7\r\n8;1;H;h;K8;R;mehr\r\n9;1;I;i;K9;R\r\n\r\n", 3, "9;1;I;i;K9;R\r\n"},
        {"one line and a changed record kept twice", "10;1;J\r\n2;1;B;b;K2-dort;;\r\n", 1,
         "3;1;B;b;K2-dort;;\r\n"},
    };
    for (const Case& c : cases) {
        const std::string copyText = kHeader + c.copyLines;
        Prepare(keys, copyText);
        const MergePlan plan = list.PlanMerge(OnlyCopy());
        EXPECT_EQ(plan.NotRecords, c.notRecords) << c.name;
        EXPECT_FALSE(plan.Refused) << c.name;
        const MergeReport report = list.Merge(OnlyCopy(), {});
        EXPECT_EQ(Keys(), keys + c.appended) << c.name;
        EXPECT_EQ(report.NotRecords, c.notRecords) << c.name;
        EXPECT_NE(MergeReportText(OnlyCopy(), report).find(NotRecordsText(c.notRecords)), std::string::npos) << c.name;
        EXPECT_EQ(ReadBytes(dir.File(kCopyName)), copyText) << c.name;

        // The kept copy again: its records are in the list now, under their id or a new one.
        const MergePlan again = list.PlanMerge(OnlyCopy());
        EXPECT_TRUE(again.OnlyInCopy.empty() && again.Differing.empty()) << c.name;
        EXPECT_EQ(list.Merge(OnlyCopy(), {}).Taken, 0u) << c.name;
        EXPECT_EQ(Keys(), keys + c.appended) << c.name;

        // Undo takes the records back and leaves the copy where it stayed.
        list.Merge(OnlyCopy(), {});
        list.Undo();
        EXPECT_EQ(Keys(), keys) << c.name;
        EXPECT_EQ(ReadBytes(dir.File(kCopyName)), copyText) << c.name;
        fs::remove(dir.File(kCopyName));
    }
}

TEST(ConflictReportLine, CountsLinesLeftInTheCopyInGoodGerman)
{
    EXPECT_EQ(NotRecordsText(1), "1 Zeile der Kopie ist kein Eintrag und bleibt in der Kopie");
    EXPECT_EQ(NotRecordsText(3), "3 Zeilen der Kopie sind keine Eintr\xE4ge und bleiben in der Kopie");
}

// A copy without any record is no copy of the key file: it is named and left
// alone, nothing is written. A key file whose records were all deleted is one.
TEST_F(ConflictMergeTest, ACopyWithoutRecordsIsLeftAlone)
{
    const std::string keys = kHeader + "1;1;A;a;K1;;\r\n";
    std::string bytes;
    for (int i = 0; i < 1842; ++i)
        bytes += static_cast<char>((i * 7919 + 13) % 256);
    struct Case {
        const char* name;
        std::string copyText;
        bool refused;
    };
    const Case cases[] = {
        {"random bytes", bytes, true},
        {"another file under that name", "Einkaufsliste\r\nMilch;Brot\r\n", true},
        {"a caption and lines that are no records", kHeader + "kaputt\r\n", true},
        {"an empty file", "", true},
        {"a key file without records", kHeader, false},
    };
    for (const Case& c : cases) {
        Prepare(keys, c.copyText);
        const ConflictCopy copy = OnlyCopy();
        const MergePlan plan = list.PlanMerge(copy);
        EXPECT_EQ(plan.Refused, c.refused) << c.name;
        const auto refusal = MergeRefusal(copy, plan);
        ASSERT_EQ(refusal.has_value(), c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(refusal->text(), "Die Konfliktkopie " + copy.Path + " enth\xE4lt keinen Eintrag und bleibt, wie sie ist.");
            ASSERT_EQ(refusal->paths().size(), 1u);
            EXPECT_EQ(refusal->paths()[0].Path, copy.Path);
            EXPECT_THROW(list.Merge(copy, {}), RefusedCopyError) << c.name;
            EXPECT_EQ(ReadBytes(copy.Path), c.copyText) << c.name;
        } else {
            list.Merge(copy, {});
            EXPECT_FALSE(Exists(copy.Path)) << c.name;
        }
        EXPECT_EQ(Keys(), keys) << c.name;
        fs::remove(copy.Path);
    }

    // A list file copy that is no list file.
    const std::string listCopy = dir.File("list.sync-conflict-20261217-144030-IEEEPWP.ini");
    WriteBytes(listCopy, bytes);
    list.Open(dir.File("list.ini"));
    const auto copies = list.ConflictCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(list.PlanMerge(copies[0]).Refused);
    EXPECT_THROW(list.Merge(copies[0], {}), RefusedCopyError);
    EXPECT_EQ(ReadBytes(dir.File("list.ini")), kList);
    EXPECT_EQ(ReadBytes(listCopy), bytes);
}

// Undo writes the copy back with the mode it had, not the umask's or a private one.
TEST_F(ConflictMergeTest, UndoGivesTheCopyBackItsMode)
{
    for (const mode_t mode : {mode_t(0644), mode_t(0664), mode_t(0600)}) {
        Prepare(kHeader + "1;1;A;a;K1;;\r\n", kHeader + "2;1;B;b;K2;;\r\n");
        ASSERT_EQ(::chmod(dir.File(kCopyName).c_str(), mode), 0);
        list.Merge(OnlyCopy(), {});
        ASSERT_FALSE(Exists(dir.File(kCopyName)));
        const mode_t mask = ::umask(022);
        list.Undo();
        ::umask(mask);
        struct stat st {};
        ASSERT_EQ(::stat(dir.File(kCopyName).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        fs::remove(dir.File(kCopyName));
    }
}

// What counts as a list file for the commands without a window: an empty or
// partial one opens as it does today; binary bytes and text without a section do not.
TEST(ListFileCheck, TellsAListFileFromOtherFiles)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"\r\n  \r\n", true},
        {"; nur ein Kommentar\r\n", true},
        {"[Gruppen]\r\n1=B\xFCro", true},
        {"[Optionen]\r\nTitel=Meine\r\n\x1A", true},
        {"Titel=Meine\r\n", false},
        {"Einkaufsliste\nMilch\n", false},
        {std::string("[Gruppen]\r\n1=A\0B\r\n", sizeof "[Gruppen]\r\n1=A\0B\r\n" - 1), false},
        {"[Gruppen]\r\n1=\x01\x02\r\n", false},
    };
    for (const auto& [text, isList] : cases)
        EXPECT_EQ(IsListFileText(text), isList) << text;

    TempDir dir;
    WriteBytes(dir.File("bytes.ini"), std::string("\x7F" "ELF\x02\x01\x01\0\0", 9));
    fs::create_directory(dir.File("folder.ini"));
    WriteBytes(dir.File("list.ini"), "[Gruppen]\r\n");
    const std::pair<std::string, std::string> refusals[] = {
        {dir.File("folder.ini"), dir.File("folder.ini") + " ist ein Ordner, keine Listendatei."},
        {dir.File("bytes.ini"), dir.File("bytes.ini") + " ist keine Listendatei."},
    };
    for (const auto& [path, text] : refusals) {
        try {
            RequireListFile(path);
            ADD_FAILURE() << path << " passed";
        } catch (const AppError& e) {
            EXPECT_EQ(e.text(), text);
            ASSERT_EQ(e.paths().size(), 1u);
            EXPECT_EQ(e.paths()[0].Path, path);
        }
    }
    EXPECT_NO_THROW(RequireListFile(dir.File("list.ini")));
    EXPECT_THROW(RequireListFile(dir.File("missing.ini")), FileError);
}

TEST_F(ConflictMergeTest, SeveralCopiesOldestFirst)
{
    Prepare(kHeader + "1;1;A;a;K1;;\r\n", kHeader + "2;1;New;n;K3;;\r\n");
    WriteBytes(dir.File("keylist (conflicted copy 2026-12-16 080000).txt"), kHeader + "2;1;Old;o;K2;;\r\n");
    for (const ConflictCopy& copy : list.ConflictCopies())
        list.Merge(copy, {});
    // The older copy's record keeps id 2; the newer one's is then given the next.
    EXPECT_EQ(Keys(), kHeader + "1;1;A;a;K1;;\r\n2;1;Old;o;K2;;\r\n3;1;New;n;K3;;\r\n");
    EXPECT_TRUE(list.ConflictCopies().empty());
}

TEST_F(ConflictMergeTest, AFailedRewriteKeepsListAndCopy)
{
    const std::string keys = kHeader + "1;1;A;a;K1;;\r\n";
    Prepare(keys, kHeader + "2;1;B;b;K2;;\r\n");
    const ConflictCopy copy = OnlyCopy();
    WithPermissionsInForce(dir.Path(), [&] {
        ::chmod(dir.File("keylist.txt").c_str(), 0444);
        EXPECT_THROW(list.Merge(copy, {}), AppError);
        EXPECT_EQ(ReadBytes(dir.File("keylist.txt")), keys);
        EXPECT_TRUE(Exists(copy.Path));
    });
}

TEST_F(ConflictMergeTest, ListFileCopyMergesGroupsByName)
{
    const std::string listText =
        "; kept as it is\r\n[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n"
        "[Optionen]\r\nTitel=Meine\r\nDoppelklick=1\r\n[Start2]\r\nProgramm=/bin/game\r\n[Eigen]\r\nA=1\r\n";
    const std::string copyText =
        "[Gruppen]\r\n1=Spiele\r\n2=Grafik\r\n3=B\xFCro\r\n[Spalten]\r\nKey=4\r\n1=1\r\n2=300\r\n"
        "[Optionen]\r\nTitel=Unsere\r\nDoppelklick=1\r\n[Start2]\r\nProgramm=/bin/gimp\r\n[Start1]\r\nProgramm=/bin/other\r\n"
        "[Neu]\r\nB=2\r\n";
    WriteBytes(dir.File("keylist.txt"), kHeader);
    const std::string copyPath = dir.File("list (conflicted copy 2026-12-17 100000).ini");
    for (const bool takeTitle : {false, true}) {
        WriteBytes(dir.File("list.ini"), listText);
        WriteBytes(copyPath, copyText);
        list.Open(dir.File("list.ini"));
        const auto copies = list.ConflictCopies();
        ASSERT_EQ(copies.size(), 1u);
        ASSERT_TRUE(copies[0].OfListFile);

        const MergePlan plan = list.PlanMerge(copies[0]);
        EXPECT_EQ(plan.GroupsOnlyInCopy, std::vector<std::string>{"Grafik"});
        // The title and the start command of "Spiele" (its group 1, the list's 2); widths are not asked.
        ASSERT_EQ(plan.Settings.size(), 2u);
        EXPECT_EQ(plan.Settings[0].Section, "Optionen");
        EXPECT_EQ(plan.Settings[0].InCopy, "Unsere");
        EXPECT_EQ(plan.Settings[1].Section, "Start2");
        EXPECT_EQ(plan.Settings[1].InCopy, "/bin/other");

        MergeChoices choices;
        if (takeTitle)
            choices.SettingsFromCopy = {{"Optionen", "Titel"}};
        const MergeReport report = list.Merge(copies[0], choices);
        EXPECT_EQ(report.GroupsAdded, 1u);
        EXPECT_EQ(report.KeptFromList.size(), takeTitle ? 1u : 2u);
        EXPECT_EQ(list.Settings().GroupNames, (std::vector<std::string>{"B\xFCro", "Spiele", "Grafik"}));
        EXPECT_EQ(list.Settings().Title, takeTitle ? "Unsere" : "Meine");
        // Grafik's start command moved with it from the copy's group 2 to the list's group 3.
        EXPECT_EQ(list.StartCommandOf(3).Program, "/bin/gimp");
        EXPECT_EQ(list.StartCommandOf(2).Program, "/bin/game");
        EXPECT_EQ(list.Settings().ColumnWidths, (std::vector<int32_t>{1, 100}));
        const std::string merged = ReadBytes(dir.File("list.ini"));
        EXPECT_EQ(merged.rfind("; kept as it is\r\n[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n", 0), 0u) << merged;
        EXPECT_NE(merged.find("[Eigen]\r\nA=1\r\n"), std::string::npos) << merged;
        EXPECT_NE(merged.find("[Neu]\r\nB=2\r\n"), std::string::npos) << merged;
        EXPECT_FALSE(Exists(copyPath));

        list.Undo();
        EXPECT_EQ(ReadBytes(dir.File("list.ini")), listText);
        EXPECT_EQ(ReadBytes(copyPath), copyText);
        EXPECT_EQ(list.Settings().Title, "Meine");
        fs::remove(copyPath);
    }
}

// The previous list file lives in the receipt: no file beside the list is
// written or overwritten (a user's "list.ini.tmp", the key file's ".tmp"
// backup, which a list file "keylist" beside "keylist.txt" shares), and undo
// yields to an edit made since.
TEST_F(ConflictMergeTest, ListFileMergeWritesNothingBesideTheListAndUndoYieldsToAnEdit)
{
    const std::string listText = "[Gruppen]\r\n1=B\xFCro\r\n[Optionen]\r\nTitel=Meine\r\n";
    const std::string copyText = "[Gruppen]\r\n1=Spiele\r\n";
    const std::pair<const char*, const char*> names[] = {
        {"list.ini", "list.sync-conflict-20261217-144030-IEEEPWP.ini"},
        {"keylist", "keylist.sync-conflict-20261217-144030-IEEEPWP"},
    };
    for (const auto& [listName, copyName] : names) {
        TempDir here;
        const std::string listPath = here.File(listName);
        const std::string copyPath = here.File(copyName);
        WriteBytes(listPath, listText);
        WriteBytes(here.File("keylist.txt"), kHeader + "1;1;A;a;K1;;\r\n");
        WriteBytes(here.File("keylist.tmp"), "the key file's backup");
        WriteBytes(here.File("list.ini.tmp"), "the user's own");
        const auto folder = [&] {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(here.Path()))
                found.push_back(entry.path().filename().string());
            std::sort(found.begin(), found.end());
            return found;
        };
        const std::vector<std::string> before = folder();
        WriteBytes(copyPath, copyText);
        KeyList merging;
        merging.Open(listPath);
        const auto copies = merging.ConflictCopies();
        ASSERT_EQ(copies.size(), 1u) << listName;
        merging.Merge(copies[0], {});
        EXPECT_EQ(folder(), before) << listName;
        EXPECT_EQ(ReadBytes(here.File("keylist.tmp")), "the key file's backup") << listName;
        EXPECT_EQ(ReadBytes(here.File("list.ini.tmp")), "the user's own") << listName;
        ASSERT_TRUE(merging.CanUndo()) << listName;

        // An edit since the merge: undo would lose it, so it is refused and nothing moves.
        const std::string edited = ReadBytes(listPath) + "[Eigen]\r\nA=1\r\n";
        WriteBytes(listPath, edited);
        EXPECT_FALSE(merging.CanUndo()) << listName;
        EXPECT_THROW(merging.Undo(), AppError) << listName;
        EXPECT_EQ(ReadBytes(listPath), edited) << listName;
        EXPECT_FALSE(Exists(copyPath)) << listName;
    }
}

// The key file copy's records name groups by the numbers of the machine that
// left it; its list file copy, merged first, says which names those are.
TEST_F(ConflictMergeTest, KeyFileCopyRecordsLandInTheGroupsOfTheirNames)
{
    const std::string base = "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n3=Grafik\r\n";
    const char* keyCopy = "keylist.sync-conflict-20261217-144030-IEEEPWP.txt";
    const char* listCopy = "list.sync-conflict-20261217-144030-IEEEPWP.ini";
    struct Case {
        const char* name;
        std::string list, keys;
        const char* listCopyName;   // nullptr: the key file copy comes alone
        std::string listCopyText, keyCopyText;
        int32_t plannedGroup;       // the group the plan shows for the copy's first record
        std::string mergedKeys;
        std::vector<std::string> mergedGroups;
    };
    const Case cases[] = {
        {"both added a group 4 under other names", base + "4=Audio\r\n", kHeader + "4;4;A;a;KA;;\r\n", listCopy,
         base + "4=Video\r\n", kHeader + "4;4;V;v;KV;;\r\n", 5,
         kHeader + "4;4;A;a;KA;;\r\n5;5;V;v;KV;;\r\n", {"B\xFCro", "Spiele", "Grafik", "Audio", "Video"}},
        {"the copy removed a group, the later ones moved up", base, kHeader + "1;3;G;g;KG;;\r\n", listCopy,
         "[Gruppen]\r\n1=B\xFCro\r\n2=Grafik\r\n", kHeader + "1;2;G;g;KG;;\r\n2;2;H;h;KH;;\r\n", 3,
         kHeader + "1;3;G;g;KG;;\r\n2;3;H;h;KH;;\r\n", {"B\xFCro", "Spiele", "Grafik"}},
        {"a list file copy of another conflict", base + "4=Audio\r\n", kHeader,
         "list.sync-conflict-20261217-150000-IEEEPWP.ini",
         base + "4=Video\r\n", kHeader + "4;4;V;v;KV;;\r\n", 4,
         kHeader + "4;4;V;v;KV;;\r\n", {"B\xFCro", "Spiele", "Grafik", "Audio", "Video"}},
        {"no list file copy", base + "4=Audio\r\n", kHeader, nullptr, "", kHeader + "4;4;V;v;KV;;\r\n", 4,
         kHeader + "4;4;V;v;KV;;\r\n", {"B\xFCro", "Spiele", "Grafik", "Audio"}},
    };
    for (const Case& c : cases) {
        TempDir here;
        WriteBytes(here.File("list.ini"), c.list);
        WriteBytes(here.File("keylist.txt"), c.keys);
        WriteBytes(here.File(keyCopy), c.keyCopyText);
        if (c.listCopyName)
            WriteBytes(here.File(c.listCopyName), c.listCopyText);
        KeyList merging;
        merging.Open(here.File("list.ini"));
        for (const ConflictCopy& copy : merging.ConflictCopies()) {
            if (!copy.OfListFile) {
                const MergePlan plan = merging.PlanMerge(copy);
                const KeyRecord& first = !plan.OnlyInCopy.empty() ? plan.OnlyInCopy[0].Record
                                       : !plan.Differing.empty()  ? plan.Differing[0].InCopy
                                                                  : KeyRecord{};
                EXPECT_EQ(first.Group, c.plannedGroup) << c.name;
            }
            merging.Merge(copy, {});
        }
        EXPECT_EQ(ReadBytes(here.File("keylist.txt")), c.mergedKeys) << c.name;
        EXPECT_EQ(merging.Settings().GroupNames, c.mergedGroups) << c.name;
        EXPECT_TRUE(merging.ConflictCopies().empty()) << c.name;
    }
}

TEST(ConflictReportLine, SaysWhatEachCopyGave)
{
    const ConflictCopy copy{"/x/keylist.sync-conflict-20261217-144030-IEEEPWP.txt", SyncEngine::Syncthing,
                            "20261217-144030", "IEEEPWP"};
    MergeReport report;
    report.Taken = 3;
    report.NewIds = 1;
    report.KeptTwice = 1;
    EXPECT_EQ(MergeReportText(copy, report),
              "3 Eintr\xE4ge \xFC" "bernommen, 1 neue Nummer vergeben, 1 Eintrag doppelt behalten");
    ConflictCopy listCopy = copy;
    listCopy.OfListFile = true;
    MergeReport listReport;
    listReport.GroupsAdded = 2;
    listReport.KeptFromList = {{"Optionen", "Titel", "Meine", "Unsere"}};
    EXPECT_EQ(MergeReportText(listCopy, listReport),
              "2 Gruppen \xFC" "bernommen; von der Liste behalten: [Optionen] Titel");
}
