// Timings of the main window on a list whose key file holds 100,000 records in
// three groups: opening the list with the window shown and painted, and
// switching tabs. Beside each stands the store's LoadRows of the same file with
// the same group filter, measured in the same run: the window's share is what
// it costs beyond that load. "Reference" is the load that opening does (group 1).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <string>

#include "bench/common/BenchList.h"
#include "bench/common/QtBenchMain.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyTable.h"
#include "store/keyfile/ListState.h"

namespace {

constexpr int kRecords = 100000;


struct Fixture {
    QTemporaryDir dir;
    QString list;
    std::string keyFile;
    Fixture()
    {
        list = WriteBenchList(dir, kRecords, 1);
        keyFile = dir.filePath(QStringLiteral("keylist.txt")).toStdString();
    }
};

Fixture& Files()
{
    static Fixture fixture;
    return fixture;
}

// Lets the window lay itself out and paint what changed, once, as the event
// loop does after a command.
void Settle(MainWindow& window)
{
    window.update();
    QCoreApplication::processEvents();
}

void StoreLoad(benchmark::State& state, int filter)
{
    ListState list;
    list.KeyFileName = Files().keyFile;
    KeyTable table;
    for (auto _ : state) {
        LoadRows(list, table, filter);
        benchmark::DoNotOptimize(table.RowCount());
    }
}

void Reference_StoreLoadRows_Group1(benchmark::State& state) { StoreLoad(state, 1); }
void StoreLoadRows_Alle(benchmark::State& state) { StoreLoad(state, 0); }

// The store's part of a tab switch: the table holds the other tab's rows first.
void StoreSwitch(benchmark::State& state, int from, int to)
{
    ListState list;
    list.KeyFileName = Files().keyFile;
    KeyTable table;
    for (auto _ : state) {
        state.PauseTiming();
        LoadRows(list, table, from);
        state.ResumeTiming();
        LoadRows(list, table, to);
        benchmark::DoNotOptimize(table.RowCount());
    }
}

void StoreLoadRows_Group1ToAlle(benchmark::State& state) { StoreSwitch(state, 1, 0); }
void StoreLoadRows_AlleToGroup1(benchmark::State& state) { StoreSwitch(state, 0, 1); }

// Creating the main window on the list: applyListFile (group 1), shown and painted.
void Window_StartAndOpenList(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(QStringList{Files().list});
        window->show();
        Settle(*window);
        benchmark::DoNotOptimize(window->list().Table().RowCount());
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Opening the list again in a window that is up.
void Window_OpenList(benchmark::State& state)
{
    MainWindow window({Files().list});
    window.show();
    Settle(window);
    const std::string list = Files().list.toStdString();
    for (auto _ : state) {
        window.applyListFile(list);
        Settle(window);
    }
}

// Switching from group 1 to "Alle" (all records) and from "Alle" to group 1.
void SwitchTab(benchmark::State& state, int from, int to)
{
    MainWindow window({Files().list});
    window.show();
    Settle(window);
    for (auto _ : state) {
        state.PauseTiming();
        window.view()->tabs()->setCurrentIndex(from);
        Settle(window);
        state.ResumeTiming();
        window.view()->tabs()->setCurrentIndex(to);
        Settle(window);
        benchmark::DoNotOptimize(window.list().Table().RowCount());
    }
}

// Painting the visible rows alone, the same whatever the list's size: the part
// of every window timing above that is no work on the records.
void Window_PaintOnly(benchmark::State& state)
{
    MainWindow window({Files().list});
    window.show();
    Settle(window);
    for (auto _ : state) {
        window.view()->grid()->viewport()->update();
        Settle(window);
    }
}

void Window_SwitchTab_ToAlle(benchmark::State& state) { SwitchTab(state, 1, 0); }
void Window_SwitchTab_ToGroup1(benchmark::State& state) { SwitchTab(state, 0, 1); }

} // namespace

BENCHMARK(Reference_StoreLoadRows_Group1)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreLoadRows_Alle)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreLoadRows_Group1ToAlle)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreLoadRows_AlleToGroup1)->Unit(benchmark::kMillisecond);
BENCHMARK(Window_StartAndOpenList)->Unit(benchmark::kMillisecond);
BENCHMARK(Window_OpenList)->Unit(benchmark::kMillisecond);
BENCHMARK(Window_SwitchTab_ToAlle)->Unit(benchmark::kMillisecond);
BENCHMARK(Window_PaintOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(Window_SwitchTab_ToGroup1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
