// What makes a change of the key file safe, proven where a kill test cannot:
// failed appends leave the file byte for byte, the lock excludes writers even
// while the file's name is rewritten, line breaks and separators are refused,
// and a rewrite takes its file-system steps in the order that survives a crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/wait.h>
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

const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
const std::string kOld = kHeader + "2;1;Zeta;Z;ZZZZZ;;\r\n1;1;Alpha;A;AAAAA;;\r\n";

// Runs body in a child whose files may grow only to `limit` bytes; returns
// the child's exit status (body's return value, or 99 for an escaped exception).
int WithFileSizeLimitInChild(rlim_t limit, const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
        int status = 99;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- failed appends ---------------------------------------------------------

TEST(FailedAppend, LeavesTheKeyFileByteForByte)
{
    struct Case {
        const char* name;
        bool secondName; // several names: the import appends in place
        std::function<void(ListState&, const std::string& folder)> append;
    };
    // The import file is written before the limit is set; only the key file's writes meet it.
    const auto importMany = [](ListState& s, const std::string& folder) {
        ImportOptions o;
        o.FileName = folder + "/import.txt";
        ImportKeys(s, o);
    };
    std::string importLines;
    for (int i = 0; i < 200; ++i)
        importLines += "KEY" + std::to_string(i) + "\tBemerkung\r\n";
    const std::vector<Case> cases = {
        {"append", false, [](ListState& s, const std::string&) { AppendRecord(s, KeyRecord{1, "M", "P", "K", "R"}); }},
        {"import", false, importMany},
        {"import in place", true, importMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string key = dir.File("keylist.txt");
        WriteBytes(key, kOld);
        WriteBytes(dir.File("import.txt"), importLines);
        if (c.secondName) {
            ASSERT_EQ(::link(key.c_str(), dir.File("zweiter-name.txt").c_str()), 0);
        }
        // A few bytes fit, the record does not: the write stops partway.
        const int status = WithFileSizeLimitInChild(kOld.size() + 5, [&] {
            ListState s;
            s.KeyFileName = key;
            try {
                c.append(s, dir.Path());
            } catch (const FileError& e) {
                return e.code() == EFBIG ? 0 : 2;
            }
            return 1;
        });
        EXPECT_EQ(status, 0) << "1: no error, 2: another error than EFBIG";
        EXPECT_EQ(ReadBytes(key), kOld);
    }
}

// ---- the lock itself --------------------------------------------------------

TEST(Lock, ReadIncrementWriteCyclesLoseNothingWhileTheNameIsRewritten)
{
    TempDir dir;
    const std::string counter = dir.File("counter.txt");
    WriteBytes(counter, "0");
    constexpr int kWorkers = 4;
    constexpr int kCycles = 250;
    std::fflush(nullptr);
    std::vector<pid_t> pids;
    for (int w = 0; w < kWorkers; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                for (int i = 0; i < kCycles; ++i) {
                    FileLock lock(counter, std::chrono::seconds(20));
                    const long n = std::stol(khio::ReadFile(lock.path()));
                    ::usleep(100); // room for anyone the lock fails to keep out
                    // In place, so that only the lock keeps two increments apart.
                    const int fd = ::open(lock.path().c_str(), O_WRONLY | O_TRUNC);
                    const std::string text = std::to_string(n + 1);
                    if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()))
                        ::_exit(2);
                    ::close(fd);
                }
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        pids.push_back(pid);
    }
    // The rewriter: under the lock, a new file with the same content takes the name.
    const pid_t rewriter = ::fork();
    if (rewriter == 0) {
        try {
            for (;;) {
                FileLock lock(counter, std::chrono::seconds(20));
                khio::ReplaceFile(lock.path(), khio::ReadFile(lock.path()));
            }
        } catch (...) {
            ::_exit(1);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::kill(rewriter, SIGKILL);
    ::waitpid(rewriter, nullptr, 0);
    EXPECT_EQ(ReadBytes(counter), std::to_string(kWorkers * kCycles));
}

// ---- what the files cannot hold ---------------------------------------------

TEST(Refused, SeparatorsAndLineBreaksInEveryFieldAndListValue)
{
    const std::vector<std::string> bad = {";", "\r", "\n", "\r\n"};
    for (const std::string& b : bad) {
        const std::string text = "vor" + b + "nach";
        SCOPED_TRACE(::testing::PrintToString(b));
        // The four record fields, written by an append and by an edit.
        for (int field = 0; field < 4; ++field) {
            SCOPED_TRACE(field);
            TempDir dir;
            ListState s;
            s.KeyFileName = dir.File("keylist.txt");
            WriteBytes(s.KeyFileName, kOld);
            KeyRecord r{1, "M", "P", "K", "R"};
            std::string* fields[] = {&r.Manufacturer, &r.Program, &r.Key, &r.Remark};
            *fields[field] = text;
            EXPECT_THROW(AppendRecord(s, r), AppError);
            EXPECT_THROW(ReplaceRecord(s, 1, r), AppError);
            EXPECT_EQ(ReadBytes(s.KeyFileName), kOld);
        }
        // The column captions a new list writes into its key file's first line.
        {
            TempDir dir;
            EXPECT_THROW(CreateKeyFile(dir.File("keylist.txt"), {"Hersteller", text, "Schl\xFCssel", "Bemerkung"}),
                         AppError);
            EXPECT_FALSE(Exists(dir.File("keylist.txt")));
        }
        if (b == ";")
            continue; // a list file value may hold ";": only a line's start makes it a comment
        // Every value a new list writes into its list file.
        const std::vector<std::function<void(NewListSettings&)>> values = {
            [&](NewListSettings& n) { n.Settings.GroupNames = {text}; },
            [&](NewListSettings& n) { n.Settings.Title = text; },
            [&](NewListSettings& n) { n.WidthTexts = {"10", "2" + text}; },
        };
        for (size_t v = 0; v < values.size(); ++v) {
            SCOPED_TRACE("list value " + std::to_string(v));
            TempDir dir;
            NewListSettings n;
            values[v](n);
            EXPECT_THROW(WriteListSettings(dir.File("keyhoard.ini"), n), AppError);
            EXPECT_FALSE(Exists(dir.File("keyhoard.ini")));
        }
    }
}

// ---- the order of a safe rewrite --------------------------------------------

std::mutex stepsMutex;
std::vector<khio::FileStep> steps;

void RecordStep(khio::FileStep step, const std::string&)
{
    std::lock_guard<std::mutex> hold(stepsMutex);
    steps.push_back(step);
}

using khio::FileStep;

// Position of step in what was recorded; -1 when it never happened.
long Position(FileStep step)
{
    const auto it = std::find(steps.begin(), steps.end(), step);
    return it == steps.end() ? -1 : long(it - steps.begin());
}

TEST(RewriteOrder, NewContentSyncedThenBackupThenRenameThenFolderSynced)
{
    struct Case {
        const char* name;
        std::vector<std::vector<FileStep>> order; // each group after the one before
        std::function<void(ListState&, const std::string& folder)> change;
    };
    using S = FileStep;
    const std::vector<Case> cases = {
        {"edit",
         {{S::TempWritten}, {S::TempSynced}, {S::BackupLinked}, {S::BackupMovedIntoPlace}, {S::MovedIntoPlace},
          {S::FolderSynced}},
         [](ListState& s, const std::string&) { ReplaceRecord(s, 1, KeyRecord{1, "A", "B", "C", "D"}); }},
        {"sort",
         {{S::TempWritten}, {S::TempSynced}, {S::BackupLinked}, {S::BackupMovedIntoPlace}, {S::MovedIntoPlace},
          {S::FolderSynced}},
         [](ListState& s, const std::string&) { SortKeyFile(s, [] { return true; }); }},
        {"import",
         {{S::TempSynced}, {S::MovedIntoPlace}, {S::FolderSynced}},
         [](ListState& s, const std::string& folder) {
             WriteBytes(folder + "/import.txt", "NEU-1\r\n");
             ImportOptions o;
             o.FileName = folder + "/import.txt";
             ImportKeys(s, o);
         }},
        {"edit of a file with two names",
         {{S::BackupCopied}, {S::BackupMovedIntoPlace}, {S::FolderSynced}, {S::WrittenInPlace}, {S::InPlaceSynced}},
         [](ListState& s, const std::string& folder) {
             ::link(s.KeyFileName.c_str(), (folder + "/zweiter-name.txt").c_str());
             ReplaceRecord(s, 1, KeyRecord{1, "A", "B", "C", "D"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ListState s;
        s.KeyFileName = dir.File("keylist.txt");
        WriteBytes(s.KeyFileName, kOld);
        steps.clear();
        khio::SetStepRecorder(RecordStep);
        c.change(s, dir.Path());
        khio::SetStepRecorder(nullptr);
        long previous = -1;
        for (const auto& group : c.order) {
            for (FileStep step : group) {
                const long at = Position(step);
                EXPECT_GT(at, previous) << "step " << int(step) << " missing or too early";
                previous = std::max(previous, at);
            }
        }
    }
}

} // namespace
