// The key file stays the user's own: links followed, owner, group, mode, ACL
// and attributes kept, every name of it current, backups no wider than it,
// no change without the lock, any name, nothing left behind, errors in words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "tests/store/TestFiles.h"
#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileLock.h"
#include "store/exchange/Import.h"
#include "store/keyfile/KeyFile.h"
#include "store/listfile/ListSettings.h"

using namespace testfiles;

namespace {

// Runs changes of a key file (append, edit, sort, import, create) through one table and checks
// after each what became of the file, its backup and its folder. Most tests loop over Changes(),
// build a fresh TempDir holding kOld, run the change by path and compare bytes, lstat data or
// folder listings. Tests on rights, locking or sudden death work in child processes, since those
// need another user, another lock owner or an exit without cleanup. Hooks in khio that refuse
// links or fail a rewrite are shared by the process, so tests that set them here put them back
// before the next round.
const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
// The rows stand out of order both by id (2, 1) and by maker (Zeta, Alpha), so a sort has to alter
// the bytes. Tests rely on that when they expect the file to differ from kOld after every change.
const std::string kOld = kHeader + "2;1;Zeta;Z;ZZZZZ;;\r\n1;1;Alpha;A;AAAAA;;\r\n";
const gid_t kSharedGroup = 4242; // a group both test users are given, in no /etc/group

// Key and remark differ from the Alpha row in kOld, so an edit with this record cannot leave the
// bytes as they were. The FAT test also looks for BBBBB to see that the edit arrived.
KeyRecord Changed() { return KeyRecord{1, "Alpha", "A", "BBBBB", "neu"}; }

// One change of the key file, as the windows make it, through the name given.
struct Change {
    const char* name;
    // It takes the place of ".txt": keylist.txt leaves keylist.tmp after an edit and keylist.old
    // after a sort or create. Tests on backups pass over the entries that hold nullptr.
    const char* backupExtension; // the backup it leaves, or nullptr
    std::function<void(const std::string& keyFile, const std::string& folder)> run;
};

// Each lambda builds its own ListState, so nothing learned about the file in one change can carry
// over to the next. A new kind of change added here is picked up by every test that loops over the
// table, and must alter kOld to pass them.
std::vector<Change> Changes()
{
    return {
        {"append", nullptr,
         [](const std::string& key, const std::string&) {
             ListState s;
             s.KeyFileName = key;
             AppendRecord(s, Changed());
         }},
        {"edit", ".tmp",
         [](const std::string& key, const std::string&) {
             ListState s;
             s.KeyFileName = key;
             ReplaceRecord(s, 1, Changed());
         }},
        {"sort", ".old",
         [](const std::string& key, const std::string&) {
             ListState s;
             s.KeyFileName = key;
             SortKeyFile(s, [] { return true; });
         }},
        {"import", nullptr,
         [](const std::string& key, const std::string& folder) {
             // The source file lies in the test's folder for a moment and is removed after the
             // import, because several tests list that folder or check the rights of everything in
             // it.
             const std::string importFile = folder + "/import-source.txt";
             WriteBytes(importFile, "CCCCC\tImport\r\n");
             ListState s;
             s.KeyFileName = key;
             ImportOptions o;
             o.FileName = importFile;
             ImportKeys(s, o);
             ::unlink(importFile.c_str());
         }},
        {"create", ".old",
         [](const std::string& key, const std::string&) {
             // The key file already exists here, so creating means replacing it, and the former
             // content has to turn up in the .old backup.
             CreateKeyFile(key, {"Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"});
         }},
    };
}

// lstat describes a link itself and not its target, which is what lets the link tests notice a
// link that was replaced by a plain file. A missing path throws, so no test compares zeroed fields
// by mistake.
struct stat StatOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path);
    return st;
}

// A failed read gives a text with the errno instead of an empty string, so a lost attribute
// differs from an empty one and the failure message says why. Values over 512 bytes would also end
// there; the ACL built below takes 44.
std::string Attribute(const std::string& path, const char* name)
{
    char buf[512];
    const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
    return n < 0 ? "<none " + std::to_string(errno) + ">" : std::string(buf, size_t(n));
}

