// Two windows (two processes) changing one list at once: ids stay unique and
// nothing either of them wrote is lost.

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "DurabilityFiles.h"
#include "WorkerProcess.h"

using namespace durability;

namespace {

// Runs per pair of workers; the run number is also the seed of the key file, so runs start from
// different lists.
constexpr int kRuns = 5;

// What one run damaged, or the sum over the runs of a pair; all zero means the list came through
// whole.
struct Outcome {
    int duplicateIds = 0;
    int missing = 0;
    int brokenLines = 0;
};

// Checks the key file after a run: every id once, every expected key present.
Outcome Inspect(const std::string& bytes, const std::vector<std::string>& expectedKeys)
{
    Outcome out;
    std::map<std::string, int> ids;
    std::map<std::string, int> keys;
    for (const auto& fields : Records(bytes)) {
        // A whole record has seven fields with the last one empty. Two lines run together or a
        // line cut short fail this and are left out of both maps, so an expected key on such a
        // line also counts as missing.
        if (fields.size() != 7 || !fields[6].empty()) {
            ++out.brokenLines;
            continue;
        }
        ++ids[fields[0]];
        ++keys[fields[4]];
    }
    // An id found three times adds 2, one found once adds 0.
    for (const auto& [id, n] : ids)
        out.duplicateIds += n - 1;
    // A key written twice counts as missing just as a lost one does; operator[] yields 0 for a key
    // that was not found.
    for (const std::string& key : expectedKeys)
        if (keys[key] != 1)
            ++out.missing;
    return out;
}

// Keys("IA", 2000) gives IA0 to IA1999, the same texts ImportFile("IA", 2000) puts before the tab,
// so the two must go on numbering alike.
std::vector<std::string> Keys(const std::string& tag, int count)
{
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(tag + std::to_string(i));
    return keys;
}

// An argument starting with '@' names a file in the run's folder, which does not exist yet when
// the cases are built.
struct PairCase {
    const char* name;
    std::vector<std::string> first;  // worker arguments after the key file
    std::vector<std::string> second;
    std::vector<std::string> expected; // keys that must each be there once
};

std::string ImportFile(const std::string& tag, int lines)
{
    std::string out;
    for (int i = 0; i < lines; ++i)
        out += tag + std::to_string(i) + "\tImport\r\n";
    return out;
}

class TwoWindows : public ::testing::TestWithParam<PairCase> {};

TEST_P(TwoWindows, IdsStayUniqueAndNothingIsLost)
{
    const PairCase& c = GetParam();
    Outcome total;
    for (int run = 0; run < kRuns; ++run) {
        // Declared before the workers, so it is destroyed after them: if an assertion leaves the
        // test early, the workers are killed and reaped before their folder is removed.
        Folder dir;
        const std::string key = dir.Path("keylist.txt");
        // The generated keys are five blocks joined by '-', so they cannot be mistaken for an
        // expected key such as "A17".
        Write(key, MakeKeyFile(1000, run));
        Write(dir.Path("a.txt"), ImportFile("IA", 2000));
        Write(dir.Path("b.txt"), ImportFile("IB", 2000));
        const auto argsOf = [&](const std::vector<std::string>& tail) {
            std::vector<std::string> args{key};
            for (const std::string& a : tail)
                args.push_back(a[0] == '@' ? dir.Path(a.substr(1)) : a);
            return args;
        };
        // Both workers get the same path, and the file is created only once both processes have
        // been started, so that their changes overlap.
        const std::string go = "KH_GO=" + dir.Path("go");
        WorkerProcess first(argsOf(c.first), {go});
        WorkerProcess second(argsOf(c.second), {go});
        Write(dir.Path("go"), "");
        // Both must have ended before the key file is read, or Inspect could see a change half
        // done. The order of the two waits does not matter.
        const int a = first.Wait(), b = second.Wait();
        ASSERT_TRUE(WIFEXITED(a) && WEXITSTATUS(a) == 0) << first.ErrorText();
        ASSERT_TRUE(WIFEXITED(b) && WEXITSTATUS(b) == 0) << second.ErrorText();
        std::vector<std::string> expected = c.expected;
        const Outcome out = Inspect(Read(key), expected);
        // Summed here and judged after the loop, so the printed line covers all the runs even when
        // an early one did damage.
        total.duplicateIds += out.duplicateIds;
        total.missing += out.missing;
        total.brokenLines += out.brokenLines;
    }
    std::printf("%s: %d runs, %d duplicate ids, %d records lost, %d broken lines\n", c.name, kRuns,
                total.duplicateIds, total.missing, total.brokenLines);
    EXPECT_EQ(total.duplicateIds, 0);
    EXPECT_EQ(total.missing, 0);
    EXPECT_EQ(total.brokenLines, 0);
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The expected lists hold only keys that a worker adds; the edits and sorts running beside them
// are judged by their exit code and by the id and line counts.
INSTANTIATE_TEST_SUITE_P(
    Changes, TwoWindows,
    ::testing::Values(
        PairCase{"appends", {"append", "200", "A"}, {"append", "200", "B"}, Join(Keys("A", 200), Keys("B", 200))},
        PairCase{"imports", {"import", "@a.txt"}, {"import", "@b.txt"}, Join(Keys("IA", 2000), Keys("IB", 2000))},
        PairCase{"edit_while_append", {"replace-loop", "40", "500"}, {"append", "200", "B"}, Keys("B", 200)},
        PairCase{"sort_while_append", {"sort-loop", "10"}, {"append", "200", "B"}, Keys("B", 200)},
        PairCase{"import_while_sort", {"import", "@a.txt"}, {"sort-loop", "5"}, Keys("IA", 2000)}),
    [](const auto& info) { return std::string(info.param.name); });

// Two windows save an edit of one record at the same moment, each checked
// against what it loaded: the check runs under the lock, so exactly one edit
// is written and the other window is told, never both written one over the other.
TEST(TwoCheckedEdits, OneIsWrittenAndTheOtherRefused)
{
    for (int run = 0; run < 4 * kRuns; ++run) {
        Folder dir;
        const std::string key = dir.Path("keylist.txt");
        Write(key, MakeKeyFile(1000, run));
        const std::string go = "KH_GO=" + dir.Path("go");
        WorkerProcess first({key, "replace-checked", "500", "Erster"}, {go, "KH_READY=1"});
        WorkerProcess second({key, "replace-checked", "500", "Zweiter"}, {go, "KH_READY=1"});
        // Both have read the record before either changes it.
        ASSERT_TRUE(first.WaitForMark());
        // The go file may come only after both marks. Created earlier, it could let one worker
        // save before the other had loaded the record, and then both checks could pass. A mark
        // sent while the first wait blocks stays in its pipe.
        ASSERT_TRUE(second.WaitForMark());
        Write(dir.Path("go"), "");
        const int a = first.Wait(), b = second.Wait();
        ASSERT_TRUE(WIFEXITED(a) && WIFEXITED(b)) << first.ErrorText() << second.ErrorText();
        const int codeA = WEXITSTATUS(a), codeB = WEXITSTATUS(b);
        // Exit code 0 stands for the edit written, 3 for the edit refused. Two zeros would mean
        // one edit went over the other, two threes that neither was saved.
        ASSERT_TRUE((codeA == 0 && codeB == 3) || (codeA == 3 && codeB == 0))
            << "run " << run << ": exit " << codeA << " and " << codeB << first.ErrorText() << second.ErrorText();
        std::string written;
        // The file must hold the edit of the worker that reported success. If record 500 were
        // gone, written would stay empty and the comparison would fail.
        for (const auto& fields : Records(Read(key)))
            if (fields[0] == "500")
                written = fields[2];
        EXPECT_EQ(written, codeA == 0 ? "Erster" : "Zweiter") << "run " << run;
    }
}

} // namespace
