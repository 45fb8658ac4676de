// Timings of the key file operations on a list of 100,000 records. The
// benchmark whose name starts with "Reference" reads the same file's bytes and
// splits its lines; bench/run.sh prints every other timing as a multiple of it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bench/common/GeneratedKeyFile.h"
#include "store/files/FileIO.h"
#include "store/exchange/Import.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyTable.h"
#include "store/base/Text.h"

namespace fs = std::filesystem;

namespace {

// Besides the size of the generated list, this is the highest id given to AppendRecord and the
// number of lines in the import file, so a change here reaches almost every timing.
constexpr int kRecords = 100000;
const std::string& kHeader = kBenchHeader;


// One temporary directory serves the whole run. The process id in its name keeps two runs at the
// same time from writing into each other's files. Benchmarks that change their file take a
// separate name from Path, because big has to stay as generated for the ones that only read.
struct Files {
    fs::path dir;
    std::string bigText;      // 100,000 records
    std::string big;          // path of a file holding bigText, never changed
    Files()
    {
        dir = fs::temp_directory_path() / ("khbench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        bigText = MakeKeyFile(kRecords, GroupSpread::Random);
        big = (dir / "keylist.txt").string();
        Put(big, bigText);
    }
    // The overload with an error code reports a failed removal through ec; an exception leaving a
    // destructor would end the program.
    ~Files()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Binary mode keeps the line ends exactly as text has them, and trunc drops what an earlier
    // pass left. The stream closes when Put returns, so the next call reads the whole file.
    static void Put(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

// Built on the first call and kept until the program ends. The benchmarks make that call before
// their timing loop, so generating the 100,000 records is not part of a timing, even though the
// library may run a benchmark function several times.
Files& Data()
{
    static Files files;
    return files;
}

void Reference_ReadAndSplitLines(benchmark::State& st)
{
    const std::string& path = Data().big;
    for (auto _ : st) {
        // The least any load does: the file's bytes and where each line is.
        const std::string bytes = khio::ReadFile(path);
        // The views point into bytes, so they are valid only within this pass. The vector starts
        // empty each time, which makes its growth part of the measured work.
        std::vector<std::string_view> lines;
        khio::ForEachLine(bytes, [&](std::string_view line) { lines.push_back(line); });
        benchmark::DoNotOptimize(lines.data());
    }
    // The same count per pass as in LoadRows_AllGroups, so the items per second of the two can be
    // compared directly.
    st.SetItemsProcessed(st.iterations() * (kRecords + 1));
}
BENCHMARK(Reference_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

// The argument is the group filter, 0 for all groups. State and table are made once, so from the
// second pass on a load goes into a table that the pass before has filled.
void LoadRows_AllGroups(benchmark::State& st)
{
    ListState state;
    state.KeyFileName = Data().big;
    KeyTable table;
    for (auto _ : st) {
        LoadRows(state, table, static_cast<int>(st.range(0)));
        benchmark::DoNotOptimize(table.RowCount());
    }
    // Counts the lines of the file and not the rows kept: with filter 2 it is still 100,001 per
    // pass.
    st.SetItemsProcessed(st.iterations() * (kRecords + 1));
}
BENCHMARK(LoadRows_AllGroups)->Arg(0)->Unit(benchmark::kMillisecond);

// Shares the body above and exists for its own name in the results; only the registered argument,
// 2 instead of 0, differs.
void LoadRows_GroupFilter(benchmark::State& st)
{
    LoadRows_AllGroups(st);
}
BENCHMARK(LoadRows_GroupFilter)->Arg(2)->Unit(benchmark::kMillisecond);

void AppendRecord_OneRecord(benchmark::State& st)
{
    const std::string path = Data().Path("append.txt");
    // Written once per run of the function, not per pass: each append meets the file as the one
    // before left it.
    Files::Put(path, Data().bigText);
    ListState state;
    state.KeyFileName = path;
    // No load runs here to fill the state, so the highest id is set by hand to fit the generated
    // list.
    state.HighestId = kRecords;
    const KeyRecord record{1, "Hersteller", "Programm", "AAAAA-BBBBB-CCCCC-DDDDD-EEEEE", "neu"};
    for (auto _ : st)
        AppendRecord(state, record);
}
BENCHMARK(AppendRecord_OneRecord)->Unit(benchmark::kMicrosecond);

void ReplaceRecord_OneOf100k(benchmark::State& st)
{
    const std::string path = Data().Path("replace.txt");
    Files::Put(path, Data().bigText);
    ListState state;
    state.KeyFileName = path;
    const KeyRecord record{2, "Neu", "Programm", "AAAAA-BBBBB-CCCCC-DDDDD-EEEEE", "ersetzt"};
    // The id or position 50000 is the same in every pass and the file is not restored in between,
    // so only the first pass meets the list as generated.
    for (auto _ : st)
        ReplaceRecord(state, 50000, record);
}
BENCHMARK(ReplaceRecord_OneOf100k)->Unit(benchmark::kMillisecond);

void ImportKeys_100kLines(benchmark::State& st)
{
    const std::string keyPath = Data().Path("import-target.txt");
    ImportOptions options;
    options.FileName = Data().Path("import.txt");
    options.Manufacturer = "Hersteller";
    options.Program = "Programm";
    options.Group = 1;
    options.DefaultRemark = "importiert";
    {
        std::string text;
        // The last block runs from 10000 to 109999, so no two keys are equal; from i = 90000 on it
        // has six digits. Lines with i = 0, 3, 6 and so on end after the key, the two between them
        // carry a tab and a remark, so both line forms are imported.
        for (int i = 0; i < kRecords; ++i)
            text += "abcde-fghij-klmno-pqrst-" + std::to_string(10000 + i) + (i % 3 ? "\tnotiz\r\n" : "\r\n");
        Files::Put(options.FileName, text);
    }
    for (auto _ : st) {
        // Each pass starts with a key file holding only the header and with a new state. Without
        // this the second pass would import into a list that already has the records of the first.
        // Writing the file is kept out of the time.
        st.PauseTiming();
        Files::Put(keyPath, kHeader);
        ListState state;
        state.KeyFileName = keyPath;
        st.ResumeTiming();
        ImportKeys(state, options);
    }
    st.SetItemsProcessed(st.iterations() * kRecords);
}
BENCHMARK(ImportKeys_100kLines)->Unit(benchmark::kMillisecond);

void SortKeyFile_Lines(benchmark::State& st)
{
    const int lines = static_cast<int>(st.range(0));
    const std::string text = MakeKeyFile(lines, GroupSpread::Random);
    // The line count in the name gives the runs with 1,000 and 10,000 lines a file each.
    const std::string path = Data().Path("sort-" + std::to_string(lines) + ".txt");
    ListState state;
    state.KeyFileName = path;
    for (auto _ : st) {
        st.PauseTiming();
        Files::Put(path, text); // unsorted again, so every run does the same work
        st.ResumeTiming();
        // The callback agrees at once, so no question to a user enters the time.
        SortKeyFile(state, [] { return true; });
    }
    st.SetItemsProcessed(st.iterations() * lines);
}
BENCHMARK(SortKeyFile_Lines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