// An access ACL in the kernel's form: owner rw, one named user r, owning
// group nothing, mask r, others nothing.
std::string AclBytes(uid_t namedUser)
{
    std::string acl;
    auto u32 = [&](uint32_t v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
    auto entry = [&](uint16_t tag, uint16_t perm, uint32_t id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        u32(id);
    };
    // The kernel wants the entries in this order of tags, and wants a mask as soon as a named user
    // appears. The size is 4 bytes of header plus five entries of 8, so 44. Entries that name
    // nobody carry -1 as their id.
    u32(2);
    entry(0x01, 6, uint32_t(-1)); // user::rw-
    entry(0x02, 4, namedUser);    // user:<named>:r--
    entry(0x04, 0, uint32_t(-1)); // group::---
    entry(0x10, 4, uint32_t(-1)); // mask::r--
    entry(0x20, 0, uint32_t(-1)); // other::---
    return acl;
}

std::vector<std::string> TempDirNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to let tests compare them
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Ids(const std::string& bytes)
{
    std::vector<std::string> ids;
    bool header = true;
    // The first line is the column header and is dropped; of the others only the text before the
    // first semicolon is kept. For kOld this gives "2" and "1", in file order and with duplicates
    // kept, which the check for doubled ids needs.
    khio::ForEachLine(bytes, [&](std::string_view line) {
        if (!header)
            ids.emplace_back(line.substr(0, line.find(';')));
        header = false;
    });
    return ids;
}

// Users whose permissions are checked: only root can play them.
#define REQUIRE_ROOT()                                                                                            \
    if (!RunningAsRoot())                                                                                         \
    GTEST_SKIP() << "needs root to act as two ordinary users"

// ---- links ------------------------------------------------------------------

TEST(LinkedKeyFile, EveryChangeReachesTheFileAndTheLinkStays)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        TempDir dir;
        fs::create_directories(dir.File("real"));
        fs::create_directories(dir.File("mid"));
        fs::create_directories(dir.File("list"));
        const std::string real = dir.File("real/keylist.txt");
        WriteBytes(real, kOld);
        // A chain of relative links, each taken against its own folder.
        ASSERT_EQ(::symlink("../real/keylist.txt", dir.File("mid/hop").c_str()), 0);
        ASSERT_EQ(::symlink("../mid/hop", dir.File("list/keylist.txt").c_str()), 0);

        change.run(dir.File("list/keylist.txt"), dir.Path());

        // A rewrite that renames a new file onto the path it was given would put a regular file
        // where the link was. Both links of the chain are checked, since stopping after one hop
        // would replace mid/hop instead.
        EXPECT_TRUE(S_ISLNK(StatOf(dir.File("list/keylist.txt")).st_mode));
        EXPECT_TRUE(S_ISLNK(StatOf(dir.File("mid/hop")).st_mode));
        EXPECT_NE(ReadBytes(real), kOld);
        EXPECT_EQ(ReadBytes(dir.File("list/keylist.txt")), ReadBytes(real));
        // Backup and temporary files belong beside the real file, never beside a link.
        EXPECT_EQ(TempDirNames(dir.File("list")), std::vector<std::string>{"keylist.txt"});
        EXPECT_EQ(TempDirNames(dir.File("mid")), std::vector<std::string>{"hop"});
        // The backup is named after the real file and must be a regular file with the old bytes,
        // not a link to something that has changed since.
        if (change.backupExtension) {
            const std::string backup = dir.File(std::string("real/keylist") + change.backupExtension);
            EXPECT_TRUE(S_ISREG(StatOf(backup).st_mode));
            EXPECT_EQ(ReadBytes(backup), kOld);
        }
    }
}

// Holds the lock on path in a child until the returned pipe end is closed.
struct LockHolder {
    pid_t pid = -1;
    int release = -1;
    // The pipe has to be closed before the wait: the child sits in read until it sees the end of
    // the pipe, so the other order would wait forever. The pid check matters too, because waitpid
    // with -1 would reap some other child.
    ~LockHolder()
    {
        if (release >= 0)
            ::close(release);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
    }
};

// The child takes the lock, reports one byte through the first pipe and then blocks on the second,
// so the lock lasts as long as the returned object. A separate process is used so that holder and
// tester are strangers to each other, as two running programs are. Each side closes the pipe ends
// it does not use; if the child kept its copy of the writing end, it would never see the pipe
// close.
std::unique_ptr<LockHolder> HoldLock(const std::string& path, std::function<void()> becomeUser = {})
{
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0)
        throw std::runtime_error("pipe");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        // The change of user comes before the lock is taken, so the file is opened with that
        // user's rights and not with root's.
        if (becomeUser)
            becomeUser();
        char ok = 'n';
        try {
            FileLock lock(path, std::chrono::milliseconds(0));
            ok = 'y';
            (void)::write(ready[1], &ok, 1);
            char c;
            (void)::read(release[0], &c, 1);
        } catch (...) {
            (void)::write(ready[1], &ok, 1);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    // The holder exists before the answer is checked, so the throw below still closes the pipe and
    // collects the child.
    auto holder = std::make_unique<LockHolder>();
    holder->pid = pid;
    holder->release = release[1];
    char c = 0;
    // This read blocks until the child has answered, so when the function returns the lock is
    // really held. A child that died without answering gives 0 bytes and counts as a failure as
    // well.
    const bool held = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
    if (!held)
        throw std::runtime_error("the child could not take the lock on " + path);
    return holder;
}

