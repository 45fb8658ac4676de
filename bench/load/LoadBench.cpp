// LoadRows at 100,000 and 1,000,000 records, on "Alle" and on one group, beside
// the least any load does on the same file in the same run: reading its bytes
// into storage kept between runs and finding every line ("Reference", one per size).

#include <benchmark/benchmark.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/load/LoadList.h"
#include "store/files/FileIO.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyTable.h"

namespace fs = std::filesystem;

namespace {

loadbench::BenchLists& Files()
{
    static loadbench::BenchLists lists("khloadbench");
    return lists;
}

void Reference_ReadAndSplit(benchmark::State& st)
{
    const std::string& path = Files().KeyFile(static_cast<int>(st.range(0)));
    const size_t size = fs::file_size(path);
    std::unique_ptr<char[]> bytes(new char[size + 1]);
    std::vector<std::string_view> lines;
    const auto pass = [&] {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        size_t got = 0;
        for (ssize_t n; (n = ::read(fd, bytes.get() + got, size + 1 - got)) > 0;)
            got += static_cast<size_t>(n);
        ::close(fd);
        lines.clear();
        khio::ForEachLine(std::string_view(bytes.get(), got), [&](std::string_view line) { lines.push_back(line); });
        benchmark::DoNotOptimize(lines.data());
    };
    // One untimed pass first, as the loads below get one: both then run on
    // storage already in memory, as every reload after the first does.
    pass();
    for (auto _ : st)
        pass();
    st.counters["MiB"] = static_cast<double>(size) / (1 << 20);
}
BENCHMARK(Reference_ReadAndSplit)->Arg(100000)->Arg(1000000)->MinTime(2.0)->Unit(benchmark::kMillisecond);

void Load(benchmark::State& st, int filter)
{
    ListState state;
    state.KeyFileName = Files().KeyFile(static_cast<int>(st.range(0)));
    KeyTable table;
    LoadRows(state, table, filter);
    for (auto _ : st) {
        LoadRows(state, table, filter);
        benchmark::DoNotOptimize(table.RowCount());
    }
    st.counters["rows"] = table.RowCount();
}

void LoadRows_Alle(benchmark::State& st) { Load(st, 0); }
BENCHMARK(LoadRows_Alle)->Arg(100000)->Arg(1000000)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The window's load, which also notes the file as read for the refresh.
void LoadRows_AlleAsTheWindowLoads(benchmark::State& st)
{
    ListState state;
    state.KeyFileName = Files().KeyFile(static_cast<int>(st.range(0)));
    KeyTable table;
    SeenKeyFile seen;
    LoadRows(state, table, 0, &seen);
    for (auto _ : st) {
        LoadRows(state, table, 0, &seen);
        benchmark::DoNotOptimize(table.RowCount());
    }
}
BENCHMARK(LoadRows_AlleAsTheWindowLoads)->Arg(1000000)->MinTime(2.0)->Unit(benchmark::kMillisecond);

void LoadRows_Group2(benchmark::State& st) { Load(st, 2); }
BENCHMARK(LoadRows_Group2)->Arg(100000)->Arg(1000000)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// A reload that switches from one group to "Alle", as a tab switch does.
void LoadRows_Group2ThenAlle(benchmark::State& st)
{
    ListState state;
    state.KeyFileName = Files().KeyFile(static_cast<int>(st.range(0)));
    KeyTable table;
    for (auto _ : st) {
        LoadRows(state, table, 2);
        LoadRows(state, table, 0);
        benchmark::DoNotOptimize(table.RowCount());
    }
}
BENCHMARK(LoadRows_Group2ThenAlle)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Asking for every cell of the first 1,000 rows, as a grid's screenfuls do.
void Cells_First1000Rows(benchmark::State& st)
{
    ListState state;
    state.KeyFileName = Files().KeyFile(static_cast<int>(st.range(0)));
    KeyTable table;
    LoadRows(state, table, 0);
    for (auto _ : st) {
        size_t bytes = 0;
        for (int row = 1; row <= 1000; ++row)
            for (int col = 0; col < 5; ++col)
                bytes += table.Cell(row, ColumnAt(col)).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(Cells_First1000Rows)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
