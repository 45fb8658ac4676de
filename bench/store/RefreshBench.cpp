// Following a list of 1,000,000 records that another writer appended 10 records
// to, against reading those appended bytes ("Reference").

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/common/GeneratedKeyFile.h"
#include "bench/common/TailRead.h"
#include "store/KeyList.h"

namespace fs = std::filesystem;

namespace {

// Times how long an open list takes to catch up with lines another writer added to its key file,
// beside a plain read of those same bytes. Both benchmarks share one generated key file, built on
// the first call of Data() and removed at exit. Each iteration first appends ten lines with the
// clock paused, then times only the reading. The file is never reset, so it grows by 2,000 lines
// over a benchmark's 200 iterations.
constexpr int kRecords = 1000000;
constexpr int kAppended = 10;

struct Files {
    fs::path dir;
    std::string list;
    std::string keys;
    Files()
    {
        dir = fs::temp_directory_path() / ("khrefresh-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        list = (dir / "list.ini").string();
        keys = (dir / "keylist.txt").string();
        std::ofstream(list, std::ios::binary) << "[Gruppen]\r\n1=A\r\n2=B\r\n3=C\r\n[Datei]\r\n1=keylist.txt\r\n";
        std::ofstream(keys, std::ios::binary) << MakeKeyFile(kRecords, GroupSpread::Random);
    }
    ~Files()
    {
        // With an error code remove_all reports failure instead of throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Files& Data()
{
    static Files files;
    return files;
}

// What another window's ten appends add, each line as AppendRecord writes it.
std::string TenRecords(int firstId)
{
    std::string text;
    for (int id = firstId; id < firstId + kAppended; ++id)
        text += std::to_string(id) + ";2;Hersteller 7;Programm 42;ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2;Bemerkung 3;\r\n";
    return text;
}

// Appends the ten lines and returns where they start.
off_t AppendElsewhere(const std::string& path, int& nextId)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // Taken before the write, the end of the file is the offset of the first new line.
    const off_t start = ::lseek(fd, 0, SEEK_END);
    const std::string text = TenRecords(nextId);
    nextId += kAppended;
    // A failed open ends here too: write on -1 returns -1, which never equals the size.
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::abort();
    ::close(fd);
    return start;
}

void Reference_ReadAppendedBytes(benchmark::State& st)
{
    const std::string& path = Data().keys;
    // 200 iterations use ids 2000000 to 2001999, clear of the other benchmark's, which start at
    // 3000000.
    int nextId = 2000000;
    std::string bytes;
    for (auto _ : st) {
        st.PauseTiming();
        const off_t start = AppendElsewhere(path, nextId);
        st.ResumeTiming();
        ReadTail(path, start, bytes);
    }
}
BENCHMARK(Reference_ReadAppendedBytes)->Arg(kRecords)->Iterations(200)->Unit(benchmark::kMicrosecond);

void Refresh_AfterTenAppendedElsewhere(benchmark::State& st)
{
    KeyList list;
    list.Open(Data().list);
    // Loaded once before the loop, so each refresh has only the latest ten lines to catch up with.
    list.Load(0);
    int nextId = 3000000;
    for (auto _ : st) {
        st.PauseTiming();
        AppendElsewhere(Data().keys, nextId);
        st.ResumeTiming();
        if (list.Refresh().KeyFile != KeyList::RefreshResult::Kind::Appended)
            st.SkipWithError("the refresh read more than the tail");
    }
    st.counters["rows"] = list.Table().RowCount();
}
BENCHMARK(Refresh_AfterTenAppendedElsewhere)->Arg(kRecords)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
