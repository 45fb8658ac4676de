// The main window's start, each run in a fresh child process (this program
// started again with "--child"), from just before the child starts:
//  - Window_StartToFirstPaint: to the end of the main window's first paint,
//    on the sample list and on 1,000,000 records, beside a bare Qt main
//    window with the same menus started the same way ("Reference");
//  - Window_StartToRowsShown: to the end of the first paint that shows the
//    rows of 1,000,000 records;
//  - peak resident memory (VmHWM) of the window with its rows shown above the
//    bare main window's, as a multiple of the key file (counters);
//  - InPlace_ and PeakWindowRowsShown/…/1: the same with the rows read before
//    the window is shown, the start as it was, in the same run;
//  - Interleaved_StartToFirstPaint: the window's start and the bare main
//    window's in turns, their medians and ratio as counters (x_bare), which a
//    machine drifting during the run moves less than the separate cases.
// Built with KEYHOARDS_ROWS_IN_CONSTRUCTOR it measures a window that reads its
// rows before it is shown: there the first paint shows the rows.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "appkit/ToolkitTexts.h"
#include "bench/common/ChildProcess.h"
#include "bench/load/LoadList.h"
#include "windows/main/ListView.h"
#include "appkit/ProgramTexts.h"
#include "windows/main/MainWindow.h"
#include "windows/output/OutputWindow.h"

namespace fs = std::filesystem;

