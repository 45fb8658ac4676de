// Which files beside a list are a sync engine's conflict copies: real names of
// Syncthing, Nextcloud/ownCloud and Dropbox, look-alikes that are not, and the
// folder walk that never reads anything outside the list's folder.

#include <gtest/gtest.h>

#include "tests/store/TestFiles.h"
#include "store/sync/ConflictCopies.h"
#include "store/base/Errors.h"

using namespace testfiles;

namespace {

// Checks the conflict copy code in two stages. The first two tests work on strings alone: a table
// of file names goes through RecogniseConflictName, then hand-built ConflictCopy values through
// the time text and the sort key. The last two put real files, a directory and links into
// temporary folders, pass the paths to FindConflictCopies and hand what it returns to
// ReadConflictCopy. The tests share no state, so their order does not matter.
struct NameCase {
    const char* file;
    const char* original;
    bool copy;
    // Compared only in rows where copy is true; in the others it merely notes whose pattern the
    // name imitates.
    SyncEngine engine;
    // The time exactly as it stands in the name, so its format differs by engine.
    const char* when;
    const char* device;
};

} // namespace

TEST(ConflictNames, RealCopiesAndLookAlikes)
{
    const auto S = SyncEngine::Syncthing;
    const auto N = SyncEngine::Nextcloud;
    const auto D = SyncEngine::Dropbox;
    // The refused rows mostly change one thing in a good name. 20261317 has month 13, 246030 has
    // hour 24 and minute 60, and IEEEPW1 ends in a 1, while ABCDE27 with its 2 and 7 passes. The
    // copy's suffix must also match the original's: .ini beside keylist.txt is refused.
    const NameCase cases[] = {
        // Real names as the engines write them.
        {"keylist.sync-conflict-20261217-144030-IEEEPWP.txt", "keylist.txt", true, S, "20261217-144030", "IEEEPWP"},
        {"keyhoard.sync-conflict-20260101-000000-ABCDE27.ini", "keyhoard.ini", true, S, "20260101-000000", "ABCDE27"},
        {"keys.sync-conflict-20261217-235959-ZZZZZZZ", "keys", true, S, "20261217-235959", "ZZZZZZZ"},
        {"my.keys.sync-conflict-20261217-144030-IEEEPWP.txt", "my.keys.txt", true, S, "20261217-144030", "IEEEPWP"},
        {"keylist (conflicted copy 2026-12-17 144030).txt", "keylist.txt", true, N, "2026-12-17 144030", ""},
        {"keylist (conflicted copy anna 2026-12-17 144030).txt", "keylist.txt", true, N, "2026-12-17 144030", "anna"},
        {"keys (conflicted copy 2026-12-17 144030)", "keys", true, N, "2026-12-17 144030", ""},
        {"keylist (Anna's conflicted copy 2026-12-17).txt", "keylist.txt", true, D, "2026-12-17", "Anna's"},
        {"keylist (Anna's MacBook's conflicted copy 2026-12-17).txt", "keylist.txt", true, D, "2026-12-17", "Anna's MacBook's"},
        {"keylist (Anna's conflicted copy 2026-12-17 (1)).txt", "keylist.txt", true, D, "2026-12-17", "Anna's"},
        // Look-alikes.
        {"keylist.txt", "keylist.txt", false, S, "", ""},
        {"keylist.sync-conflict-20261217-144030-IEEEPWP.txt", "other.txt", false, S, "", ""},
        {"keylist.sync-conflict-20261217-144030-IEEEPWP.ini", "keylist.txt", false, S, "", ""},
        {"keylist.sync-conflict-20261217-144030-IEEEPWP.txt.tmp", "keylist.txt", false, S, "", ""},
        {"keylist.sync-conflict-2026121-144030-IEEEPWP.txt", "keylist.txt", false, S, "", ""},
        {"keylist.sync-conflict-20261317-144030-IEEEPWP.txt", "keylist.txt", false, S, "", ""},
        {"keylist.sync-conflict-20261217-246030-IEEEPWP.txt", "keylist.txt", false, S, "", ""},
        {"keylist.sync-conflict-20261217-144030-ieeepwp.txt", "keylist.txt", false, S, "", ""},
        {"keylist.sync-conflict-20261217-144030-IEEEPW1.txt", "keylist.txt", false, S, "", ""},
        {"keylist.sync-conflict-20261217-144030-IEEEPWPX.txt", "keylist.txt", false, S, "", ""},
        {"keylist.sync-conflict-20261217-144030.txt", "keylist.txt", false, S, "", ""},
        {"keylist.txt.sync-conflict-20261217-144030-IEEEPWP", "keylist.txt", false, S, "", ""},
        {"keylist (conflicted copy 2026-12-17).txt", "keylist.txt", false, N, "", ""},
        {"keylist (conflicted copy 2026-12-32 144030).txt", "keylist.txt", false, N, "", ""},
        {"keylist (conflicted copy 2026-12-17 14:40:30).txt", "keylist.txt", false, N, "", ""},
        {"keylist (conflicted copy 2026-12-17 144030).txt.part", "keylist.txt", false, N, "", ""},
        {"keylist (copy).txt", "keylist.txt", false, N, "", ""},
        {"keylist (Anna's conflicted copy 2026-12-17 144030).txt", "keylist.txt", false, D, "", ""},
        {"keylist (conflicted copy 17.12.2026).txt", "keylist.txt", false, D, "", ""},
        {"keylist (Anna's conflicted copy 2026-12-17 (x)).txt", "keylist.txt", false, D, "", ""},
        {"keylist2 (Anna's conflicted copy 2026-12-17).txt", "keylist.txt", false, D, "", ""},
    };
    for (const NameCase& c : cases) {
        const auto copy = RecogniseConflictName(c.file, c.original);
        // A wrong verdict ends the whole test here, so the rows after it are not checked; the
        // message names the pair that failed.
        ASSERT_EQ(copy.has_value(), c.copy) << c.file << " for " << c.original;
        if (!copy)
            continue;
        EXPECT_EQ(copy->Engine, c.engine) << c.file;
        EXPECT_EQ(copy->When, c.when) << c.file;
        // A Dropbox owner keeps the possessive ending, and a Nextcloud name without a user gives
        // an empty string.
        EXPECT_EQ(copy->Device, c.device) << c.file;
    }
}

