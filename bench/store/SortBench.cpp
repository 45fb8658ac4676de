// The key file's sort on generated lists of 100,000 and 1,000,000 records,
// against the least any sort of these lines costs: a std::stable_sort of the
// same record lines by the same key and writing them to a file. bench/run.sh
// prints each timing as a multiple of the reference of the same size.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/common/GeneratedKeyFile.h"
#include "store/files/FileIO.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/SortOrder.h"

namespace fs = std::filesystem;

namespace {

// Key file text with `records` record lines in `groups` groups. Manufacturers
// and programs repeat (a few of them very often, as in real lists) and carry
// Windows-1252 umlauts, small first letters and mixed case.
std::string MakeSortFile(int records, int groups)
{
    static const char* const kMakers[] = {
        "M\xFCller Software", "\xD6kodaten", "B\xE4""cker & S\xF6hne", "Microsoft", "adobe", "Stra\xDF""e GmbH",
        "\xC4rzte-Verlag", "Zeta", "zeta", "Corel", "\xFC""bersetzer", "Acme",
    };
    static const char* const kPrograms[] = {"Office", "office", "B\xFC""ro", "Grafik", "\xDC""bersetzer", "Steuer",
                                            "Zeichnen", "Lexikon", "Atlas", "Schach"};
    std::mt19937 rng(1252);
    std::string text = kBenchHeader;
    text.reserve(static_cast<size_t>(records) * 90);
    for (int id = 1; id <= records; ++id) {
        // The smaller of two draws favours the first names: a few pairs are
        // very frequent, most are rare.
        const unsigned maker = std::min(rng() % 600, rng() % 600);
        const unsigned program = std::min(rng() % 40, rng() % 40);
        std::string key;
        AppendRandomKey(key, rng);
        text += std::to_string(id) + ";" + std::to_string(1 + rng() % groups) + ";" + kMakers[maker % 12] + " " +
                std::to_string(maker / 12) + ";" + kPrograms[program % 10] + " " + std::to_string(program / 10) + ";" +
                key + ";Bemerkung " + std::to_string(rng() % 10) + ";\r\n";
    }
    return text;
}

// One generated list per size, on disk and in memory, for the whole run.
struct SortFile {
    std::string text;
    std::string path;
};

// The folder of the run's files, removed when the run ends.
struct BenchFolder {
    fs::path dir = fs::temp_directory_path() / ("khsortbench-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(dir); }
    ~BenchFolder()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
} benchFolder;

const fs::path& Folder()
{
    return benchFolder.dir;
}

void Put(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

const SortFile& FileOf(int records)
{
    static std::map<int, SortFile> files;
    auto it = files.find(records);
    if (it == files.end()) {
        SortFile f;
        f.text = MakeSortFile(records, records >= 1000000 ? 10 : 3);
        f.path = (Folder() / ("keylist-" + std::to_string(records) + ".txt")).string();
        it = files.emplace(records, std::move(f)).first;
    }
    return it->second;
}

// Field k of a record line, empty when the line has fewer fields.
std::string_view FieldOf(std::string_view line, int k)
{
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        size_t p = line.find(';', start);
        if (p == std::string_view::npos)
            return {};
        start = p + 1;
    }
    return line.substr(start, line.find(';', start) - start);
}

std::vector<std::string_view> RecordLines(const std::string& text)
{
    std::vector<std::string_view> lines;
    khio::ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    lines.erase(lines.begin()); // the header line
    return lines;
}

// Writes the whole of out and syncs it, as every key file writer does.
void WriteSynced(const std::string& path, const std::string& out)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < out.size()) {
        const ssize_t w = ::write(fd, out.data() + done, out.size() - done);
        if (w <= 0)
            break;
        done += static_cast<size_t>(w);
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void Reference_StableSortAndWrite(benchmark::State& st)
{
    const int records = static_cast<int>(st.range(0));
    const SortFile& file = FileOf(records);
    const std::vector<std::string_view> lines = RecordLines(file.text);
    const std::string target = (Folder() / "floor.txt").string();
    struct Keyed {
        std::string_view manufacturer, program, line;
    };
    for (auto _ : st) {
        st.PauseTiming();
        Put(file.path, file.text); // as the sort's own run does, so both meet the same unwritten pages
        st.ResumeTiming();
        std::vector<Keyed> keyed;
        keyed.reserve(lines.size());
        for (std::string_view l : lines)
            keyed.push_back(Keyed{FieldOf(l, 2), FieldOf(l, 3), l});
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            const int c = a.manufacturer.compare(b.manufacturer);
            return c != 0 ? c < 0 : a.program < b.program;
        });
        std::string out;
        out.reserve(file.text.size());
        for (const Keyed& k : keyed) {
            out.append(k.line);
            out += "\r\n";
        }
        WriteSynced(target, out);
    }
    st.SetItemsProcessed(st.iterations() * records);
}

void SortKeyFile_Records(benchmark::State& st)
{
    const int records = static_cast<int>(st.range(0));
    const SortFile& file = FileOf(records);
    ListState state;
    state.KeyFileName = file.path;
    for (auto _ : st) {
        st.PauseTiming();
        Put(file.path, file.text); // unsorted again, so every run does the same work
        st.ResumeTiming();
        SortKeyFile(state, [] { return true; });
    }
    st.SetItemsProcessed(st.iterations() * records);
}

// The order alone on lines already in memory: what the sort adds to reading,
// building and writing the file.
void ExchangeSortOrder_Records(benchmark::State& st)
{
    const int records = static_cast<int>(st.range(0));
    const std::vector<std::string_view> lines = RecordLines(FileOf(records).text);
    for (auto _ : st) {
        std::vector<size_t> order = ExchangeSortOrder(lines, ';');
        benchmark::DoNotOptimize(order.data());
    }
    st.SetItemsProcessed(st.iterations() * records);
}

} // namespace

BENCHMARK(Reference_StableSortAndWrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SortKeyFile_Records)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ExchangeSortOrder_Records)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
