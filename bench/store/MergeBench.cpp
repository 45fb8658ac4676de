// The merge of a sync engine's conflict copy into a 1,000,000-record list
// whose copy differs in 1,000 records (500 changed under their id, 500 only in
// the copy), against sorting the same list with the program's own sort.
// bench/run.sh prints the merge as a multiple of the sort; the counters give
// the merge's peak memory above what the process held before, as a multiple
// of the two files' size.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/common/GeneratedKeyFile.h"
#include "store/sync/ConflictMerge.h"
#include "store/keyfile/KeyFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 1000000;

struct BenchFolder {
    fs::path dir = fs::temp_directory_path() / ("khmergebench-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(dir); }
    ~BenchFolder()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
} folder;

void Put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

const std::string& ListText()
{
    static const std::string text = MakeKeyFile(kRecords, GroupSpread::Random);
    return text;
}

// The list with every 2,000th record changed and 500 records of its own after the last id.
const std::string& CopyText()
{
    static const std::string text = [] {
        std::string copy;
        copy.reserve(ListText().size() + 64 * 1024);
        int line = 0;
        size_t pos = 0;
        const std::string& list = ListText();
        while (pos < list.size()) {
            const size_t end = list.find('\n', pos) + 1;
            std::string_view l(list.data() + pos, end - pos);
            if (line > 0 && line % 2000 == 0) {
                copy.append(l.substr(0, l.size() - 3));   // without ";" CR LF
                copy += " auf dem anderen Rechner;\r\n";
            } else {
                copy.append(l);
            }
            pos = end;
            ++line;
        }
        for (int i = 1; i <= 500; ++i)
            copy += std::to_string(kRecords + i) + ";1;Neu;Programm " + std::to_string(i) + ";KEY-" + std::to_string(i) + ";;\r\n";
        return copy;
    }();
    return text;
}

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0)
            return std::strtol(line.c_str() + name.size(), nullptr, 10);
    return -1;
}

// Starts the peak resident memory afresh at what the process holds now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

ListState StateFor(const fs::path& keyFile)
{
    ListState state;
    state.KeyFileName = keyFile.string();
    state.ListFileName = (folder.dir / "list.ini").string();
    return state;
}

void Reference_SortKeyFile(benchmark::State& st)
{
    const fs::path keyFile = folder.dir / "sorted.txt";
    const ListState state = StateFor(keyFile);
    for (auto _ : st) {
        st.PauseTiming();
        Put(keyFile, ListText());
        st.ResumeTiming();
        SortKeyFile(state, [] { return true; });
    }
    st.SetItemsProcessed(st.iterations() * kRecords);
}

void MergeConflictCopy_Records(benchmark::State& st)
{
    const fs::path keyFile = folder.dir / "keylist.txt";
    const fs::path copyFile = folder.dir / "keylist.sync-conflict-20261217-144030-IEEEPWP.txt";
    const double files = static_cast<double>(ListText().size() + CopyText().size());
    double peak = 0;
    MergeReport report;
    for (auto _ : st) {
        st.PauseTiming();
        Put(keyFile, ListText());
        Put(copyFile, CopyText());
        ListState state = StateFor(keyFile);
        ConflictCopy copy{copyFile.string(), SyncEngine::Syncthing, "20261217-144030", "IEEEPWP"};
        const long before = StatusKiB("VmRSS");
        ResetPeak();
        st.ResumeTiming();
        report = MergeConflictCopy(state, copy, MergeChoices());
        st.PauseTiming();
        peak = std::max(peak, static_cast<double>(StatusKiB("VmHWM") - before) * 1024.0);
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kRecords);
    st.counters["taken"] = static_cast<double>(report.Taken);
    st.counters["kept_twice"] = static_cast<double>(report.KeptTwice);
    st.counters["files_MiB"] = files / (1024.0 * 1024.0);
    st.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    st.counters["peak_x_files"] = peak / files;
}

} // namespace

BENCHMARK(Reference_SortKeyFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(MergeConflictCopy_Records)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
