// Every change of the key file, seen at the system calls it makes: new content
// is on disk before it takes the file's name (or, written in place, before the
// change reports success), a rename is followed by a sync of its folder, and
// any one call failing, or every write coming back short, leaves the key file
// entirely old or entirely new, and entirely old whenever the change reports
// failure. A skipped sync passes every test that only reads files back; only
// the calls show it.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

#include "tests/store/TestFiles.h"
#include "store/keyfile/BulkChange.h"
#include "store/files/FileIO.h"
#include "store/exchange/Import.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyFileChange.h"
#include "store/files/SystemCalls.h"

using namespace testfiles;
using khio::sys::Call;

namespace {

const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
const std::string kOld = kHeader + "2;1;Zeta;Z;ZZZZZ;;\r\n1;1;Alpha;A;AAAAA;;\r\n";

const char* NameOf(Call call)
{
    switch (call) {
    case Call::Write: return "write";
    case Call::PWrite: return "pwrite";
    case Call::Fsync: return "fsync";
    case Call::Ftruncate: return "ftruncate";
    case Call::Rename: return "rename";
    }
    return "?";
}

// The file a descriptor names now, for fsync of a folder as for a file.
std::string PathOfDescriptor(int fd)
{
    std::error_code ec;
    const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    return ec ? std::string() : target.string();
}

std::string Canonical(const char* path)
{
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::string(path) : p.string();
}

struct Event {
    Call call;
    std::string path;   // the file or folder of the descriptor, or the rename's source
    std::string to;     // the rename's target
    long result;
};

// Records every call; can make the call with index `failAt` fail, or every
// write come back with half of what was asked.
class CallLog : public khio::sys::CallWatcher {
public:
    int failAt = -1;
    bool shortWrites = false;
    std::vector<Event> events;

    int Before(Call call, int fd, const char* from, const char* to, size_t& count) override
    {
        pending_ = {call, from ? Canonical(from) : PathOfDescriptor(fd), to ? Canonical(to) : std::string(), 0};
        if (index_++ == failAt)
            return EIO;
        if (shortWrites && (call == Call::Write || call == Call::PWrite) && count > 1)
            count /= 2;
        return 0;
    }
    void After(Call, int, const char*, const char*, long result) override
    {
        pending_.result = result;
        events.push_back(pending_);
    }