// Tries for the lock without waiting. Only the message for a busy list counts as busy: another
// AppError, such as one for missing rights, gives false, so a test that expects true cannot pass
// for the wrong reason.
bool LockIsBusy(const std::string& path)
{
    try {
        FileLock lock(path, std::chrono::milliseconds(0));
        return false;
    } catch (const AppError& e) {
        return e.text() == kListBusy;
    }
}

TEST(LinkedKeyFile, WindowsOnDifferentPathsExcludeEachOther)
{
    TempDir dir;
    const std::string real = dir.File("keylist.txt");
    WriteBytes(real, kOld);
    ASSERT_EQ(::symlink("keylist.txt", dir.File("link.txt").c_str()), 0);
    {
        auto holder = HoldLock(dir.File("link.txt"));
        EXPECT_TRUE(LockIsBusy(real));
    }
    {
        auto holder = HoldLock(real);
        EXPECT_TRUE(LockIsBusy(dir.File("link.txt")));
    }
    // With both holders gone the lock must be free again. Without this line, a lock that was
    // refused for good would pass the two checks above.
    EXPECT_FALSE(LockIsBusy(dir.File("link.txt")));
}

// ---- owner, group, mode, ACL, attributes ------------------------------------

TEST(FileIdentity, RootChangingAUsersFileLeavesItTheirs)
{
    REQUIRE_ROOT();
    const auto [uid, gid] = khtest::UnprivilegedIds();
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        TempDir dir;
        const std::string key = dir.File("keylist.txt");
        WriteBytes(key, kOld);
        // Root has just written the file, so it is handed over afterwards. A change that puts a
        // new file in its place without passing on the owner would leave it with root, and the
        // user locked out of a 0600 file.
        ASSERT_EQ(::chown(key.c_str(), uid, gid), 0);
        ASSERT_EQ(::chmod(key.c_str(), 0600), 0);
        change.run(key, dir.Path());
        const struct stat st = StatOf(key);
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_gid, gid);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        if (change.backupExtension) {
            const struct stat backup = StatOf(dir.File(std::string("keylist") + change.backupExtension));
            EXPECT_EQ(backup.st_mode & 077, 0u) << "backup readable by others";
        }
    }
}

// The ACL makes the mode misleading: once a mask exists, the group bits show the mask, so the file
// reads as 0640 although its owning group has no rights. A rewrite that carried over only the mode
// would therefore give that group read access, which is why the ACL is compared as well as the
// mode.
TEST(FileIdentity, AclAndExtendedAttributesSurviveEveryRewrite)
{
    const auto [namedUser, unused] = khtest::SecondUserIds();
    (void)unused;
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        TempDir dir;
        const std::string key = dir.File("keylist.txt");
        WriteBytes(key, kOld);
        const std::string acl = AclBytes(namedUser);
        if (::setxattr(key.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0
            || ::setxattr(key.c_str(), "user.keyhoards-test", "Sync-Ordner", 11, 0) != 0)
            GTEST_SKIP() << "this file system keeps no ACLs or user attributes";
        // The comparison uses what the file system hands back before the change, not the bytes
        // built above, so any rewording by the file system itself does not count as a change.
        const std::string aclBefore = Attribute(key, "system.posix_acl_access");
        const mode_t modeBefore = StatOf(key).st_mode & 07777;
        change.run(key, dir.Path());
        EXPECT_EQ(Attribute(key, "system.posix_acl_access"), aclBefore) << "ACL changed (group::--- must stay)";
        EXPECT_EQ(Attribute(key, "user.keyhoards-test"), "Sync-Ordner");
        EXPECT_EQ(StatOf(key).st_mode & 07777, modeBefore);
    }
}

TEST(FileIdentity, ListFileKeepsItsAclAttributesAndLink)
{
    TempDir dir;
    fs::create_directories(dir.File("sync"));
    const std::string real = dir.File("sync/keyhoard.ini");
    WriteBytes(real, "[Optionen]\r\nTitel=alt\r\n");
    // 0640 is not what a new file gets under the common umask of 022, which would be 0644, so a
    // mode that was not carried over shows up.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    if (::setxattr(real.c_str(), "user.keyhoards-test", "x", 1, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    ASSERT_EQ(::symlink("sync/keyhoard.ini", dir.File("keyhoard.ini").c_str()), 0);
    NewListSettings settings;
    settings.Settings.GroupNames = {"B\xFCro"};
    WriteListSettings(dir.File("keyhoard.ini"), settings);
    EXPECT_TRUE(S_ISLNK(StatOf(dir.File("keyhoard.ini")).st_mode));
    // Reading the real path shows that the new settings went through the link into its target and
    // not into a new file beside the link.
    EXPECT_NE(ReadBytes(real).find("B\xFCro"), std::string::npos);
    EXPECT_EQ(StatOf(real).st_mode & 07777, 0640u);
    EXPECT_EQ(Attribute(real, "user.keyhoards-test"), "x");
}

