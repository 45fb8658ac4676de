// The main window showing a list of 1,000,000 records while another writer
// appends 10 records to its key file: the process CPU time from the kernel's
// word of the change until the window shows the new rows and has painted what
// changed, beside the CPU time of reading those appended bytes ("Reference")
// in the same run. Timings are CPU time, not wall time: the window waits for a
// burst of file events to settle before it looks, and waiting costs nothing.
// Each follow benchmark reports, measured in the same iterations:
// ms_above_read (its mean above reading the same tails), ms_to_rows (until the
// grid's model holds the new rows: the watcher, the tail read, the rows added)
// and ms_paint (the repaint that follows). Repaint_Grid is one repaint of the
// grid with nothing changed, for what painting the rows in view costs alone.

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/common/BenchList.h"
#include "bench/common/TailRead.h"
#include "bench/common/QtBenchMain.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();

namespace {

constexpr int kRecords = 1000000;
constexpr int kAppended = 10;

struct Fixture {
    QTemporaryDir dir;
    QString list;
    std::string keys;
    Fixture()
    {
        list = WriteBenchList(dir, kRecords);
        keys = QFile::encodeName(dir.filePath(QStringLiteral("keylist.txt"))).toStdString();
    }
};

Fixture& Files()
{
    static Fixture fixture;
    return fixture;
}

double CpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Handles what is pending, painting included; `repaintAll` first marks the
// whole window for painting, so nothing of the set-up is left for a timing.
void Settle(MainWindow& window, bool repaintAll)
{
    if (repaintAll)
        window.update();
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Ten lines as another keyhoards appends them (group 2, "Hersteller 7"), in
// one write; returns where they start.
off_t AppendElsewhere(const std::string& path, int& nextId)
{
    std::string text;
    for (int id = nextId; id < nextId + kAppended; ++id)
        text += std::to_string(id) + ";2;Hersteller 7;Programm 42;ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2;Bemerkung 3;\r\n";
    nextId += kAppended;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const off_t start = ::lseek(fd, 0, SEEK_END);
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::abort();
    ::close(fd);
    return start;
}

void Reference_ReadAppendedBytes(benchmark::State& state)
{
    Files();
    int nextId = 2000000;
    std::string bytes;
    for (auto _ : state) {
        const off_t start = AppendElsewhere(Files().keys, nextId);
        const double begin = CpuSeconds();
        ReadTail(Files().keys, start, bytes);
        state.SetIterationTime(CpuSeconds() - begin);
    }
}

// The window on `tab` with `filter` typed, scrolled into the middle with a
// record selected there, follows ten appends by another writer.
void Follow(benchmark::State& state, int tab, const QString& filter)
{
    MainWindow window(QStringList{Files().list});
    window.resize(900, 600);
    window.show();
    ListView* view = window.view();
    view->tabs()->setCurrentIndex(tab);
    view->quickFilter()->setText(filter);
    QAbstractItemModel* model = view->grid()->model();
    view->grid()->selectRow(model->rowCount() / 2);
    view->grid()->scrollTo(view->grid()->currentIndex(), QAbstractItemView::PositionAtCenter);
    Settle(window, true);
    int nextId = 3000000 + tab * 100000 + static_cast<int>(filter.size()) * 10000;
    std::string bytes;
    double followSeconds = 0;
    double readSeconds = 0;
    double toRowsSeconds = 0;
    for (auto _ : state) {
        const int before = model->rowCount();
        const off_t start = AppendElsewhere(Files().keys, nextId);
        // Reading the same tail, measured here too, for the difference.
        const double readBegin = CpuSeconds();
        ReadTail(Files().keys, start, bytes);
        readSeconds += CpuSeconds() - readBegin;

        const double begin = CpuSeconds();
        // Sleeps until an event comes (a time limit would make processEvents
        // spin), with a timer that ends the wait should the window never follow.
        bool late = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&late] { late = true; });
        limit.start(5000);
        while (model->rowCount() == before && !late)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double shown = CpuSeconds();
        // Only what the follow marked for painting is painted.
        Settle(window, false);
        const double spent = CpuSeconds() - begin;
        toRowsSeconds += shown - begin;
        if (model->rowCount() != before + kAppended) {
            state.SkipWithError("the window did not show the ten new rows");
            break;
        }
        followSeconds += spent;
        state.SetIterationTime(spent);
    }
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0) {
        state.counters["ms_above_read"] = (followSeconds - readSeconds) / iterations * 1e3;
        state.counters["ms_to_rows"] = toRowsSeconds / iterations * 1e3;
        state.counters["ms_paint"] = (followSeconds - toRowsSeconds) / iterations * 1e3;
    }
    state.counters["rows"] = model->rowCount();
}

void Repaint_Grid(benchmark::State& state)
{
    MainWindow window(QStringList{Files().list});
    window.resize(900, 600);
    window.show();
    QTableView* grid = window.view()->grid();
    grid->selectRow(grid->model()->rowCount() / 2);
    grid->scrollTo(grid->currentIndex(), QAbstractItemView::PositionAtCenter);
    Settle(window, true);
    for (auto _ : state) {
        const double begin = CpuSeconds();
        grid->viewport()->update();
        Settle(window, false);
        state.SetIterationTime(CpuSeconds() - begin);
    }
}

void Follow_Alle(benchmark::State& state) { Follow(state, 0, QString()); }
void Follow_GroupTab(benchmark::State& state) { Follow(state, 2, QString()); }
void Follow_Filtered(benchmark::State& state) { Follow(state, 0, QStringLiteral("hersteller 7")); }

} // namespace

BENCHMARK(Reference_ReadAppendedBytes)->Arg(kRecords)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Repaint_Grid)->Arg(kRecords)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Follow_Alle)->Arg(kRecords)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Follow_GroupTab)->Arg(kRecords)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Follow_Filtered)->Arg(kRecords)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
