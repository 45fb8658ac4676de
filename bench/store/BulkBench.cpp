// Deleting and moving 1,000 selected records of a list of 1,000,000, and taking
// each back, against the edit of one record of the same list ("Reference").

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/common/GeneratedKeyFile.h"
#include "store/keyfile/BulkChange.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyFileChange.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 1000000;
constexpr int kSelected = 1000;

struct Files {
    fs::path dir;
    std::string text;
    Files()
    {
        dir = fs::temp_directory_path() / ("khbulk-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        text = MakeKeyFile(kRecords, GroupSpread::Random);
    }
    ~Files()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A fresh key file holding the generated list.
    ListState Fresh(const std::string& name) const
    {
        ListState state;
        state.KeyFileName = (dir / name).string();
        std::ofstream(state.KeyFileName, std::ios::binary | std::ios::trunc) << text;
        return state;
    }
};

Files& Data()
{
    static Files files;
    return files;
}

// Ids spread over the whole file, as a selection on "Alle" would be; `shift`
// picks another such set, so repeated deletes on one file find records.
std::vector<int32_t> SelectedIds(int shift = 0)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < kSelected; ++i)
        ids.push_back(1 + shift + i * (kRecords / kSelected));
    return ids;
}

void Reference_EditOneRecord(benchmark::State& st)
{
    const ListState state = Data().Fresh("edit.txt");
    const KeyRecord record{2, "Neu", "Programm", "AAAAA-BBBBB-CCCCC-DDDDD-EEEEE", "ersetzt"};
    for (auto _ : st)
        ReplaceRecord(state, kRecords / 2, record);
}
BENCHMARK(Reference_EditOneRecord)->Arg(kRecords)->Iterations(8)->Unit(benchmark::kMillisecond);

void DeleteRecords_1000(benchmark::State& st)
{
    // One file for every run, as the edit has: the runs differ only in the change.
    const ListState state = Data().Fresh("delete.txt");
    int shift = 0;
    for (auto _ : st)
        DeleteRecords(state, SelectedIds(shift++));
}
BENCHMARK(DeleteRecords_1000)->Arg(kRecords)->Iterations(8)->Unit(benchmark::kMillisecond);

void MoveRecords_1000(benchmark::State& st)
{
    const std::vector<int32_t> ids = SelectedIds();
    int32_t group = 0;
    const ListState state = Data().Fresh("move.txt");
    for (auto _ : st)
        MoveRecords(state, ids, group++ % 4);
}
BENCHMARK(MoveRecords_1000)->Arg(kRecords)->Iterations(8)->Unit(benchmark::kMillisecond);

// Taking back a rewrite that changed `ids`; the rewrite itself is not timed.
template <class Change>
void TakeBackRewrite(benchmark::State& st, Change&& change)
{
    ListState state = Data().Fresh("undo.txt");
    for (auto _ : st) {
        st.PauseTiming();
        KeyFileChange receipt;
        change(state, receipt);
        st.ResumeTiming();
        TakeBack(state, receipt);
    }
}

void UndoDelete_1000(benchmark::State& st)
{
    const std::vector<int32_t> ids = SelectedIds();
    TakeBackRewrite(st, [&](ListState& state, KeyFileChange& receipt) { DeleteRecords(state, ids, &receipt); });
}
BENCHMARK(UndoDelete_1000)->Arg(kRecords)->Iterations(8)->Unit(benchmark::kMillisecond);

void UndoMove_1000(benchmark::State& st)
{
    const std::vector<int32_t> ids = SelectedIds();
    TakeBackRewrite(st, [&](ListState& state, KeyFileChange& receipt) { MoveRecords(state, ids, 3, &receipt); });
}
BENCHMARK(UndoMove_1000)->Arg(kRecords)->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