// The member may write the file but does not own it, and on Linux an ordinary user cannot give a
// file to someone else. The owner can thus stay the same only if the existing file is written in
// place; a new file renamed over it would belong to the member.
TEST(FileIdentity, GroupMemberKeepsTheSharedListTheGroups)
{
    REQUIRE_ROOT();
    const auto [owner, ownerGroup] = khtest::SecondUserIds();
    const auto [member, memberGroup] = khtest::UnprivilegedIds();
    (void)ownerGroup;
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        TempDir dir;
        const std::string shared = dir.File("shared");
        fs::create_directories(shared);
        ASSERT_EQ(::chown(dir.Path().c_str(), 0, 0), 0);
        // Both users have to pass through this outer folder, which belongs to root, to reach the
        // shared one.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        ASSERT_EQ(::chown(shared.c_str(), owner, kSharedGroup), 0);
        // The set-group-ID bit makes new files in the folder take the shared group instead of the
        // group of the user who creates them.
        ASSERT_EQ(::chmod(shared.c_str(), 02770), 0);
        const std::string key = shared + "/keylist.txt";
        WriteBytes(key, kOld);
        ASSERT_EQ(::chown(key.c_str(), owner, kSharedGroup), 0);
        ASSERT_EQ(::chmod(key.c_str(), 0660), 0);

        const khtest::ChildOutcome child = khtest::RunAsChild(member, memberGroup, {kSharedGroup}, [&] {
            change.run(key, shared);
            return true;
        });
        ASSERT_TRUE(child.passed) << child.output;
        const struct stat st = StatOf(key);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, kSharedGroup);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_NE(ReadBytes(key), kOld);
        // Backups and whatever else the change left are held to the same circle: nothing for
        // others, and group bits only where the group is the shared one. A file in the member's
        // private group passes only without group bits.
        for (const auto& entry : fs::directory_iterator(shared)) {
            const struct stat other = StatOf(entry.path().string());
            EXPECT_EQ(other.st_mode & 07, 0u) << entry.path() << " readable by everyone";
            EXPECT_TRUE(other.st_gid == kSharedGroup || (other.st_mode & 070) == 0) << entry.path();
        }
    }
}

TEST(FileIdentity, GroupMembersExcludeEachOther)
{
    REQUIRE_ROOT();
    const auto [first, firstGroup] = khtest::SecondUserIds();
    const auto [second, secondGroup] = khtest::UnprivilegedIds();
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string shared = dir.File("shared");
    fs::create_directories(shared);
    ASSERT_EQ(::chown(shared.c_str(), first, kSharedGroup), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02770), 0);
    const std::string key = shared + "/keylist.txt";
    WriteBytes(key, kOld);
    ASSERT_EQ(::chown(key.c_str(), first, kSharedGroup), 0);
    ASSERT_EQ(::chmod(key.c_str(), 0660), 0);

    // Names from a structured binding cannot be captured by a lambda in C++17, so plain copies are
    // made for the one below.
    const uid_t u = first;
    const gid_t g = firstGroup;
    auto holder = HoldLock(key, [u, g] { khtest::detail::BecomeUser(u, g, {kSharedGroup}); });
    const khtest::ChildOutcome child =
        khtest::RunAsChild(second, secondGroup, {kSharedGroup}, [&] { return LockIsBusy(key); });
    EXPECT_TRUE(child.passed) << "the second member changed the list while the first held it\n" << child.output;
}

// ---- backups and second names -----------------------------------------------

TEST(Backups, CopiedBackupIsNoMoreReadableThanTheKeyFile)
{
    for (const Change& change : Changes()) {
        if (!change.backupExtension)
            continue;
        SCOPED_TRACE(change.name);
        TempDir dir;
        const std::string key = dir.File("keylist.txt");
        WriteBytes(key, kOld);
        ASSERT_EQ(::chmod(key.c_str(), 0600), 0);
        // Under this umask a copy created with default rights would come out as 0644, so the 0600
        // expected below has to be set on purpose.
        const mode_t mask = ::umask(022);
        khio::SetLinkRefusal(EPERM); // as protected hard links or a file system without links
        change.run(key, dir.Path());
        khio::SetLinkRefusal(0);
        ::umask(mask);
        const std::string backup = dir.File(std::string("keylist") + change.backupExtension);
        EXPECT_EQ(ReadBytes(backup), kOld);
        EXPECT_EQ(StatOf(backup).st_mode & 07777, 0600u);
        // One name only means the backup is a copy with its own inode. It shows that the refusal
        // took effect and that the test did not look at a hard link, whose mode would match by
        // nature.
        EXPECT_EQ(StatOf(backup).st_nlink, 1u);
    }
}

