// The main window's CSV import of 50,000 and 100,000 rows into a list of
// 10,000 records, from the dialog's OK until the window shows the new rows
// selected and has painted them, beside the store's own import of the same
// file into the same list ("Reference", same size) in the same run. Wall
// time: the user waits for it, whatever the machine does meanwhile.
// Window_Alle starts on "Alle", Window_Group on a group tab (the import
// switches to "Alle"). Counters, in the same iterations: ms_ok_check (the
// dialog's check of the whole file at OK), ms_to_rows (the window's import
// until its model holds the rows) and ms_paint (the repaint that follows).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/common/BenchList.h"
#include "bench/common/QtBenchMain.h"
#include "windows/imports/CsvImportDialog.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "store/KeyList.h"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();

namespace {

constexpr int kRecords = 10000;

struct Fixture {
    QTemporaryDir dir;
    QString list;
    std::string listPath;
    QByteArray listBytes;
    QByteArray keyBytes;
    std::map<int, std::string> csv;   // by rows

    Fixture()
    {
        list = WriteBenchList(dir, kRecords);
        listPath = QFile::encodeName(list).toStdString();
        listBytes = Read(list);
        keyBytes = Read(dir.filePath(QStringLiteral("keylist.txt")));
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    // The list as it was before any import.
    void Fresh() const
    {
        Write(dir.filePath(QStringLiteral("keylist.txt")), keyBytes);
        Write(list, listBytes);
    }
    // A UTF-8 CSV file of `rows` rows in keyhoards' own ";" form, groups by
    // name, a remark in every third row, every key new.
    const std::string& Csv(int rows)
    {
        std::string& path = csv[rows];
        if (!path.empty())
            return path;
        std::mt19937 rng(static_cast<unsigned>(rows));
        std::string text = "\xEF\xBB\xBFGruppe;Hersteller;Programm;Schl\xC3\xBCssel;Bemerkung\r\n";
        for (int i = 0; i < rows; ++i) {
            std::string key;
            AppendRandomKey(key, rng);
            key += "-" + std::to_string(i);
            const std::string remark = i % 3 == 0 ? "Rechnung " + std::to_string(i) : "";
            text += (i % 2 ? "Zwei;" : "Drei;") + std::string("Hersteller ") + std::to_string(i % 97) + ";Programm "
                    + std::to_string(i % 1013) + ";" + key + ";" + remark + "\r\n";
        }
        const QString name = dir.filePath(QStringLiteral("import%1.csv").arg(rows));
        Write(name, QByteArray::fromStdString(text));
        path = QFile::encodeName(name).toStdString();
        return path;
    }
};

Fixture& Files()
{
    static Fixture fixture;
    return fixture;
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point begin)
{
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

void Settle(MainWindow& window)
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    (void)window;
}

// The store's import of the file into the list as the window opens it.
void Reference_StoreImport(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string& csv = Files().Csv(rows);
    for (auto _ : state) {
        Files().Fresh();
        KeyList list;
        list.Open(Files().listPath);
        CsvImportOptions options;
        options.FileName = csv;
        options.Format = GuessCsvFormat(csv);
        const Clock::time_point begin = Clock::now();
        const CsvOutcome outcome = list.ImportCsv(options);
        state.SetIterationTime(Since(begin));
        if (outcome.Records != static_cast<size_t>(rows))
            state.SkipWithError("not every row came in");
    }
}

void Window(benchmark::State& state, int tab)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string& csv = Files().Csv(rows);
    double okCheck = 0;
    double toRows = 0;
    double paint = 0;
    for (auto _ : state) {
        Files().Fresh();
        MainWindow window(QStringList{Files().list});
        window.resize(900, 600);
        window.show();
        window.view()->tabs()->setCurrentIndex(tab);
        Settle(window);
        CsvImportDialog dialog(&window, window.list());
        dialog.openFile(QString::fromStdString(csv));
        Settle(window);   // the counts under the preview

        const Clock::time_point begin = Clock::now();
        dialog.okClick();
        const CsvImportOptions options = dialog.options();
        const double checked = Since(begin);
        const CsvOutcome outcome = window.importCsv(options);
        const double shown = Since(begin);
        Settle(window);
        const double spent = Since(begin);
        state.SetIterationTime(spent);
        okCheck += checked;
        toRows += shown - checked;
        paint += spent - shown;

        QTableView* grid = window.view()->grid();
        if (outcome.Records != static_cast<size_t>(rows) || window.view()->currentTab() != 0
            || grid->model()->rowCount() != kRecords + rows
            || grid->selectionModel()->selectedRows().size() != rows) {
            state.SkipWithError("the window does not show the new rows selected");
            break;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0) {
        state.counters["ms_ok_check"] = okCheck / iterations * 1e3;
        state.counters["ms_to_rows"] = toRows / iterations * 1e3;
        state.counters["ms_paint"] = paint / iterations * 1e3;
    }
}

void Window_Alle(benchmark::State& state) { Window(state, 0); }
void Window_Group(benchmark::State& state) { Window(state, 1); }

} // namespace

BENCHMARK(Reference_StoreImport)->Arg(50000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Window_Alle)->Arg(50000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Window_Group)->Arg(50000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
