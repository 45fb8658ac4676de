// A change of the key file killed at any moment leaves the key file whole,
// entirely old or entirely new (a rewrite and an import alike), the backup the
// previous file, and nothing of ours beside it once the next window has opened.

#include <chrono>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>

#include <gtest/gtest.h>

#include "DurabilityFiles.h"
#include "WorkerProcess.h"

using namespace durability;

namespace {

constexpr int kRecords = 100000;
constexpr int kKills = 100;

struct KillCase {
    const char* name;
    std::vector<std::string> args; // after the key file; "@import" names the import file
    const char* backup;            // the backup this change leaves, or nullptr
};

std::string ImportLines(int lines)
{
    std::string out;
    for (int i = 0; i < lines; ++i)
        out += "IMPORT-" + std::to_string(i) + "-ABCDE-FGHIJ\tRechner " + std::to_string(i % 97) + "\r\n";
    return out;
}

class KillDuringChange : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillDuringChange, KeyFileIsWholeAndNothingElseStays)
{
    const KillCase& c = GetParam();
    Folder dir;
    const std::string key = dir.Path("keylist.txt");
    const std::string importFile = dir.Path("import.txt");
    Write(importFile, ImportLines(60000)); // several pieces of whole lines
    std::vector<std::string> args{key};
    for (const std::string& a : c.args)
        args.push_back(a == "@import" ? importFile : a);

    const std::string before = MakeKeyFile(kRecords);
    Write(key, before);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunWorker(args), 0);
    const auto duration = std::chrono::steady_clock::now() - start;
    const std::string after = Read(key);
    ASSERT_NE(after, before);

    std::set<std::string> allowed{"keylist.txt", "keylist.txt.lock", "import.txt"};
    if (c.backup)
        allowed.insert(c.backup);

    std::mt19937 rng(2026);
    std::uniform_int_distribution<long long> delayNs(
        0, std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count() * 13 / 10);
    int killedMidway = 0;
    for (int i = 0; i < kKills; ++i) {
        for (const std::string& name : dir.Names())
            if (name != "import.txt")
                std::filesystem::remove(dir.Path(name));
        Write(key, before);
        // Every tenth kill lands exactly between two steps of a rewrite.
        const bool atPoint = i % 10 == 0;
        std::vector<std::string> env;
        if (atPoint)
            env.push_back(c.backup && i % 20 == 0 ? "KH_PAUSE_AT=backup" : "KH_PAUSE_AT=temp");
        WorkerProcess worker(args, env);
        if (atPoint)
            ASSERT_TRUE(worker.WaitForMark()) << worker.ErrorText();
        else
            std::this_thread::sleep_for(std::chrono::nanoseconds(delayNs(rng)));
        worker.Kill();
        const int status = worker.Wait();
        if (WIFSIGNALED(status))
            ++killedMidway;

        ASSERT_TRUE(std::filesystem::exists(key)) << "kill " << i;
        const std::string now = Read(key);
        ASSERT_TRUE(now == before || now == after) << "kill " << i << ": key file neither old nor new";
        if (c.backup && std::filesystem::exists(dir.Path(c.backup))) {
            ASSERT_EQ(Read(dir.Path(c.backup)), before) << "kill " << i;
        }

        std::string error;
        ASSERT_EQ(RunWorker({key, "tidy"}, &error), 0) << error;
        for (const std::string& name : dir.Names())
            ASSERT_TRUE(allowed.count(name)) << "kill " << i << " left " << name;
    }
    RecordProperty("killedMidway", killedMidway);
    std::printf("%s: %d kills, %d before the change had ended\n", c.name, kKills, killedMidway);
    EXPECT_GT(killedMidway, kKills / 4) << "the kills mostly missed the change";
}

INSTANTIATE_TEST_SUITE_P(Changes, KillDuringChange,
                         ::testing::Values(KillCase{"replace", {"replace", "50000", "Ge\xE4ndert"}, "keylist.tmp"},
                                           KillCase{"sort", {"sort"}, "keylist.old"},
                                           KillCase{"import", {"import", "@import"}, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