// A saver who owns the key file but is not in its group cannot give a copied
// backup that group: the copy then keeps no group bits, since its own group
// (the saver's) is another, wider circle than the key file's.
TEST(Backups, CopyThatCannotTakeTheKeyFilesGroupKeepsNoGroupBits)
{
    REQUIRE_ROOT();
    const auto [user, userGroup] = khtest::UnprivilegedIds();
    // The user owns the file but runs without this group, and an owner may pass a file only to a
    // group he belongs to. Root must set up the pairing, since the user could not.
    const gid_t keyGroup = khtest::SecondUserIds().second;
    ASSERT_NE(keyGroup, userGroup);
    for (const Change& change : Changes()) {
        if (!change.backupExtension)
            continue;
        SCOPED_TRACE(change.name);
        TempDir dir;
        ASSERT_EQ(::chown(dir.Path().c_str(), user, userGroup), 0);
        const std::string key = dir.File("keylist.txt");
        WriteBytes(key, kOld);
        ASSERT_EQ(::chown(key.c_str(), user, keyGroup), 0);
        ASSERT_EQ(::chmod(key.c_str(), 0660), 0);
        const khtest::ChildOutcome child = khtest::RunAsChild(user, userGroup, {}, [&] {
            khio::SetLinkRefusal(EPERM);
            change.run(key, dir.Path());
            return true;
        });
        ASSERT_TRUE(child.passed) << child.output;
        const std::string backup = dir.File(std::string("keylist") + change.backupExtension);
        EXPECT_EQ(ReadBytes(backup), kOld);
        const struct stat st = StatOf(backup);
        // Either outcome is right: the copy has the key file's group, or its group bits are gone.
        // With the file at 0660 and the group out of reach, that means a backup of 0600.
        EXPECT_TRUE(st.st_gid == keyGroup || (st.st_mode & 070) == 0)
            << "backup group " << st.st_gid << " mode " << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(st.st_mode & 07, 0u);
    }
}

// Two names of one inode stay in step only if the change writes into that inode; renaming a new
// file over one name would leave the other with the old content. The backup must then be a true
// copy, since a hard link to the same inode would change along with it.
TEST(Backups, SecondNameOfTheKeyFileShowsEveryChange)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        TempDir dir;
        const std::string key = dir.File("keylist.txt");
        WriteBytes(key, kOld);
        fs::create_directories(dir.File("elsewhere"));
        const std::string other = dir.File("elsewhere/keys-copy.txt");
        ASSERT_EQ(::link(key.c_str(), other.c_str()), 0);
        change.run(key, dir.Path());
        EXPECT_NE(ReadBytes(key), kOld);
        EXPECT_EQ(ReadBytes(other), ReadBytes(key));
        EXPECT_EQ(StatOf(key).st_ino, StatOf(other).st_ino);
        if (change.backupExtension) {
            EXPECT_EQ(ReadBytes(dir.File(std::string("keylist") + change.backupExtension)), kOld);
        }
        const auto names = dir.Names();
        EXPECT_TRUE(std::none_of(names.begin(), names.end(),
                                 [](const std::string& n) { return n.find(".~kh") != std::string::npos; }));
    }
}

// ---- the lock itself --------------------------------------------------------