    std::string Describe() const
    {
        std::ostringstream out;
        for (const Event& e : events) {
            out << "  " << NameOf(e.call) << ' ' << std::filesystem::path(e.path).filename().string();
            if (!e.to.empty())
                out << " -> " << std::filesystem::path(e.to).filename().string();
            out << " = " << e.result << '\n';
        }
        return out.str();
    }

private:
    int index_ = 0;
    Event pending_{};
};

// Installs a log for one scope.
struct Watching {
    explicit Watching(CallLog& log) { khio::sys::SetCallWatcher(&log); }
    ~Watching() { khio::sys::SetCallWatcher(nullptr); }
};

bool Writes(Call call) { return call == Call::Write || call == Call::PWrite || call == Call::Ftruncate; }

// What every change must show at the calls: each file written is synced after
// its last write and before it is renamed; the folder of every rename is synced
// before the change ends (renames in one folder may share that sync). Returns
// the first breach, or empty.
std::string DurabilityBreach(const std::vector<Event>& events)
{
    std::map<std::string, bool> unsynced;   // written since its last successful sync
    std::set<std::string> foldersToSync;
    for (const Event& e : events) {
        if (Writes(e.call)) {
            unsynced[e.path] = true;
        } else if (e.call == Call::Fsync && e.result == 0) {
            unsynced[e.path] = false;
            foldersToSync.erase(e.path);
        } else if (e.call == Call::Rename && e.result == 0) {
            if (unsynced[e.path])
                return "renamed " + e.path + " before syncing what was written to it";
            unsynced[e.to] = false;
            unsynced.erase(e.path);
            foldersToSync.insert(std::filesystem::path(e.to).parent_path().string());
        }
    }
    for (const auto& [path, pending] : unsynced)
        if (pending && khio::FileExists(path))
            return "left " + path + " written but not synced";
    if (!foldersToSync.empty())
        return "did not sync the folder " + *foldersToSync.begin() + " after renaming into it";
    return {};
}

// One change: `prepare` readies the folder (unwatched), `change` is what the
// calls are watched for.
struct Change {
    const char* name;
    std::function<void(ListState&, TempDir&)> prepare;
    std::function<void(ListState&, TempDir&)> change;
};

KeyFileChange g_receipt;   // the change an undo case takes back

std::vector<Change> Changes()
{
    const KeyRecord record{1, "Neu", "N", "NNNNN", "r"};
    return {
        {"append a record", [](ListState&, TempDir&) {},
         [record](ListState& s, TempDir&) { AppendRecord(s, record); }},
        {"import keys (copy beside, renamed over)",
         [](ListState&, TempDir& dir) { WriteBytes(dir.File("import.txt"), "K1\tR1\r\nK2\tR2\r\n"); },
         [](ListState& s, TempDir& dir) {
             ImportOptions o;
             o.FileName = dir.File("import.txt");
             ImportKeys(s, o);
         }},
        {"rewrite with a linked backup", [](ListState&, TempDir&) {},
         [record](ListState& s, TempDir&) { ReplaceRecord(s, 1, record); }},
        {"rewrite with a copied backup (no links)", [](ListState&, TempDir&) { khio::SetLinkRefusal(EPERM); },
         [](ListState& s, TempDir&) { DeleteRecords(s, {2}); }},
        {"rewrite in place (a second name)",
         [](ListState& s, TempDir& dir) { ASSERT_EQ(::link(s.KeyFileName.c_str(), dir.File("second.txt").c_str()), 0); },
         [](ListState& s, TempDir&) { MoveRecords(s, {1, 2}, 3); }},
        {"undo of an append",
         [record](ListState& s, TempDir&) { AppendRecord(s, record, &g_receipt); },
         [](ListState& s, TempDir&) { TakeBack(s, g_receipt); }},
        {"undo of a rewrite",
         [record](ListState& s, TempDir&) { ReplaceRecord(s, 2, record, RewriteBy{&g_receipt}); },
         [](ListState& s, TempDir&) { TakeBack(s, g_receipt); }},
    };
}

// A fresh list with the change prepared; the key file's content before the change.
std::string Prepare(const Change& c, ListState& s, TempDir& dir)
{
    s.KeyFileName = dir.File("keylist.txt");
    WriteBytes(s.KeyFileName, kOld);
    c.prepare(s, dir);
    return ReadBytes(s.KeyFileName);
}

struct Outcome {
    bool failed = false;
    std::string error;
    std::string content;
    std::vector<std::string> names;
    std::string breach;   // DurabilityBreach of the calls, judged while the files are there
};

Outcome RunChange(const Change& c, CallLog& log, std::string* before = nullptr)
{
    TempDir dir;
    ListState s;
    const std::string old = Prepare(c, s, dir);
    if (before)
        *before = old;
    Outcome out;
    {
        Watching watching(log);
        try {
            c.change(s, dir);
        } catch (const std::exception& e) {
            out.failed = true;
            out.error = e.what();
        }
    }
    khio::SetLinkRefusal(0);
    out.content = ReadBytes(s.KeyFileName);
    out.names = dir.Names();
    out.breach = DurabilityBreach(log.events);
    return out;
}

bool HoldsTemporaryName(const std::vector<std::string>& names)
{
    for (const auto& n : names)
        if (n.find(".~kh") != std::string::npos)
            return true;
    return false;
}

TEST(DurableCalls, EveryChangeSyncsWhatItWritesBeforeItShowsAndTheFolderAfterARename)
{
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.name);
        CallLog log;
        std::string before;
        const Outcome out = RunChange(c, log, &before);
        ASSERT_FALSE(out.failed) << out.error;
        ASSERT_NE(out.content, before) << "the change changed nothing";
        ASSERT_FALSE(log.events.empty());
        EXPECT_EQ(out.breach, "") << "calls:\n" << log.Describe();
    }
}

TEST(DurableCalls, AnyOneFailingCallLeavesTheKeyFileOldOrNewAndOldOnFailure)
{
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.name);
        CallLog clean;
        std::string old;
        const Outcome done = RunChange(c, clean, &old);
        ASSERT_FALSE(done.failed) << done.error;
        for (int k = 0; k < int(clean.events.size()); ++k) {
            SCOPED_TRACE("call " + std::to_string(k) + " fails: " + NameOf(clean.events[size_t(k)].call));
            CallLog log;
            log.failAt = k;
            const Outcome out = RunChange(c, log);
            if (out.failed)
                EXPECT_EQ(out.content, old) << "failed with \"" << out.error << "\" but changed the file";
            else
                EXPECT_EQ(out.content, done.content) << "reported success with other content";
            EXPECT_FALSE(HoldsTemporaryName(out.names));
        }
    }
}

TEST(DurableCalls, WritesThatComeBackShortStillWriteEveryByteWhereItBelongs)
{
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.name);
        CallLog clean;
        const Outcome done = RunChange(c, clean);
        CallLog log;
        log.shortWrites = true;
        const Outcome out = RunChange(c, log);
        ASSERT_FALSE(out.failed) << out.error;
        EXPECT_EQ(out.content, done.content);
    }
}

} // namespace
