// What the import dialog's OK action and the main window's reload after it add
// to the bare store import of 100,000 lines ("Reference"), in the same run.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "windowkit/Cp1252.h"
#include "bench/common/QtBenchMain.h"
#include "windows/imports/ImportDialog.h"
#include "windows/main/MainWindow.h"
#include "store/exchange/Import.h"
#include "store/keyfile/ListState.h"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();

namespace {

constexpr int kLines = 100000;

const QByteArray kList = QByteArrayLiteral(
    "[Gruppen]\r\n1=A\r\n2=B\r\n"
    "[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=120\r\n4=140\r\n5=90\r\n"
    "[Optionen]\r\nDoppelklick=1\r\nTitel=Bench\r\n"
    "[Datei]\r\n1=\r\n");
const QByteArray kHeader = QByteArrayLiteral("id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QByteArray importFile(int lines)
{
    QByteArray bytes;
    bytes.reserve(lines * 40);
    for (int i = 0; i < lines; ++i) {
        bytes += "abcde-fghij-klmno-pqrst-";
        bytes += QByteArray::number(i);
        bytes += ";bemerkung ";
        bytes += QByteArray::number(i % 97);
        bytes += "\r\n";
    }
    return bytes;
}


struct Fixture {
    QTemporaryDir dir;
    QString listPath = dir.filePath("bench.ini");
    QString keyPath = dir.filePath("keylist.txt");
    QString importPath = dir.filePath("import.txt");
    std::unique_ptr<MainWindow> main;
    ImportOptions options;

    Fixture()
    {
        writeFile(listPath, kList);
        writeFile(keyPath, kHeader);
        writeFile(importPath, importFile(kLines));
        main = std::make_unique<MainWindow>(QStringList{listPath});
        main->show();
        QCoreApplication::processEvents();
        options.FileName = ToPath(importPath);
        options.ImportSeparator = ';';
        options.Manufacturer = "Hersteller";
        options.Program = "Programm";
        options.Group = 1;
        options.DefaultRemark = "Standard";
        options.UpperCase = true;
    }

    // Back to a key file that holds only its header, shown in the window.
    void reset()
    {
        writeFile(keyPath, kHeader);
        main->reloadCurrentTab();
        QCoreApplication::processEvents();
    }

    // The dialog as the user leaves it before pressing OK.
    ImportDialog* openDialog()
    {
        auto* dlg = new ImportDialog(main.get(), main->list());
        dlg->fileNameEdit->setText(importPath);
        dlg->separatorBox->setCurrentIndex(1);
        dlg->manufacturerEdit->setText(QStringLiteral("Hersteller"));
        dlg->programEdit->setText(QStringLiteral("Programm"));
        dlg->remarkEdit->setText(QStringLiteral("Standard"));
        dlg->show();
        QCoreApplication::processEvents();
        return dlg;
    }
};

// Made on first use and gone before the application object is.
std::unique_ptr<Fixture> g_fixture;

Fixture& fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// The bare store import, on a key file holding only its header.
void Reference_ImportKeys(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        writeFile(f.keyPath, kHeader);
        ListState list;
        list.ListFileName = ToPath(f.listPath);
        list.KeyFileName = ToPath(f.keyPath);
        state.ResumeTiming();
        ImportKeys(list, f.options);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The import through the dialog's OK action, and with `reload` also the
// reload the main window runs after the dialog has closed.
void ImportThroughDialog(benchmark::State& state, bool reload)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        ImportDialog* dlg = f.openDialog();
        state.ResumeTiming();
        dlg->runImport();
        if (reload)
            f.main->reloadCurrentTab();
        state.PauseTiming();
        QCoreApplication::processEvents();   // the dialog frees itself
        state.ResumeTiming();
    }
    if (f.main->list().State().HighestId != kLines)
        state.SkipWithError("the import through the dialog did not write every line");
    if (reload && f.main->list().Table().RowCount() != kLines + 1)
        state.SkipWithError("the reload did not show every imported record");
}

void DialogOk(benchmark::State& state) { ImportThroughDialog(state, false); }
void DialogOkAndReload(benchmark::State& state) { ImportThroughDialog(state, true); }

BENCHMARK(Reference_ImportKeys)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DialogOk)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DialogOkAndReload)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char* argv[])
{
    return RunQtBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
