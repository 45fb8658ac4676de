// The main window's quick filter: the byte matcher against the toolkit's own
// case folding, the grid's model with a filter through reloads, and the real
// window driven by keys, with its row commands on the rows left visible.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <memory>

#include "windowkit/Cp1252.h"
#include "windows/output/OutputWindow.h"
#include "windows/main/KeyTableModel.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/main/QuickFilter.h"
#include "windows/entry/EntryDialog.h"
#include "windows/entry/StartDialog.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyTable.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// Both test files are written in the code page, where an umlaut is a single byte: "ü" becomes
// 0xFC, not the two bytes of UTF-8.
QByteArray cp(const QString& text)
{
    return QByteArray::fromStdString(ToCp1252(text));
}

// Each record, the last one included, ends in CRLF, so a test can append further records to the
// file and they start on a line of their own.
QByteArray lines(const QStringList& texts)
{
    QByteArray bytes;
    for (const QString& line : texts)
        bytes += cp(line) + "\r\n";
    return bytes;
}

// Shown columns: id, Hersteller, Programm, Schlüssel, Bemerkung; the sixth
// field of id 6 lies beyond them. Groups: 1 "Büro", 2 "Spiele".
const QStringList kRecords = {
    QStringLiteral("id;Gruppe;Hersteller;Programm;Schlüssel;Bemerkung"),
    QStringLiteral("1;1;Müller GmbH;Bürosuite;AAAAA-11111;Lizenz Büro;"),
    QStringLiteral("2;1;Öko Soft;Grafix;BBBBB-22222;;"),
    QStringLiteral("3;2;Ärzte AG;Praxis;CCCCC-33333;ÜBER alles;"),
    QStringLiteral("4;2;Alpha;Textprogramm;DDDDD-44444;müller-kunde;"),
    QStringLiteral("5;2;Beta;Spiel;EEEEE-55555;Preis 3×4;"),
    QStringLiteral("6;1;Gamma;Hidden;FFFFF-66666;;verborgen;"),
};

// The order of the two arg() calls matters: each one fills the lowest marker still present, so the
// number takes %1 and the title %2. The five widths under [Spalten] go with five shown columns,
// which leaves the sixth field of a record out of sight.
QByteArray listBytes(const QString& title, int doubleClick)
{
    return cp(QStringLiteral("[Gruppen]\r\n1=Büro\r\n2=Spiele\r\n[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n"
                             "4=170\r\n5=90\r\n[Optionen]\r\nDoppelklick=%1\r\nTitel=%2\r\n[Datei]\r\n1=\r\n")
                  .arg(doubleClick)
                  .arg(title));
}

// The ids of the rows the grid shows, in order.
QStringList shownIds(const MainWindow& w)
{
    // The ids are read through the grid's model rather than the table, so rows hidden by the
    // filter are missing here. Column 0 holds the id.
    QStringList ids;
    const QAbstractItemModel* model = w.view()->grid()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        ids << model->data(model->index(r, 0)).toString();
    return ids;
}

// With no row left by the filter the tests expect an empty string here.
QString selectedId(const MainWindow& w)
{
    return w.view()->cellText(w.view()->selectedRow(), RecordColumn::Id);
}

// Buttons are found by object name, so renaming one in the window breaks these tests. QVERIFY2
// returns from this helper only: the test is marked as failed, but its caller runs on.
void clickButton(MainWindow& w, const char* name)
{
    auto* button = w.findChild<QToolButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The text goes in the way a user enters it, by the shortcut and then single keys, so the
// shortcut, the focus change and the refiltering after each letter are all exercised on every
// call.
void typeFilter(MainWindow& w, const QString& text)
{
    // A dialog closed before may have left no window active, and shortcuts
    // only reach the active one.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.view()->grid(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w.view()->quickFilter()->hasFocus());
    // Key by key with the character as its text, as a keyboard types umlauts
    // (QTest::keyClicks takes ASCII only).
    for (const QChar c : text) {
        // For Latin-1 letters Qt's key codes equal the Unicode value of the capital: "ü" gives
        // U+00DC, which is Qt::Key_Udiaeresis. The case that was typed survives only in the
        // event's text, which is what the line edit inserts.
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, w.view()->quickFilter(), key, QString(c), Qt::NoModifier);
    }
}

} // namespace