TEST(ConflictNames, TimeForPeopleAndOrder)
{
    ConflictCopy syncthing{"a", SyncEngine::Syncthing, "20261217-144030", "IEEEPWP"};
    ConflictCopy nextcloud{"b", SyncEngine::Nextcloud, "2026-12-17 090501", ""};
    ConflictCopy dropbox{"c", SyncEngine::Dropbox, "2026-12-17", "Anna's"};
    EXPECT_EQ(ConflictTimeText(syncthing), "17.12.2026 14:40:30");
    EXPECT_EQ(ConflictTimeText(nextcloud), "17.12.2026 09:05:01");
    EXPECT_EQ(ConflictTimeText(dropbox), "17.12.2026");
    // All three fall on the same day. The one without a time comes first, then 09:05:01, then
    // 14:40:30. The raw When strings would not do as keys across engines: "20261101-000000" sorts
    // after "2026-12-17", since '1' is above '-'.
    EXPECT_LT(ConflictSortKey(dropbox), ConflictSortKey(nextcloud));
    EXPECT_LT(ConflictSortKey(nextcloud), ConflictSortKey(syncthing));
}

TEST(ConflictCopies, FoundBesideBothFilesOldestFirst)
{
    TempDir dir;
    WriteBytes(dir.File("keylist.txt"), "id;Gruppe\r\n");
    WriteBytes(dir.File("list.ini"), "[Optionen]\r\n");
    WriteBytes(dir.File("keylist.sync-conflict-20261217-144030-IEEEPWP.txt"), "x");
    WriteBytes(dir.File("keylist (Anna's conflicted copy 2026-12-16).txt"), "x");
    WriteBytes(dir.File("list (conflicted copy 2026-12-17 100000).ini"), "x");
    WriteBytes(dir.File("other.sync-conflict-20261217-144030-IEEEPWP.txt"), "x");
    // Its name fits and its date is the earliest, so if directories counted it would be the first
    // result.
    fs::create_directory(dir.File("keylist.sync-conflict-20261201-000000-AAAAAAA.txt"));

    const auto copies = FindConflictCopies(dir.File("keylist.txt"), dir.File("list.ini"));
    // Must hold before the elements below are indexed.
    ASSERT_EQ(copies.size(), 3u);
    // One order covers both files and all engines: 16 December, then 17 December 10:00:00, then
    // 14:40:30.
    EXPECT_EQ(copies[0].Path, dir.File("keylist (Anna's conflicted copy 2026-12-16).txt"));
    EXPECT_FALSE(copies[0].OfListFile);
    EXPECT_EQ(copies[1].Path, dir.File("list (conflicted copy 2026-12-17 100000).ini"));
    EXPECT_TRUE(copies[1].OfListFile);
    EXPECT_EQ(copies[2].Path, dir.File("keylist.sync-conflict-20261217-144030-IEEEPWP.txt"));
    EXPECT_EQ(ReadConflictCopy(copies[2]), "x");
}

TEST(ConflictCopies, ALinkOutOfTheFolderIsNeverRead)
{
    // A folder of its own, so that the link's target really lies beyond the list's folder.
    TempDir outside;
    TempDir dir;
    WriteBytes(outside.File("secret.txt"), "not ours");
    WriteBytes(dir.File("keylist.txt"), "id;Gruppe\r\n");
    WriteBytes(dir.File("real.txt"), "inside");
    const std::string out = dir.File("keylist.sync-conflict-20261217-144030-AAAAAAA.txt");
    const std::string in = dir.File("keylist.sync-conflict-20261217-144031-BBBBBBB.txt");
    fs::create_symlink(outside.File("secret.txt"), out);
    // A relative target is resolved from the link's own folder, so this one stays inside.
    fs::create_symlink("real.txt", in);

    // The empty list file path leaves only the key file's copies to look for.
    const auto copies = FindConflictCopies(dir.File("keylist.txt"), "");
    ASSERT_EQ(copies.size(), 1u);
    // The path is the link's own, not that of real.txt.
    EXPECT_EQ(copies[0].Path, in);
    EXPECT_EQ(ReadConflictCopy(copies[0]), "inside");

    // A copy found as a file and then replaced by a link outside is refused, not read.
    ConflictCopy swapped{out, SyncEngine::Syncthing, "20261217-144030", "AAAAAAA"};
    try {
        // The value is built by hand and never went through the search, so the refusal has to come
        // from the read itself. The link made above is still at that path.
        ReadConflictCopy(swapped);
        FAIL() << "a link out of the folder was read";
    } catch (const FileError& e) {
        // The error has to name the link the caller asked for.
        EXPECT_NE(e.text().find(out), std::string::npos) << e.text();
    }
}