// Two processes append `each` records at once; every id must be handed out once.
void AppendConcurrently(const std::string& key, int each)
{
    std::vector<pid_t> pids;
    std::fflush(nullptr);
    for (int p = 0; p < 2; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child reports through its exit status and leaves by _exit, so it never returns
            // into the test framework and runs the remaining tests a second time.
            int status = 0;
            try {
                ListState s;
                s.KeyFileName = key;
                for (int i = 0; i < each; ++i)
                    AppendRecord(s, KeyRecord{1, "M", "P", "K", std::to_string(p)});
            } catch (const std::exception& e) {
                std::fprintf(stderr, "append: %s\n", e.what());
                status = 1;
            }
            ::_exit(status);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> ids = Ids(ReadBytes(key));
    // With 60 appends from each process this is 2 * 60 + 2 = 122, the 2 being the rows of kOld. A
    // lost update shows as a smaller count, and two processes reading the same highest id show as
    // duplicates below. All appends pass id 1, so unique ids can only come from AppendRecord
    // itself.
    EXPECT_EQ(ids.size(), size_t(2 * each + 2));
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "duplicate ids";
}

TEST(Lock, HoldsWhereNoLockFileCouldBeMade)
{
    struct Case {
        const char* name;
        std::string keyName;
        std::function<void(const std::string& folder, const std::string& key)> prepare;
    };
    // 251 + 4 makes 255 bytes, the longest name common Linux file systems take, so no suffix can
    // be added to form a second name beside it.
    const std::string longName = std::string(251, 'k') + ".txt";
    const std::vector<Case> cases = {
        {"read-only folder", "keylist.txt",
         [](const std::string& folder, const std::string&) { ::chmod(folder.c_str(), 0555); }},
        {"folder at the old lock name", "keylist.txt",
         [](const std::string&, const std::string& key) { fs::create_directories(key + ".lock"); }},
        {"name of 255 bytes", longName, [](const std::string&, const std::string&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir.File("list"));
        const std::string key = dir.File("list/" + c.keyName);
        WriteBytes(key, kOld);
        // Root may write into a folder of mode 0555 regardless, so the read-only case says
        // something only while permissions really apply. The folder is made writable again at the
        // end so that it can be cleared away.
        WithPermissionsInForce(dir.Path(), [&] {
            c.prepare(dir.File("list"), key);
            AppendConcurrently(key, 60);
            ::chmod(dir.File("list").c_str(), 0755);
        });
    }
}

// The link points to a file that does not exist. Opening the .lock name with the wish to create it
// would follow the link and make that target, so its absence afterwards shows that neither the
// append nor the edit went that way.
TEST(Lock, NeverFollowsALinkPlantedAtANameOfOurs)
{
    TempDir dir;
    const std::string key = dir.File("keylist.txt");
    WriteBytes(key, kOld);
    const std::string victim = dir.File("victim");
    ASSERT_EQ(::symlink(victim.c_str(), (key + ".lock").c_str()), 0);
    ListState s;
    s.KeyFileName = key;
    AppendRecord(s, Changed());
    ReplaceRecord(s, 1, Changed());
    EXPECT_FALSE(fs::exists(victim));
}

// ---- names, leftovers, failures -------------------------------------------

TEST(AnyName, LongKeyFileNamesTakeEveryChange)
{
    // A temporary suffix such as ".~khabcdef" has 10 characters, so 246 is the first length at
    // which it no longer fits: 246 + 10 = 256, one over the limit. 255 leaves room for no suffix
    // at all.
    for (size_t length : {246u, 250u, 255u}) {
        for (const Change& change : Changes()) {
            SCOPED_TRACE(std::to_string(length) + " " + change.name);
            TempDir dir;
            const std::string key = dir.File(std::string(length - 4, 'k') + ".txt");
            WriteBytes(key, kOld);
            change.run(key, dir.Path());
            EXPECT_NE(ReadBytes(key), kOld);
        }
    }
}

// Runs change in a child that dies right after step, as a kill would.
void KillAfter(khio::FileStep step, const std::function<void()>& change)
{
    // The recorder below captures nothing, so the step it waits for reaches it through this
    // static. The recorder is set in the child only and leaves the test process as it was.
    static khio::FileStep stopAfter;
    stopAfter = step;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        khio::SetStepRecorder([](khio::FileStep reached, const std::string&) {
            if (reached == stopAfter)
                ::_exit(0);
        });
        try {
            change();
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // ASSERT leaves only this helper. The calling test records the failure and goes on.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the change never took that step";
}

void AgeEverything(const TempDir& dir)
{
    // Both times are set far in the past, so no file can be spared for being new. The unrelated
    // files age as well, so only their names can save them. Links are stamped themselves, not
    // their targets.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const auto& e : fs::directory_iterator(dir.Path()))
        ::utimensat(AT_FDCWD, e.path().c_str(), past, AT_SYMLINK_NOFOLLOW);
}

TEST(Leftovers, OpeningTidiesWhatAKilledRewriteLeftAndNothingElse)
{
    struct Case {
        const char* name;
        size_t nameLength;
        bool linksRefused;
    };
    for (const Case c : {Case{"hard-linked backup", 11, false}, Case{"copied backup", 11, true},
                         Case{"copied backup, long name", 255, true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string base = c.nameLength == 11 ? "keylist" : std::string(c.nameLength - 4, 'k');
        const std::string key = dir.File(base + ".txt");
        WriteBytes(key, kOld);
        // Not ours: they only look alike.
        const std::vector<std::string> strangers = {"keylist.txt.~khABC", "other.txt.~khabcdef",
                                                    "keylist.txt.~khabcdefg", "keylist.tmp"};
        // The names miss the pattern narrowly: three or seven characters after ".~kh" instead of
        // six, the temporary file of another key file, and a finished backup. A tidy-up that
        // matched only by prefix would remove some of them.
        for (const std::string& s : strangers)
            WriteBytes(dir.File(s), "fremd");
        // Left by an older version while it copied a backup.
        if (c.nameLength == 11)
            WriteBytes(dir.File(base + ".tmp.~khQwErTy"), kOld);
        // Set before the fork, so the child inherits it and takes the path by copy or by link that
        // this case is about.
        khio::SetLinkRefusal(c.linksRefused ? EPERM : 0);
        // Killed with the backup complete beside the key file under a temporary name.
        KillAfter(c.linksRefused ? khio::FileStep::BackupCopied : khio::FileStep::BackupLinked, [&] {
            ListState s;
            s.KeyFileName = key;
            ReplaceRecord(s, 1, Changed());
        });
        khio::SetLinkRefusal(0);
        AgeEverything(dir);
        TidyKeyFileFolder(key);
        std::vector<std::string> expected = strangers;
        expected.push_back(base + ".txt");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.Names(), expected);
        // In the hard-linked case the leftover is a second name of the key file's own inode, so
        // clearing it away must remove the name and leave the content alone.
        EXPECT_EQ(ReadBytes(key), kOld);
    }
}

// A test hook that makes a rewrite fail at a point, as a failed rename would.
void FailAt(khio::RewritePoint point, const std::string&)
{
    // At this point the new backup is ready. Throwing here shows whether it has already displaced
    // the previous one, which it must not have done before the change is certain.
    if (point == khio::RewritePoint::BackupMade)
        throw FileError::FromErrno(EPERM, "rename");
}

TEST(Leftovers, FailedEditOrSortLeavesThePreviousBackupAsItWas)
{
    for (const Change& change : Changes()) {
        if (!change.backupExtension)
            continue;
        SCOPED_TRACE(change.name);
        TempDir dir;
        const std::string key = dir.File("keylist.txt");
        const std::string backup = dir.File(std::string("keylist") + change.backupExtension);
        WriteBytes(key, kOld);
        WriteBytes(backup, "vorige Sicherung");
        khio::SetRewriteHook(FailAt);
        EXPECT_THROW(change.run(key, dir.Path()), FileError);
        khio::SetRewriteHook(nullptr);
        EXPECT_EQ(ReadBytes(key), kOld);
        EXPECT_EQ(ReadBytes(backup), "vorige Sicherung");
        // Exactly the key file and its earlier backup remain, so the failed change also took its
        // temporary files with it.
        EXPECT_EQ(dir.Names().size(), 2u);
    }
}

// ---- errors in words --------------------------------------------------------

TEST(FileErrors, SayWhatHappenedKeepTheNumberAndNameTheFile)
{
    struct Case {
        int code;
        const char* text;
    };
    // The expected texts are Latin-1 bytes. The literal is split after \xDF because the following
    // "e" is a hex digit and would be read as part of the escape. EPROTO stands for a code without
    // wording of its own, where number and path must do.
    const Case cases[] = {
        {ENOSPC, "E/A-Fehler 28: Auf dem Datentr\xE4ger ist kein Platz mehr frei (/d/keylist.txt)"},
        {EDQUOT, "E/A-Fehler 122: Ihr Speicherkontingent auf diesem Datentr\xE4ger ist ersch\xF6pft (/d/keylist.txt)"},
        {EFBIG, "E/A-Fehler 27: Die Datei w\xFCrde gr\xF6\xDF" "er, als das System erlaubt (/d/keylist.txt)"},
        {ENAMETOOLONG, "E/A-Fehler 36: Der Dateiname ist zu lang (/d/keylist.txt)"},
        {EROFS, "Dateizugriff verweigert: Das Dateisystem ist nur zum Lesen eingeh\xE4ngt (/d/keylist.txt)"},
        {EACCES, "Dateizugriff verweigert: Keine Berechtigung f\xFCr die Datei oder ihren Ordner (/d/keylist.txt)"},
        {EPERM, "Dateizugriff verweigert: Der Vorgang ist f\xFCr diese Datei nicht erlaubt (/d/keylist.txt)"},
        {EISDIR, "Dateizugriff verweigert: An dieser Stelle steht ein Ordner, keine Datei (/d/keylist.txt)"},
        {ENOENT, "Datei nicht gefunden: Die Datei oder ihr Ordner existiert nicht (/d/keylist.txt)"},
        {EIO, "E/A-Fehler 5: Der Datentr\xE4ger meldet einen Lese- oder Schreibfehler (/d/keylist.txt)"},
        {ELOOP, "E/A-Fehler 40: Zu viele symbolische Verkn\xFCpfungen hintereinander, vielleicht ein Kreis "
                "(/d/keylist.txt)"},
        {ETXTBSY, "E/A-Fehler 26: Die Datei wird gerade als Programm ausgef\xFChrt (/d/keylist.txt)"},
        {EPROTO, "E/A-Fehler 71 (/d/keylist.txt)"},
    };
    for (const Case& c : cases) {
        const FileError e = FileError::FromErrno(c.code, "/d/keylist.txt");
        EXPECT_EQ(e.text(), c.text);
        // The code is checked apart from the text, since the messages for refused access and
        // missing files do not contain the number.
        EXPECT_EQ(e.code(), c.code);
    }
}

TEST(FileErrors, RealFailuresOfAChangeComeInWords)
{
    TempDir dir;
    const std::string key = dir.File("keylist.txt");
    WriteBytes(key, kOld);
    ListState s;
    s.KeyFileName = key;
    {
        // One byte less than the old file is too little for the new one, which has the same rows
        // plus a remark. The limit ends with this block and does not touch the second half of the
        // test.
        FileSizeLimit limit(kOld.size() - 1); // the rewritten file cannot be written whole
        try {
            ReplaceRecord(s, 1, Changed());
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            // The message has to name the key file the user knows, whichever file the failed write
            // was aimed at.
            EXPECT_EQ(e.text(), "E/A-Fehler 27: Die Datei w\xFCrde gr\xF6\xDF" "er, als das System erlaubt (" + key
                                    + ")");
        }
    }
    // The two links point at each other, so resolving either never ends and the system gives up
    // with ELOOP. The error must name the path that was passed in, not a later hop.
    ASSERT_EQ(::symlink("loop-b", dir.File("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", dir.File("loop-b").c_str()), 0);
    s.KeyFileName = dir.File("loop-a");
    try {
        ReplaceRecord(s, 1, Changed());
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), ELOOP);
        EXPECT_NE(e.text().find(dir.File("loop-a")), std::string::npos) << e.text();
    }
}

// ---- a file system without hard links ---------------------------------------

TEST(NoHardLinks, FatFileSystemTakesEditAndSortWithCopiedBackups)
{
    if (!RunningAsRoot() || ::access("/dev/fuse", R_OK | W_OK) != 0 || ::access("/usr/bin/fusefat", X_OK) != 0
        || ::access("/usr/sbin/mkfs.fat", X_OK) != 0)
        GTEST_SKIP() << "needs root, /dev/fuse, fusefat and mkfs.fat";
    TempDir dir;
    const std::string image = dir.File("fat.img");
    const std::string mount = dir.File("mnt");
    fs::create_directories(mount);
    // Runs a program by its full path with its output discarded. A program that cannot be started
    // gives 127 and one ended by a signal gives -1, so both count as failure for callers that test
    // for 0. The arguments come by value because execv wants writable strings and a closing null
    // pointer.
    auto run = [](std::vector<std::string> argv) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<char*> args;
            for (auto& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The image has 2048 blocks of 1 KiB, so 2 MiB, which is ample for three small files. A
    // machine that cannot mount it skips the test instead of failing it.
    if (run({"/usr/sbin/mkfs.fat", "-C", image, "2048"}) != 0 || run({"/usr/bin/fusefat", "-o", "rw+", image, mount}) != 0)
        GTEST_SKIP() << "cannot mount a FAT image through FUSE here";
    const std::string key = mount + "/keylist.txt";
    WriteBytes(key, kOld);
    ListState s;
    s.KeyFileName = key;
    // FAT knows no hard links, so here the backup has to be copied because the file system really
    // refuses, not because a hook says so.
    EXPECT_NO_THROW(ReplaceRecord(s, 1, Changed()));
    EXPECT_EQ(ReadBytes(mount + "/keylist.tmp"), kOld);
    const std::string edited = ReadBytes(key);
    EXPECT_NE(edited.find("BBBBB"), std::string::npos);
    EXPECT_NO_THROW(SortKeyFile(s, [] { return true; }));
    // The sort's backup holds the edited state, not kOld: each backup shows the file just before
    // its own change. The edit's .tmp stays beside it, as the listing below confirms.
    EXPECT_EQ(ReadBytes(mount + "/keylist.old"), edited);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(mount))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"keylist.old", "keylist.tmp", "keylist.txt"}));
    run({"/bin/fusermount", "-u", mount});
    // The bare mount folder is empty, so a key file still visible there means the first unmount
    // did not work and the second tool is tried. The mount has to be gone before TempDir clears
    // the folder.
    if (fs::exists(mount + "/keylist.txt"))
        run({"/bin/umount", mount});
}

} // namespace