// Every test function, and every row of a data-driven one, runs between init() and cleanup() with
// a temporary folder of its own that is also the program folder. The window tests write their
// files with writeList(), open them with startOn() and filter with typeFilter(). Each holds its
// window in a local pointer, so the window is gone before cleanup() removes the folder under it.
class QuickFilterTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    // Usable only between init() and cleanup(), as dir_ is null outside them.
    QString path(const QString& name) const { return dir_->filePath(name); }

    // Writes the key file beside the list file and returns the path of the list file, which is
    // what startOn() needs. Both must be on disk before a window opens the list.
    QString writeList(int doubleClick = 1)
    {
        WriteBytes(path(QStringLiteral("keylist.txt")), lines(kRecords));
        return WriteBytes(path(QStringLiteral("keyhoard.ini")), listBytes(QStringLiteral("Filterliste"), doubleClick));
    }

    // Tab 0 shows the records of all groups; with the two groups of this list, tabs 1 and 2 show
    // group 1 and 2. The grid gets the focus last, so a test can tell that Ctrl+F moved it.
    std::unique_ptr<MainWindow> startOn(const QString& list, int tab = 0)
    {
        auto w = std::make_unique<MainWindow>(QStringList{list});
        w->show();
        // QVERIFY cannot be used here, because it expands to a plain return and this function
        // returns a value. A window that is not exposed therefore only leaves a warning in the
        // log.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("main window not exposed");
        w->view()->tabs()->setCurrentIndex(tab);
        w->activateWindow();
        w->view()->grid()->setFocus();
        return w;
    }