namespace {

using benchchild::MonotonicNs;
using benchchild::PeakKiB;

// ---- the child side ----

// Once `ready` says so, prints the time (or the peak) after the next paint
// has finished and ends the event loop.
class PaintAfter : public QObject {
public:
    bool ready = true;
    bool printPeak = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ready && !done_) {
            done_ = true;
            QTimer::singleShot(0, [this] {
                if (printPeak)
                    std::printf("%ld\n", PeakKiB());
                else
                    std::printf("%lld\n", static_cast<long long>(MonotonicNs()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

// A main window with the main window's menus and nothing else.
void AddSameMenus(QMainWindow& window)
{
    const std::vector<std::pair<const char*, std::vector<const char*>>> menus = {
        {"&Datei", {"&Neu", "Ö&ffnen", "&Importieren", "&CSV-Datei importieren…", "E&xportieren…",
                    "&Liste bearbeiten…", "Konfliktkopien &zusammenführen…", "&Beenden"}},
        {"&Bearbeiten", {"&Rückgängig", "&Schlüssel in Zwischenablage", "Ein&tippen", "Eintrag hinzufügen",
                         "Eintrag &löschen", "Daten &sortieren", "In Gruppe verschieben"}},
        {"E&xtras", {"&Doppelte Schlüssel", "Programm-Update", "&Info über Keyhoard"}}};
    for (const auto& [caption, items] : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(caption));
        for (const char* item : items)
            menu->addAction(QString::fromUtf8(item));
    }
}

int RunChild(int argc, char** argv)
{
    // "english-<mode>": the same start with the English catalogues loaded, as
    // in an English locale; otherwise German, the sources' own language.
    std::string mode = argv[2];
    const bool english = mode.rfind("english-", 0) == 0;
    if (english)
        mode = mode.substr(8);
    const std::string list = argc > 4 ? argv[4] : std::string();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Serien-Nummern"));
    if (english)
        InstallProgramTexts(app, UiLanguage::English, {QStringLiteral("keyhoards")});
    else
        InstallGermanToolkitTexts(app);
    PaintAfter paint;
    paint.printPeak = mode == "peak-bare" || mode == "peak-window" || mode == "inplace-peak-window";
    app.installEventFilter(&paint);
    if (mode == "bare" || mode == "peak-bare") {
        QMainWindow window;
        AddSameMenus(window);
        window.resize(724, 480);
        window.show();
        return QApplication::exec();
    }
    int result = 0;
    {
#ifndef KEYHOARDS_ROWS_IN_CONSTRUCTOR
        // The start as it was: the rows read before the constructor returns.
        if (mode.rfind("inplace-", 0) == 0)
            MainWindow::OpenListsInPlace(true);
#endif
        MainWindow window(QStringList{QString::fromStdString(list)});
        // Rows shown: the first paint after the rows came, where they come
        // behind the window; where they came before it (a tree built with
        // KEYHOARDS_ROWS_IN_CONSTRUCTOR), its first paint.
#ifndef KEYHOARDS_ROWS_IN_CONSTRUCTOR
        if (mode != "first" && window.view()->loading()) {
            paint.ready = false;
            QObject::connect(window.view(), &ListView::rowsLoaded, &app, [&paint] { paint.ready = true; });
        }
#endif
        window.show();
        result = QApplication::exec();
    }
    delete TheOutputWindow.data();
    return result;
}

// ---- the parent side ----

using benchchild::Child;
using benchchild::StartToPrintedMs;

loadbench::BenchLists& Files()
{
    static loadbench::BenchLists lists("khfirstpaint", fs::path(KEYHOARDS_SOURCE_DIR) / "sample");
    return lists;
}

void Start(benchmark::State& st, const std::string& mode, const std::string& list)
{
    for (auto _ : st) {
        const double ms = StartToPrintedMs(mode, {list});
        if (ms <= 0) {
            st.SkipWithError("the child printed no paint time");
            return;
        }
        st.SetIterationTime(ms / 1e3);
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The window's start and the bare main window's, in turns within each
// iteration, so that a machine growing slower or faster during the run moves
// both alike: the time is the window's, the counters the medians of both and
// their ratio (x_bare).
void Interleaved(benchmark::State& st, const std::string& mode, const std::string& list)
{
    std::vector<double> bare;
    std::vector<double> window;
    for (auto _ : st) {
        const double bareMs = StartToPrintedMs("bare", {""});
        const double windowMs = StartToPrintedMs(mode, {list});
        if (bareMs <= 0 || windowMs <= 0) {
            st.SkipWithError("a child printed no paint time");
            return;
        }
        bare.push_back(bareMs);
        window.push_back(windowMs);
        st.SetIterationTime(windowMs / 1e3);
    }
    const double bareMedian = Median(bare);
    const double windowMedian = Median(window);
    st.counters["bare_ms"] = bareMedian;
    st.counters["window_ms"] = windowMedian;
    st.counters["x_bare"] = windowMedian / bareMedian;
}

void Reference_BareMainWindow(benchmark::State& st) { Start(st, "bare", ""); }
BENCHMARK(Reference_BareMainWindow)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// Arg 0 is the sample list.
void Window_StartToFirstPaint(benchmark::State& st) { Start(st, "first", Files().List(static_cast<int>(st.range(0)))); }
BENCHMARK(Window_StartToFirstPaint)->Arg(0)->Arg(1000000)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// The same starts in English: the program's and the toolkit's catalogues loaded.
void Window_StartToFirstPaint_English(benchmark::State& st)
{
    Start(st, "english-first", Files().List(static_cast<int>(st.range(0))));
}
BENCHMARK(Window_StartToFirstPaint_English)->Arg(0)->Arg(1000000)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

void Window_StartToRowsShown(benchmark::State& st) { Start(st, "rows", Files().List(static_cast<int>(st.range(0)))); }
BENCHMARK(Window_StartToRowsShown)->Arg(1000000)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// The same, with the rows read before the window is shown, as the start did before.
void InPlace_StartToFirstPaint(benchmark::State& st) { Start(st, "inplace-first", Files().List(static_cast<int>(st.range(0)))); }
BENCHMARK(InPlace_StartToFirstPaint)->Arg(0)->Arg(1000000)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// Start to first paint beside the bare main window started in turns with it.
void Interleaved_StartToFirstPaint(benchmark::State& st)
{
    Interleaved(st, "first", Files().List(static_cast<int>(st.range(0))));
}
BENCHMARK(Interleaved_StartToFirstPaint)->Arg(0)->Arg(1000000)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void PeakWindowRowsShown(benchmark::State& st)
{
    const int records = static_cast<int>(st.range(0));
    const std::string& list = Files().List(records);
    double above = 0;
    for (auto _ : st) {
        const long base = std::atol(Child({"peak-bare", "0", ""}).c_str());
        const long peak = std::atol(Child({st.range(1) ? "inplace-peak-window" : "peak-window", "0", list}).c_str());
        if (base <= 0 || peak <= 0) {
            st.SkipWithError("a child printed no peak");
            return;
        }
        above = static_cast<double>(peak - base) / 1024;
    }
    const double fileMiB = static_cast<double>(fs::file_size(Files().KeyFile(records))) / (1 << 20);
    st.counters["file_MiB"] = fileMiB;
    st.counters["above_MiB"] = above;
    st.counters["x_file"] = above / fileMiB;
}
// Arg 2: 1 reads the rows before the window is shown, as the start did before.
BENCHMARK(PeakWindowRowsShown)->Args({1000000, 0})->Args({1000000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
