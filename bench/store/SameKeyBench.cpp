// The same-key check of one record and the rows with the same keys on a list
// of 1,000,000 records, against a load of "Alle" of that list ("Reference").

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/common/GeneratedKeyFile.h"
#include "store/keyfile/DuplicateKeys.h"
#include "store/keyfile/KeyFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 1000000;

struct Files {
    fs::path dir;
    std::string path;
    Files()
    {
        dir = fs::temp_directory_path() / ("khsame-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / "keylist.txt").string();
        std::string text = MakeKeyFile(kRecords, GroupSpread::Random);
        // Some keys twice, as a list that grew by imports holds them.
        for (int i = 0; i < 1000; ++i)
            text += std::to_string(kRecords + 1 + i) + ";1;Doppelt;Programm;DUPLI-CATE0-00000-00000-"
                    + std::to_string(10000 + i % 500) + ";;\r\n";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    ~Files()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    ListState State() const
    {
        ListState state;
        state.KeyFileName = path;
        state.KeyColumn = RecordColumn::Key;
        return state;
    }
};

Files& Data()
{
    static Files files;
    return files;
}

void Reference_LoadAll(benchmark::State& st)
{
    ListState state = Data().State();
    KeyTable table;
    for (auto _ : st) {
        LoadRows(state, table, 0);
        benchmark::DoNotOptimize(table.RowCount());
    }
}
BENCHMARK(Reference_LoadAll)->Arg(kRecords)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The key is nowhere in the list, so every line is looked at.
void SameKeyCheck_OneRecord(benchmark::State& st)
{
    const ListState state = Data().State();
    for (auto _ : st)
        benchmark::DoNotOptimize(FindSameKey(state, "zzzzz-zzzzz-zzzzz-zzzzz-zzzzz", std::nullopt));
}
BENCHMARK(SameKeyCheck_OneRecord)->Arg(kRecords)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// On a loaded "Alle", as the window asks for the view.
void SameKeyRows_View(benchmark::State& st)
{
    ListState state = Data().State();
    KeyTable table;
    LoadRows(state, table, 0);
    for (auto _ : st)
        benchmark::DoNotOptimize(RowsWithSameKeys(table, RecordColumn::Key));
}
BENCHMARK(SameKeyRows_View)->Arg(kRecords)->MinTime(2.0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
