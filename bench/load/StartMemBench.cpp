// Program start and peak memory, each measured in a fresh child process (this
// program started again with "--child"), so that every peak and every start
// is its own:
//  - start: from just before the child is started to the end of its first
//    paint, for the main window on the sample list and on lists of 100,000
//    and 1,000,000 records, beside a bare Qt window started the same way
//    ("Reference");
//  - peak resident memory (VmHWM): LoadRows on "Alle" twice, above a child
//    that loads nothing; the main window switched to "Alle" and reloaded,
//    above a bare Qt window. Both as multiples of the key file's size.
// The timings are the start times; the memory figures are counters.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "appkit/ToolkitTexts.h"
#include "bench/common/ChildProcess.h"
#include "bench/load/LoadList.h"
#include "windows/output/OutputWindow.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyTable.h"

namespace fs = std::filesystem;

namespace {

using benchchild::MonotonicNs;
using benchchild::PeakKiB;

// ---- the child side ----

// Prints the monotonic time once the first paint of any widget has finished,
// then ends the event loop.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::printf("%lld\n", static_cast<long long>(MonotonicNs()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Settles, then goes on until the rows the window reads behind it are in.
void SettleLoaded(MainWindow& window)
{
    Settle();
    while (window.view()->loading()) {
        QEventLoop loop;
        QObject::connect(window.view(), &ListView::loadingChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    Settle();
}

int RunChild(int argc, char** argv)
{
    const std::string mode = argv[2];
    // Start modes get the parent's start time first (read by the parent only).
    const int argAt = mode.rfind("start-", 0) == 0 ? 4 : 3;
    const std::string arg = argc > argAt ? argv[argAt] : std::string();
    if (mode == "mem-base" || mode == "mem-load") {
        if (mode == "mem-load") {
            ListState state;
            state.KeyFileName = arg;
            KeyTable table;
            LoadRows(state, table, 0);
            LoadRows(state, table, 0);   // a reload, with the first load's rows held
        }
        std::printf("%ld\n", PeakKiB());
        return 0;
    }
    QApplication app(argc, argv);
    if (mode == "mem-qtbare" || mode == "start-bare") {
        FirstPaint paint;
        if (mode == "start-bare")
            app.installEventFilter(&paint);
        QWidget window;
        window.resize(760, 560);
        window.show();
        if (mode == "start-bare")
            return QApplication::exec();
        Settle();
        std::printf("%ld\n", PeakKiB());
        return 0;
    }
    // As the program's own main does it.
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Serien-Nummern"));
    InstallGermanToolkitTexts(app);
    FirstPaint paint;
    if (mode == "start-main")
        app.installEventFilter(&paint);
    int result = 0;
    {
        MainWindow window(QStringList{QString::fromStdString(arg)});
        window.show();
        if (mode == "start-main") {
            result = QApplication::exec();
        } else {
            // The rows come behind the window: each tab's are waited for,
            // so that the peak holds "Alle" and its reload.
            SettleLoaded(window);
            window.view()->tabs()->setCurrentIndex(0);   // "Alle"
            SettleLoaded(window);
            window.view()->tabs()->setCurrentIndex(1);
            SettleLoaded(window);
            window.view()->tabs()->setCurrentIndex(0);
            SettleLoaded(window);
            std::printf("%ld\n", PeakKiB());
        }
    }
    delete TheOutputWindow.data();
    return result;
}

// ---- the parent side ----

using benchchild::Child;
using benchchild::StartToPrintedMs;

loadbench::BenchLists& Files()
{
    static loadbench::BenchLists lists("khstartbench", fs::path(KEYHOARDS_SOURCE_DIR) / "sample");
    return lists;
}

void Start(benchmark::State& st, const std::vector<std::string>& args)
{
    for (auto _ : st) {
        const double ms = StartToPrintedMs(args[0], {args.begin() + 1, args.end()});
        if (ms <= 0) {
            st.SkipWithError("the child printed no paint time");
            return;
        }
        st.SetIterationTime(ms / 1e3);
    }
}

void Reference_StartBareWindow(benchmark::State& st) { Start(st, {"start-bare"}); }
BENCHMARK(Reference_StartBareWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Arg 0 is the sample list.
void StartMainWindow(benchmark::State& st) { Start(st, {"start-main", Files().List(static_cast<int>(st.range(0)))}); }
BENCHMARK(StartMainWindow)->Arg(0)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double FileMiB(int records)
{
    return static_cast<double>(fs::file_size(Files().KeyFile(records))) / (1 << 20);
}

// Peak of `mode` above the peak of `baseMode`, in MiB and as a multiple of the key file.
void PeakAbove(benchmark::State& st, const std::string& mode, const std::string& baseMode, const std::string& arg)
{
    const int records = static_cast<int>(st.range(0));
    double above = 0;
    for (auto _ : st) {
        const long base = std::atol(Child({baseMode, arg}).c_str());
        const long peak = std::atol(Child({mode, arg}).c_str());
        if (base <= 0 || peak <= 0) {
            st.SkipWithError("a child printed no peak");
            return;
        }
        above = static_cast<double>(peak - base) / 1024;
    }
    st.counters["file_MiB"] = FileMiB(records);
    st.counters["above_MiB"] = above;
    st.counters["x_file"] = above / FileMiB(records);
}

void PeakLoadRowsAlle(benchmark::State& st)
{
    PeakAbove(st, "mem-load", "mem-base", Files().KeyFile(static_cast<int>(st.range(0))));
}
BENCHMARK(PeakLoadRowsAlle)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void PeakWindowAlle(benchmark::State& st)
{
    PeakAbove(st, "mem-window", "mem-qtbare", Files().List(static_cast<int>(st.range(0))));
}
BENCHMARK(PeakWindowAlle)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    // Children inherit it: every window is drawn offscreen unless one is chosen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
