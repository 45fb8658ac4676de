// The CSV import of 100,000 rows against appending as many records through the
// existing import ("Reference"), in the same run; and its peak memory against
// the size of the CSV file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/common/GeneratedKeyFile.h"
#include "store/exchange/CsvImport.h"
#include "store/exchange/Import.h"
#include "store/keyfile/ListState.h"

namespace {

constexpr int kRows = 100000;
const std::string kList = "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n[Spalten]\r\nKey=4\r\n1=1\r\n[Optionen]\r\nTitel=Bench\r\n";

struct Files {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("khcsvbench-" + std::to_string(::getpid()));
    std::string list = (dir / "list.ini").string();
    std::string keys = (dir / "keylist.txt").string();
    std::string csv = (dir / "import.csv").string();
    std::string plain = (dir / "import.txt").string();
    size_t csvSize = 0;

    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    Files()
    {
        std::filesystem::create_directories(dir);
        Write(list, kList);
        std::mt19937 rng(4711);
        // keyhoards' own ";" form, groups by name, a remark in every third row.
        std::string csvText = "\xEF\xBB\xBFGruppe;Hersteller;Programm;Schl\xC3\xBCssel;Bemerkung\r\n";
        std::string plainText;
        for (int i = 0; i < kRows; ++i) {
            std::string key;
            AppendRandomKey(key, rng);
            key += "-" + std::to_string(i);
            const std::string remark = i % 3 == 0 ? "Rechnung " + std::to_string(i) : "";
            csvText += (i % 2 ? "Spiele;" : "B\xC3\xBCro;") + std::string("Hersteller ") + std::to_string(i % 97)
                       + ";Programm " + std::to_string(i % 1013) + ";" + key + ";" + remark + "\r\n";
            plainText += key + ";" + remark + "\r\n";
        }
        Write(csv, csvText);
        Write(plain, plainText);
        csvSize = csvText.size();
    }
    ~Files() { std::filesystem::remove_all(dir); }

    ListState FreshList() const
    {
        Write(keys, kBenchHeader);
        ListState state;
        state.ListFileName = list;
        state.KeyFileName = keys;
        state.KeyColumn = RecordColumn::Remark;
        return state;
    }

    CsvImportOptions CsvOptions() const
    {
        CsvImportOptions options;
        options.FileName = csv;
        options.Format = GuessCsvFormat(csv);
        options.Group = 1;
        return options;
    }
};

Files& files()
{
    static Files f;
    return f;
}

// Peak resident memory (VmHWM) and current (VmRSS) in bytes.
long long StatusValue(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0)
            return std::stoll(line.substr(std::string(name).size())) * 1024;
    return -1;
}

// How far above what the process held before the run's peak rose.
template <class F>
long long PeakRise(F&& run)
{
    std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts again from now
    const long long before = StatusValue("VmRSS:");
    run();
    return StatusValue("VmHWM:") - before;
}

// Measured once before any timing, while the heap holds nothing of earlier runs.
long long g_peak = 0;

void Reference_ImportKeys(benchmark::State& state)
{
    Files& f = files();
    ImportOptions options;
    options.FileName = f.plain;
    options.ImportSeparator = ';';
    options.Manufacturer = "Hersteller";
    options.Program = "Programm";
    options.Group = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ListState list = f.FreshList();
        state.ResumeTiming();
        ImportKeys(list, options);
    }
    state.counters["rows"] = kRows;
}

// The existing import leaving out keys the list or an earlier line holds, as
// the CSV import does by default.
void Reference_ImportKeysSkippingSameKeys(benchmark::State& state)
{
    Files& f = files();
    ImportOptions options;
    options.FileName = f.plain;
    options.ImportSeparator = ';';
    options.Manufacturer = "Hersteller";
    options.Program = "Programm";
    options.Group = 1;
    options.SkipSameKeys = true;
    for (auto _ : state) {
        state.PauseTiming();
        ListState list = f.FreshList();
        state.ResumeTiming();
        ImportKeys(list, options);
    }
}

// The CSV import taking every key, without the same-key check.
void ImportCsvRowsTakingSameKeys(benchmark::State& state)
{
    Files& f = files();
    CsvImportOptions options = f.CsvOptions();
    options.TakeSameKeys = true;
    for (auto _ : state) {
        state.PauseTiming();
        ListState list = f.FreshList();
        state.ResumeTiming();
        ImportCsv(list, options);
    }
}

void ImportCsvRows(benchmark::State& state)
{
    Files& f = files();
    const CsvImportOptions options = f.CsvOptions();
    CsvOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        ListState list = f.FreshList();
        state.ResumeTiming();
        outcome = ImportCsv(list, options);
    }
    if (outcome.Records != static_cast<size_t>(kRows))
        state.SkipWithError("not every row came in");
    state.counters["csv_MB"] = f.csvSize / 1e6;
    state.counters["peak_MB"] = g_peak / 1e6;
    state.counters["peak_per_csv"] = static_cast<double>(g_peak) / static_cast<double>(f.csvSize);
}

BENCHMARK(Reference_ImportKeys)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ImportCsvRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ImportCsvRowsTakingSameKeys)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Reference_ImportKeysSkippingSameKeys)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    {
        Files& f = files();
        const CsvImportOptions options = f.CsvOptions();
        ListState list = f.FreshList();
        g_peak = PeakRise([&] { ImportCsv(list, options); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
