// What a window finds after a crash, and what it refuses so that nothing is
// lost: a missing key file beside its backup, leftovers of killed changes,
// write-protected files, a list another window is changing.

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/store/TestFiles.h"
#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileLock.h"
#include "store/keyfile/KeyFile.h"

using namespace testfiles;

namespace {

const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
const std::string kRecords = "2;1;b;b;K2;;\r\n1;1;a;a;K1;;\r\n";

class Recovery : public ::testing::Test {
protected:
    TempDir dir;
    ListState state;
    void SetUp() override { state.KeyFileName = dir.File("keylist.txt"); }
};

KeyRecord Rec(const std::string& manufacturer)
{
    KeyRecord r;
    r.Group = 1;
    r.Manufacturer = manufacturer;
    return r;
}

// Sets a file's modification time `seconds` into the past.
void Age(const std::string& path, int seconds)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A key file lost by an earlier version between its two renames: the records
// live on only in the ".tmp" backup, which must be named and never deleted.
TEST_F(Recovery, MissingKeyFileBesideItsBackupIsReportedAndTheBackupKept)
{
    const std::string backup = dir.File("keylist.tmp");
    WriteBytes(backup, kHeader + kRecords);

    const std::string notice = MissingKeyFileNotice(state.KeyFileName);
    EXPECT_NE(notice.find(state.KeyFileName), std::string::npos) << notice;
    EXPECT_NE(notice.find(backup), std::string::npos) << notice;

    for (const auto& change : std::vector<std::function<void()>>{
             [&] { AppendRecord(state, Rec("x")); },
             [&] { ReplaceRecord(state, 1, Rec("x")); },
             [&] { SortKeyFile(state, [] { return true; }); },
         }) {
        try {
            change();
            ADD_FAILURE() << "a change went ahead without its key file";
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), notice);
        }
    }
    RemoveReplaceBackup(state.KeyFileName); // what closing the window does
    EXPECT_EQ(ReadBytes(backup), kHeader + kRecords);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keylist.tmp"});
}

TEST_F(Recovery, NoNoticeWhereNothingIsAmiss)
{
    EXPECT_EQ(MissingKeyFileNotice(state.KeyFileName), ""); // neither file
    WriteBytes(state.KeyFileName, kHeader);
    WriteBytes(dir.File("keylist.tmp"), kHeader);
    EXPECT_EQ(MissingKeyFileNotice(state.KeyFileName), ""); // both
    RemoveReplaceBackup(state.KeyFileName);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keylist.txt"});
    EXPECT_EQ(MissingKeyFileNotice(dir.File("keys.tmp")), ""); // its own backup name
}

// Only our own temporary files that are older than the running process go;
// a user's file of a similar name and a rewrite under way stay.
TEST_F(Recovery, TidyingRemovesOnlyStaleTemporaryFilesOfOurs)
{
    WriteBytes(state.KeyFileName, kHeader);
    const struct {
        const char* name;
        int age;
        bool stays;
    } cases[] = {
        {"keylist.txt.~khAb3dE9", 60, false},
        {"keylist.txt.~khZZZZZZ", 3600, false},
        {"keylist.txt.~khAb3dE9x", 60, true}, // not the pattern
        {"keylist.txt.~kh12345", 60, true},
        {"keylist.txt.backup", 60, true},
        {"keylist.txt.Ab3dE9", 60, true},
        {"other.txt.~khAb3dE9", 60, true}, // another file's
        {"keylist.txt.~khNEWNEW", -5, true}, // younger than this process
    };
    for (const auto& c : cases) {
        WriteBytes(dir.File(c.name), "x");
        Age(dir.File(c.name), c.age);
    }
    TidyKeyFileFolder(state.KeyFileName);
    for (const auto& c : cases)
        EXPECT_EQ(Exists(dir.File(c.name)), c.stays) << c.name;
    EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader);
}

// While another window holds the list, a change waits, then gives up with a
// message instead of writing beside it.
TEST_F(Recovery, ChangeWaitsForTheOtherWindowAndThenGivesUp)
{
    WriteBytes(state.KeyFileName, kHeader + kRecords);
    {
        FileLock other(state.KeyFileName);
        try {
            FileLock mine(state.KeyFileName, std::chrono::milliseconds(50));
            ADD_FAILURE() << "two holders at once";
        } catch (const AppError& e) {
            EXPECT_STREQ(e.what(), "Die Liste wird gerade von einem anderen Fenster ge\xE4ndert");
        }
    }
    AppendRecord(state, Rec("x")); // free again
    EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader + kRecords + "3;1;x;;;;\r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keylist.txt"}); // the lock file went with the lock
}

// A write-protected key file is refused by every writer, not replaced by a rename.
TEST_F(Recovery, WriteProtectedKeyFileIsRefusedByEveryWriter)
{
    WriteBytes(state.KeyFileName, kHeader + kRecords);
    WithPermissionsInForce(dir.Path(), [&] {
        ASSERT_EQ(::chmod(state.KeyFileName.c_str(), 0444), 0);
        const std::vector<std::function<void()>> writers = {
            [&] { AppendRecord(state, Rec("x")); },
            [&] { ReplaceRecord(state, 1, Rec("x")); },
            [&] { SortKeyFile(state, [] { return true; }); },
            [&] { CreateKeyFile(state.KeyFileName, {"A"}); },
        };
        for (size_t i = 0; i < writers.size(); ++i) {
            try {
                writers[i]();
                ADD_FAILURE() << "writer " << i << " wrote a protected file";
            } catch (const FileError& e) {
                EXPECT_TRUE(IsFileErrorText(e.what(), "Dateizugriff verweigert")) << "writer " << i;
            }
        }
        EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader + kRecords);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"keylist.txt"});
    });
}

// The backup is a second name of the previous file; the key file's own name
// is never missing, and the previous content is in the backup byte for byte.
TEST_F(Recovery, BackupHoldsThePreviousFileAndTheKeyFileKeepsItsMode)
{
    WriteBytes(state.KeyFileName, kHeader + kRecords);
    ASSERT_EQ(::chmod(state.KeyFileName.c_str(), 0640), 0);
    ReplaceRecord(state, 1, Rec("neu"));
    EXPECT_EQ(ReadBytes(dir.File("keylist.tmp")), kHeader + kRecords);
    SortKeyFile(state, [] { return true; });
    EXPECT_EQ(ReadBytes(dir.File("keylist.old")), kHeader + "2;1;b;b;K2;;\r\n1;1;neu;;;;\r\n");
    EXPECT_EQ(ReadBytes(state.KeyFileName), kHeader + "2;1;b;b;K2;;\r\n1;1;neu;;;;\r\n");
    struct stat st;
    ASSERT_EQ(::stat(state.KeyFileName.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

} // namespace