private slots:
    void init()
    {
        // A new folder each time keeps records appended by one test from showing up in the next.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        SetProgramFolder(dir_->path());
    }

    void cleanup()
    {
        // The output window is held in a global pointer and not by any test, so it is removed
        // here. Where no test opened it the pointer is null, and deleting null does nothing.
        delete TheOutputWindow.data();
        // The program folder is reset before the directory is deleted, so it never names a folder
        // that is gone.
        SetProgramFolder(QString());
        dir_.reset();
    }

    // --- the matcher ---------------------------------------------------

    void matcherFoldsAsQString_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("found");
        QTest::newRow("nothing typed") << QString() << QStringLiteral("abc") << true;
        QTest::newRow("ASCII case") << QStringLiteral("ALPHA") << QStringLiteral("xalphax") << true;
        // The match ends on the cell's last byte: start 1 plus length 2 is 3, the cell's length. A
        // search that stops one start too early would miss it.
        QTest::newRow("at the very end") << QStringLiteral("bc") << QStringLiteral("abc") << true;
        QTest::newRow("longer than the cell") << QStringLiteral("abcd") << QStringLiteral("abc") << false;
        // At start 0 the third letter differs; the search has to go on at start 1, where "aab"
        // fits, and not behind the letter that failed.
        QTest::newRow("partial match, then a real one") << QStringLiteral("aab") << QStringLiteral("aaab") << true;
        QTest::newRow("Ä finds ä") << QStringLiteral("Ä") << QStringLiteral("Käse") << true;
        QTest::newRow("ö finds Ö") << QStringLiteral("öko") << QStringLiteral("ÖKO") << true;
        QTest::newRow("Ü finds ü") << QStringLiteral("MÜLLER") << QStringLiteral("Müller") << true;
        QTest::newRow("ä is no a") << QStringLiteral("a") << QStringLiteral("ÄÖÜ") << false;
        QTest::newRow("ae is no ä") << QStringLiteral("aerzte") << QStringLiteral("Ärzte") << false;
        QTest::newRow("ß is no ss") << QStringLiteral("ss") << QStringLiteral("Straße") << false;
        // In the code page Š is 0x8A and š is 0x9A, only 0x10 apart, so the 0x20 step between
        // ASCII capitals and small letters does not work here. Œ and Ž are the same case.
        QTest::newRow("Š finds š") << QStringLiteral("Š") << QStringLiteral("šibenik") << true;
        QTest::newRow("Œ finds œ") << QStringLiteral("œuvre") << QStringLiteral("ŒUVRE") << true;
        QTest::newRow("Ž finds ž") << QStringLiteral("Ž") << QStringLiteral("ž") << true;
        // Ÿ is 0x9F and ÿ is 0xFF, a distance that fits neither of the other letter ranges.
        QTest::newRow("Ÿ finds ÿ") << QStringLiteral("ÿ") << QStringLiteral("Ÿ") << true;
        QTest::newRow("Ð finds ð") << QStringLiteral("Ð") << QStringLiteral("ð") << true;
        // These two signs are 0xD7 and 0xF7, exactly 0x20 apart and in the midst of the accented
        // letters, yet they are no case pair. Folding the whole range by adding 0x20 would make
        // them equal.
        QTest::newRow("× is no ÷") << QStringLiteral("×") << QStringLiteral("÷") << false;
        // The same trap at the edges of the ASCII letters: @ is 0x40 and ` is 0x60, and in the
        // next row [ is 0x5B and { is 0x7B.
        QTest::newRow("@ is no `") << QStringLiteral("@") << QStringLiteral("`") << false;
        QTest::newRow("[ is no {") << QStringLiteral("[") << QStringLiteral("{") << false;
        QTest::newRow("€ itself") << QStringLiteral("€") << QStringLiteral("10 €") << true;
        // No stored cell can hold this letter, so a needle with it must find nothing, even though
        // the cell started from the same letter before ToCp1252() converted it.
        QTest::newRow("outside the code page") << QStringLiteral("Ω") << QStringLiteral("Ω") << false;
    }

    void matcherFoldsAsQString()
    {
        QFETCH(QString, needle);
        QFETCH(QString, cell);
        QFETCH(bool, found);
        // The needle is given as a QString, but the cell as code page bytes, the form in which the
        // table keeps its text.
        QCOMPARE(CellMatcher(needle).matches(ToCp1252(cell)), found);
        // The same answer as QString gives, wherever the cell can be stored.
        if (CanEncodeCp1252(cell) && CanEncodeCp1252(needle))
            QCOMPARE(cell.toCaseFolded().contains(needle.toCaseFolded()), found);
    }

    // Runs through all 255 × 255 pairs of non-zero bytes, so a wrong entry in the folding shows up
    // even for a character that the named cases above leave out.
    void matcherAgreesWithQStringOnEveryByte()
    {
        // Each character of the code page against each other, upper and lower.
        for (int a = 1; a < 256; ++a) {
            const std::string byteA(1, static_cast<char>(a));
            const QString charA = FromCp1252(byteA);
            const CellMatcher matcher(charA);
            for (int b = 1; b < 256; ++b) {
                const std::string byteB(1, static_cast<char>(b));
                const QString charB = FromCp1252(byteB);
                // Both sides are one character long, so "contains" comes down to equality after
                // folding: 0xC4 (Ä) and 0xE4 (ä) both fold to ä and must match.
                const bool expected = charA.toCaseFolded() == charB.toCaseFolded();
                if (matcher.matches(byteB) != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 against %2").arg(a).arg(b)));
            }
        }
    }

    // One matcher narrows another if its folded needle contains the other's. Then a row the
    // earlier filter hid cannot match the new one, and only the rows still shown need testing.
    void narrowingIsOnlyTyping_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("narrows");
        QTest::newRow("a letter added") << QStringLiteral("müll") << QStringLiteral("Mül") << true;
        // Containment counts, not just a common beginning: a cell with "xab" in it has "ab" in it
        // too.
        QTest::newRow("a letter in front") << QStringLiteral("xab") << QStringLiteral("ab") << true;
        // A shorter needle can bring hidden rows back, so all rows have to be tested again.
        QTest::newRow("a letter taken away") << QStringLiteral("ab") << QStringLiteral("abc") << false;
        QTest::newRow("another letter") << QStringLiteral("ac") << QStringLiteral("ab") << false;
        QTest::newRow("from nothing") << QStringLiteral("a") << QString() << true;
    }

    void narrowingIsOnlyTyping()
    {
        QFETCH(QString, now);
        QFETCH(QString, before);
        QFETCH(bool, narrows);
        QCOMPARE(CellMatcher(now).narrows(CellMatcher(before)), narrows);
    }

    // --- the model -----------------------------------------------------

    void modelFiltersThroughReloadsAndColumns()
    {
        const QString keyPath = path(QStringLiteral("keylist.txt"));
        WriteBytes(keyPath, lines(kRecords));
        ListState state;
        state.KeyFileName = keyPath.toStdString();
        KeyTable table;
        KeyTableModel model(table);
        // The tester listens to the model throughout this test and reports row signals that do not
        // fit the model's actual content as test failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(5);
        // The last argument picks the group, with 0 for all records. The table then holds the
        // header in row 0 and ids 1 to 6 in rows 1 to 6.
        LoadRows(state, table, 0);

        // A broken mapping is returned as a list with a message in it, so the QCOMPARE that called
        // this fails and prints the row concerned.
        const auto ids = [&] {
            QStringList shown;
            for (int r = 0; r < model.rowCount(); ++r) {
                shown << model.data(model.index(r, 0)).toString();
                // Every shown row maps to its table row and back.
                if (model.modelRow(model.tableRow(r)) != r)
                    return QStringList{QStringLiteral("mapping broken at %1").arg(r)};
            }
            return shown;
        };
        model.setFilter(QStringLiteral("m"));
        // The hits are Müller, Textprogramm and Gamma. The header row contains "Programm" as well
        // but is never among the results.
        QCOMPARE(ids(), (QStringList{"1", "4", "6"}));
        // Extends the needle before it, so this is the narrowing case: id 6 drops out, while id 4
        // stays for the "müller-kunde" in its remark.
        model.setFilter(QStringLiteral("mü"));
        QCOMPARE(ids(), (QStringList{"1", "4"}));
        QCOMPARE(model.modelRow(2), -1);   // id 2 is hidden
        QCOMPARE(model.tableRow(5), table.RowCount());   // no such row: an empty one

        // A cell beyond the shown columns is not searched until it is shown.
        model.setFilter(QStringLiteral("verborgen"));
        QCOMPARE(ids(), QStringList());
        // Changing the number of columns has to filter again by itself, as setFilter() is not
        // called in between.
        model.setColumns(6);
        QCOMPARE(ids(), QStringList{"6"});
        model.setColumns(5);
        QCOMPARE(ids(), QStringList());

        model.setFilter(QStringLiteral("e"));
        // The table may change its rows between these two calls; the filter set before them must
        // be applied to the new rows by endReload().
        model.beginReload();
        LoadRows(state, table, 2);
        model.endReload();
        QCOMPARE(ids(), (QStringList{"3", "4", "5"}));

        model.setFilter(QStringLiteral("eta"));
        QCOMPARE(ids(), QStringList{"5"});
        // A table changed without a reload around it (as many rows as before):
        // typing on tests every row again, not only those shown before.
        WriteBytes(keyPath, lines({kRecords[0], QStringLiteral("7;2;Zeta;Q;Y;;"), QStringLiteral("8;2;Neu;P;X;;"),
                                   kRecords[5]}));
        LoadRows(state, table, 2);
        // "zeta" contains "eta", so by the needles alone this would be a narrowing. But the row
        // shown before was table row 3, which still holds Beta, while Zeta now stands in table row
        // 1. Testing only the old hits would find nothing.
        model.setFilter(QStringLiteral("zeta"));
        QCOMPARE(ids(), QStringList{"7"});

        model.setFilter(QString());
        QCOMPARE(model.rowCount(), table.RowCount() - table.FixedRows());
    }

    void modelFiltersRowsWrittenCellByCell()
    {
        // Rows with no line behind them: each cell is searched on its own, so
        // a text across two cells is no hit.
        KeyTable table;
        const std::string_view header[] = {"id", "Hersteller", "Programm"};
        // The literal is split after \xDC because a hex escape takes in every hex digit that
        // follows, and the "b" of "bung" is one.
        const std::string_view first[] = {"1", "Gro\xDF", "\xDC" "bung"};
        const std::string_view second[] = {"2", "Ab", "Cd"};
        table.AssignRow(0, 0, header, 3);
        table.AssignRow(1, 1, first, 3);
        table.AssignRow(2, 1, second, 3);
        table.SetRowCount(3);
        // Row 0 becomes the header, which the filter does not list as a record.
        table.SetFixedRows(1);
        // Replaces "Cd" in a row that is already filled. Below, the new text must be found and the
        // old one must not, so the search has to read the cell's present content.
        table.AssignCell(2, RecordColumn::Program, "Ende");
        KeyTableModel model(table);
        model.setColumns(3);
        const auto shown = [&](const QString& text) {
            model.setFilter(text);
            QStringList ids;
            for (int r = 0; r < model.rowCount(); ++r)
                ids << model.data(model.index(r, 0)).toString();
            return ids;
        };
        QCOMPARE(shown(QStringLiteral("übung")), QStringList{"1"});
        QCOMPARE(shown(QStringLiteral("ENDE")), QStringList{"2"});
        QCOMPARE(shown(QStringLiteral("Cd")), QStringList());
        // "Ab" and "Ende" are neighbours, so "bE" would only match if the cells were joined
        // without a break.
        QCOMPARE(shown(QStringLiteral("bE")), QStringList());
    }

    // --- the window ----------------------------------------------------

    void ctrlFFocusesTheBoxAtTheEndOfTheMenuBar()
    {
        auto w = startOn(writeList());
        QLineEdit* box = w->view()->quickFilter();
        QVERIFY(box);
        // Beside the menus, where no bar's overflow can take it.
        QCOMPARE(w->menuBar()->cornerWidget(Qt::TopRightCorner), box);
        const int right = box->mapTo(w.get(), QPoint(box->width(), 0)).x();
        QMenu* extras = w->findChild<QMenu*>(QStringLiteral("extrasMenu"));
        QVERIFY(extras);
        // The box has to begin to the right of the Extras menu's title; both positions are taken
        // in menu bar coordinates.
        QVERIFY(box->mapTo(w->menuBar(), QPoint(0, 0)).x()
                > w->menuBar()->actionGeometry(extras->menuAction()).right());
        // Up to 16 pixels between the box and the window's right edge are allowed for margins.
        QVERIFY2(right >= w->width() - 16, qPrintable(QStringLiteral("box ends at %1 of %2").arg(right).arg(w->width())));

        // Without this the check after the shortcut would prove nothing, as the box might have had
        // the focus from the start.
        QVERIFY(w->view()->grid()->hasFocus());
        QTest::keyClick(w->view()->grid(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(box->hasFocus());
    }

    void typingFiltersAndSelectsTheFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ids");
        // Id 1 matches by its manufacturer and id 4 by its remark.
        QTest::newRow("lower case, two columns") << QStringLiteral("müller") << QStringList{"1", "4"};
        QTest::newRow("upper case umlaut") << QStringLiteral("MÜLLER") << QStringList{"1", "4"};
        QTest::newRow("Ö typed small") << QStringLiteral("öko") << QStringList{"2"};
        QTest::newRow("Ä typed small") << QStringLiteral("ärzte") << QStringList{"3"};
        QTest::newRow("ü typed, Ü stored") << QStringLiteral("über") << QStringList{"3"};
        QTest::newRow("umlaut is no plain letter") << QStringLiteral("oko") << QStringList{};
        QTest::newRow("key column") << QStringLiteral("22222") << QStringList{"2"};
        QTest::newRow("id column") << QStringLiteral("6") << QStringList{"6"};
        QTest::newRow("part of a word") << QStringLiteral("ROSU") << QStringList{"1"};
        QTest::newRow("sign of the code page") << QStringLiteral("3×4") << QStringList{"5"};
        QTest::newRow("field beyond the shown columns") << QStringLiteral("verborgen") << QStringList{};
        // The stored line does contain "Soft;", in "Öko Soft;Grafix", so searching whole lines
        // without regard to the field borders would show id 2 here.
        QTest::newRow("field separator never in a cell") << QStringLiteral("Soft;") << QStringList{};
    }

    void typingFiltersAndSelectsTheFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, ids);
        const QString list = writeList();
        // Read before the window opens, so the comparison at the end covers opening the list as
        // well as filtering it.
        const QByteArray listBefore = ReadBytes(list);
        const QByteArray keysBefore = ReadBytes(path(QStringLiteral("keylist.txt")));
        auto w = startOn(list);
        typeFilter(*w, typed);
        QCOMPARE(w->view()->quickFilter()->text(), typed);
        QCOMPARE(shownIds(*w), ids);
        if (!ids.isEmpty()) {
            QCOMPARE(selectedId(*w), ids.first());
            // Row 0 is the model's row, the first one visible, and the whole row must be selected,
            // not just one cell.
            QVERIFY(w->view()->grid()->selectionModel()->isRowSelected(0, QModelIndex()));
        } else {
            QCOMPARE(selectedId(*w), QString());
        }
        // Filtering is a view: neither file changes.
        QCOMPARE(ReadBytes(list), listBefore);
        QCOMPARE(ReadBytes(path(QStringLiteral("keylist.txt"))), keysBefore);
    }

    void escapeClearsAndKeepsTheFoundRecord()
    {
        auto w = startOn(writeList());
        typeFilter(*w, QStringLiteral("müller"));
        QCOMPARE(shownIds(*w), (QStringList{"1", "4"}));
        // Moves from the first hit to the second, so that the record kept after Escape is not
        // simply the one selected by default.
        QTest::keyClick(w->view()->grid(), Qt::Key_Down);
        QCOMPARE(selectedId(*w), QStringLiteral("4"));

        // From the box.
        QTest::keyClick(w->view()->quickFilter(), Qt::Key_Escape);
        QCOMPARE(w->view()->quickFilter()->text(), QString());
        QCOMPARE(shownIds(*w), (QStringList{"1", "2", "3", "4", "5", "6"}));
        // The selection follows the record and not the row number: id 4 is model row 1 under the
        // filter and row 3 without it.
        QCOMPARE(selectedId(*w), QStringLiteral("4"));

        // From the grid, after Enter handed it the rows.
        typeFilter(*w, QStringLiteral("öko"));
        QTest::keyClick(w->view()->quickFilter(), Qt::Key_Return);
        QVERIFY(w->view()->grid()->hasFocus());
        QTest::keyClick(w->view()->grid(), Qt::Key_Escape);
        QCOMPARE(w->view()->quickFilter()->text(), QString());
        QCOMPARE(shownIds(*w).size(), 6);
        QCOMPARE(selectedId(*w), QStringLiteral("2"));
    }

    void filterStaysThroughTabChangeReloadAndOpen()
    {
        const QString list = writeList();
        auto w = startOn(list);
        typeFilter(*w, QStringLiteral("müller"));
        QCOMPARE(shownIds(*w), (QStringList{"1", "4"}));

        QTest::mouseClick(w->view()->tabs(), Qt::LeftButton, {}, w->view()->tabs()->tabRect(2).center());
        QCOMPARE(w->view()->currentTab(), 2);
        QCOMPARE(shownIds(*w), QStringList{"4"});
        QCOMPARE(selectedId(*w), QStringLiteral("4"));
        QTest::mouseClick(w->view()->tabs(), Qt::LeftButton, {}, w->view()->tabs()->tabRect(1).center());
        QCOMPARE(shownIds(*w), QStringList{"1"});

        // A record added behind the window's back shows on the next reload, filtered too.
        {
            // The inner block closes the stream, which writes the records out before the reload
            // reads the file. Id 7 matches through "Müllerei"; id 8 belongs to the same group but
            // has no match, so it must stay hidden.
            std::ofstream keys(path(QStringLiteral("keylist.txt")).toStdString(), std::ios::binary | std::ios::app);
            keys << cp(QStringLiteral("7;1;Müllerei;Neu;GGGGG;;\r\n8;1;Andere;Neu;HHHHH;;\r\n")).toStdString();
        }
        w->reloadCurrentTab();
        QCOMPARE(shownIds(*w), (QStringList{"1", "7"}));
        QCOMPARE(selectedId(*w), QStringLiteral("1"));

        w->applyListFile(list.toStdString());
        QCOMPARE(w->view()->quickFilter()->text(), QStringLiteral("müller"));
        // Id 4 would be back if opening the list had returned to the tab with all groups, so this
        // also shows that the tab was kept.
        QCOMPARE(shownIds(*w), (QStringList{"1", "7"}));
    }

    void commandsActOnTheSelectedVisibleRow()
    {
        auto w = startOn(writeList(2));
        typeFilter(*w, QStringLiteral("müller"));
        QCOMPARE(shownIds(*w), (QStringList{"1", "4"}));
        // The second visible row is table row 4 on "Alle", not table row 2.
        QTableView* grid = w->view()->grid();
        // The click goes to the viewport because that is the widget that receives a table view's
        // mouse events, and visualRect() is in its coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
        QCOMPARE(selectedId(*w), QStringLiteral("4"));

        // A known text beforehand makes sure that the key found afterwards comes from this click.
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        clickButton(*w, "copyKeyButton");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("DDDDD-44444"));

        QString startKey;
        const auto checkEdit = [&](EntryDialog* dialog) {
            QCOMPARE(dialog->editedId(), std::optional<int32_t>(4));
            QCOMPARE(dialog->keyEdit->text(), QStringLiteral("DDDDD-44444"));
            QCOMPARE(dialog->manufacturerBox->currentText(), QStringLiteral("Alpha"));
            // The start dialog takes the key of the same record.
            WhenModalOf<StartDialog>([&](StartDialog* start) {
                startKey = start->keyEdit->text();
                start->reject();
            });
            dialog->showStartDialog();
            dialog->reject();
        };
        // The handler must be set up before the click: the modal dialog runs its own event loop
        // inside clickButton(), which returns only once the dialog is closed. The start dialog
        // nested in checkEdit follows the same order.
        WhenModalOf<EntryDialog>(checkEdit);
        clickButton(*w, "editRecordButton");
        QVERIFY(ModalSeen());
        QCOMPARE(startKey, QStringLiteral("DDDDD-44444"));
        // The edit reloads the tab with the filter still on.
        QCOMPARE(shownIds(*w), (QStringList{"1", "4"}));

        // Double click on the first visible row: the list's double-click action is the edit.
        bool edited = false;
        WhenModalOf<EntryDialog>([&](EntryDialog* dialog) {
            QCOMPARE(dialog->editedId(), std::optional<int32_t>(1));
            edited = true;
            dialog->reject();
        });
        const QPoint first = grid->visualRect(grid->model()->index(0, 2)).center();
        // Selects id 1 first, as the selection was still on id 4; a double click by hand also
        // begins with a single one.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, first);
        // The dialog opens and closes within the double click, so the flag is already set here,
        // and it stays false if no edit dialog came up.
        QVERIFY(edited);

        // The box still holds "müller", so this relies on Ctrl+F leaving the old text to be
        // overwritten. If the digits were appended, "müller22222" would match no row and the
        // blocks below would not be those of id 2.
        typeFilter(*w, QStringLiteral("22222"));
        clickButton(*w, "outputWindowButton");
        QVERIFY(TheOutputWindow);
        // The key is split at its hyphen, one part to each edit field.
        QCOMPARE(TheOutputWindow->blockEdit[0]->text(), QStringLiteral("BBBBB"));
        QCOMPARE(TheOutputWindow->blockEdit[1]->text(), QStringLiteral("22222"));
    }

    void commandsWithNoVisibleRowCopyNothing()
    {
        auto w = startOn(writeList());
        typeFilter(*w, QStringLiteral("nirgends"));
        QCOMPARE(shownIds(*w), QStringList());
        // With nothing selected the command must leave the clipboard as it is, and neither empty
        // it nor copy the key of a hidden row.
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        clickButton(*w, "copyKeyButton");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    }
};

// The test class is defined in this source file and not in a header, so the code moc generates for
// it has to be included after the class.
QTEST_MAIN(QuickFilterTest)
#include "tst_quickfilter.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // The lambda runs while the program's static objects are initialised, ahead of main(), so the
    // setting is in place before the first window is made. The tests depend on it, as startOn()
    // does not wait for rows to arrive.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
