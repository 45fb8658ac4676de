// One keystroke in the main window's quick filter on 100,000 records, beside a
// tab switch to the same 100,000 records ("Alle") in the same run: the filter
// must answer a keystroke faster than the tab switch reloads the key file.
// Every timing includes the repaint of the grid that follows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "bench/common/BenchList.h"
#include "bench/common/QtBenchMain.h"
#include "windows/main/KeyTableModel.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyTable.h"
#include "store/keyfile/ListState.h"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString list;
    explicit Fixture(int records) : list(WriteBenchList(dir, records)) {}
};

Fixture& Files(int records)
{
    static std::unique_ptr<Fixture> fixture;
    if (!fixture)
        fixture = std::make_unique<Fixture>(records);
    return *fixture;
}

// Lets the window finish what a change left for later (the grid lays its rows
// out from a timer) and paint, so no timing carries work of the step before.
void Settle(MainWindow& window)
{
    window.update();
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window on "Alle" with every record shown.
std::unique_ptr<MainWindow> WindowOnAlle(int records)
{
    auto window = std::make_unique<MainWindow>(QStringList{Files(records).list});
    window->show();
    window->view()->tabs()->setCurrentIndex(0);
    Settle(*window);
    return window;
}

// A key typed into the search box, as the keyboard delivers it.
void Type(QLineEdit* box, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &release);
}

void Reference_SwitchTab_ToAlle(benchmark::State& state)
{
    auto window = WindowOnAlle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        window->view()->tabs()->setCurrentIndex(1);
        Settle(*window);
        state.ResumeTiming();
        window->view()->tabs()->setCurrentIndex(0);
        Settle(*window);
        benchmark::DoNotOptimize(window->list().Table().RowCount());
    }
}

// The first key typed into the empty box; every row is tested. `text` found in
// no cell is the slowest case, as every shown cell of every row is searched whole.
void FirstKey(benchmark::State& state, Qt::Key key, const QString& text)
{
    auto window = WindowOnAlle(static_cast<int>(state.range(0)));
    QLineEdit* box = window->view()->quickFilter();
    for (auto _ : state) {
        state.PauseTiming();
        box->clear();
        Settle(*window);
        state.ResumeTiming();
        Type(box, key, text);
        Settle(*window);
    }
    state.counters["shown"] = window->view()->grid()->model()->rowCount();
}

void Filter_FirstKey_NoMatch(benchmark::State& state) { FirstKey(state, Qt::Key_Odiaeresis, QStringLiteral("ö")); }
void Filter_FirstKey_MostMatch(benchmark::State& state) { FirstKey(state, Qt::Key_E, QStringLiteral("e")); }

// A further key: only the rows the box shows already are tested again.
void Filter_NextKey(benchmark::State& state)
{
    auto window = WindowOnAlle(static_cast<int>(state.range(0)));
    QLineEdit* box = window->view()->quickFilter();
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(QStringLiteral("hersteller 1"));
        Settle(*window);
        state.ResumeTiming();
        Type(box, Qt::Key_2, QStringLiteral("2"));
        Settle(*window);
    }
    state.counters["shown"] = window->view()->grid()->model()->rowCount();
}

// Escape: every row shown again, the found record still selected.
void Filter_Escape(benchmark::State& state)
{
    auto window = WindowOnAlle(static_cast<int>(state.range(0)));
    QLineEdit* box = window->view()->quickFilter();
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(QStringLiteral("programm 7"));
        Settle(*window);
        state.ResumeTiming();
        Type(box, Qt::Key_Escape, QString());
        Settle(*window);
    }
    state.counters["shown"] = window->view()->grid()->model()->rowCount();
}

// The model's part of the first key alone, without the grid: testing every row.
void ModelFilter(benchmark::State& state, const QString& text)
{
    Files(static_cast<int>(state.range(0)));
    ListState list;
    list.KeyFileName = QFile::encodeName(QFileInfo(Files(0).list).dir().filePath(QStringLiteral("keylist.txt")))
                           .toStdString();
    KeyTable table;
    LoadRows(list, table, 0);
    KeyTableModel model(table);
    model.setColumns(5);
    for (auto _ : state) {
        model.setFilter(QString());
        model.setFilter(text);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["shown"] = model.rowCount();
}

void Model_FirstKey_NoMatch(benchmark::State& state) { ModelFilter(state, QStringLiteral("ö")); }
void Model_FirstKey_MostMatch(benchmark::State& state) { ModelFilter(state, QStringLiteral("e")); }

constexpr int kRecords = 100000;

} // namespace

BENCHMARK(Reference_SwitchTab_ToAlle)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_FirstKey_NoMatch)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_FirstKey_MostMatch)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_NextKey)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_Escape)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(Model_FirstKey_NoMatch)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(Model_FirstKey_MostMatch)->Arg(kRecords)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
