// Measures what the import dialog's OK action and the main window's reload add
// to the bare import of 100,000 lines. Usage: bench_import [lines] [rounds]

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Mtools/Cp1252.h"
#include "forms/Import.h"
#include "forms/Main.h"
#include "store/Import.h"
#include "store/ListState.h"

namespace {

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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir dir;
    const QString listPath = dir.filePath("bench.ini");
    const QString keyPath = dir.filePath("keylist.txt");
    const QString importPath = dir.filePath("import.txt");
    writeFile(listPath, kList);
    writeFile(keyPath, kHeader);
    writeFile(importPath, importFile(lines));

    TFmain main({listPath});
    main.show();
    QCoreApplication::processEvents();

    ImportOptions options;
    options.FileName = ToPath(importPath);
    options.ImportSeparator = ';';
    options.Manufacturer = "Hersteller";
    options.Program = "Programm";
    options.Group = 1;
    options.DefaultRemark = "Standard";
    options.UpperCase = true;

    std::vector<double> bare, dialog, reload;
    // The bare store import, on a key file holding only its header.
    const auto runBare = [&] {
        writeFile(keyPath, kHeader);
        ListState state;
        state.ListFileName = ToPath(listPath);
        state.KeyFileName = ToPath(keyPath);
        QElapsedTimer clock;
        clock.start();
        ImportKeys(state, options);
        bare.push_back(clock.nsecsElapsed() / 1e6);
    };
    // The same import through the dialog's OK action, then the reload that the
    // main window's import command runs after the dialog has closed.
    const auto runDialog = [&] {
        writeFile(keyPath, kHeader);
        main.ControlChange();
        auto* dlg = new TFimport(&main);
        dlg->dateiname->setText(importPath);
        dlg->Trennung->setCurrentIndex(1);
        dlg->ed1->setText(QStringLiteral("Hersteller"));
        dlg->ed2->setText(QStringLiteral("Programm"));
        dlg->ed4->setText(QStringLiteral("Standard"));
        dlg->show();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        dlg->Button1Click();
        dialog.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        main.ControlChange();
        reload.push_back(clock.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    };
    for (int round = 0; round < rounds; ++round) {
        // Alternating the order keeps file-cache effects out of the comparison.
        if (round % 2 == 0) {
            runBare();
            runDialog();
        } else {
            runDialog();
            runBare();
        }
        if (main.state().HighestId != lines) {
            std::fprintf(stderr, "import through the dialog ended at id %d, expected %d\n",
                         main.state().HighestId, lines);
            return 1;
        }
    }

    const double b = median(bare), d = median(dialog), r = median(reload);
    std::printf("lines: %d, rounds: %d (medians)\n", lines, rounds);
    std::printf("ImportKeys alone:            %9.1f ms\n", b);
    std::printf("dialog OK action:            %9.1f ms\n", d);
    std::printf("reload of the main window:   %9.1f ms\n", r);
    std::printf("dialog OK minus import:      %9.1f ms\n", d - b);
    std::printf("added by dialog and reload:  %9.1f ms\n", d + r - b);
    std::printf("ratio added / import alone:  %9.2f (aim: below 1)\n", (d + r - b) / b);
    return 0;
}
