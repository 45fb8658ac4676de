// The main window, the output window and program start, driven as real
// windows on the offscreen platform with the real clipboard.

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include "windowkit/Cp1252.h"
#include "appkit/DataPaths.h"
#include "windows/output/OutputWindow.h"
#include "windows/imports/ImportDialog.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/entry/EntryDialog.h"
#include "store/keyfile/KeyFile.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// Every test starts with this text on the clipboard. Finding it there later shows that a command
// copied nothing, which an empty clipboard could not tell apart from copying an empty text.
const QString kSentinel = QStringLiteral("vorher in der Zwischenablage");

// The program's files hold one byte per character, so "ü" has to be written as the byte FC and not
// as the two bytes of UTF-8.
QByteArray cp(const QString& text)
{
    return QByteArray::fromStdString(ToCp1252(text));
}

// Key file text from lines, each ended by CR LF, in Windows-1252.
QByteArray keyFile(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp(line) + "\r\n";
    return bytes;
}

// Builds a list file whose groups are numbered from 1: "Büro" and "Spiele" become "1=Büro" and
// "2=Spiele". Without groups the section is left out altogether. An empty key file line leaves
// "1=" without a name, and the list then uses the keylist.txt next to it.
QByteArray listFile(const QStringList& groups, const QString& title, int doubleClick = 1,
                    const QString& widths = QStringLiteral("1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=90\r\n"),
                    const QString& keyFileLine = QString())
{
    QString text;
    if (!groups.isEmpty()) {
        text += QStringLiteral("[Gruppen]\r\n");
        // The number is filled in before the name, so a percent sign in a group name is not taken
        // for a place to fill.
        for (int i = 0; i < groups.size(); ++i)
            text += QStringLiteral("%1=%2\r\n").arg(i + 1).arg(groups[i]);
    }
    // Key counts columns from 1, so 4 is the fourth column, the key. The widths go in as they are
    // and have to end with a line break, or the next section would run into them. Their number
    // also sets how many columns the grid shows.
    text += QStringLiteral("[Spalten]\r\nKey=4\r\n") + widths;
    text += QStringLiteral("[Optionen]\r\nDoppelklick=%1\r\nTitel=%2\r\n").arg(doubleClick).arg(title);
    text += QStringLiteral("[Datei]\r\n1=%1\r\n").arg(keyFileLine);
    return cp(text);
}

const QString kHeader = QStringLiteral("id;Gruppe;Hersteller;Programm;Schlüssel;Bemerkung");

// Five records: group 1 holds ids 1 and 3, group 2 id 2, group 3 id 4, id 5 has no group.
QStringList standardRecords()
{
    // On "Alle" the table row of a record equals its id, since the header is row 0; tests use the
    // two as one number there. Record 3 has an empty key, which the copy test needs, and group 0
    // of record 5 stands for no group.
    return {kHeader,
            QStringLiteral("1;1;Alpha;ProgA;AAAAA-BBBBB;r1;"),
            QStringLiteral("2;2;Beta;ProgB;CCCCC-DDDDD;r2;"),
            QStringLiteral("3;1;Gamma;ProgC;;r3;"),
            QStringLiteral("4;3;Delta;ProgD;EEEEE;r4;"),
            QStringLiteral("5;0;Epsilon;ProgE;FFFFF;r5;")};
}

// "Alle" is tab 0, so the first name here is tab 1, while the group box of the entry dialog counts
// the same names from 0. The "&" has to come back single from the captions.
const QStringList kGroups = {QStringLiteral("Büro"), QStringLiteral("Grafik & Foto"), QStringLiteral("Spiele")};

// Reads the loaded table from row 1, past the header. The table holds just the rows of the current
// tab, so the id column tells which records a tab let through.
QStringList columnTexts(const MainWindow& w, int col)
{
    QStringList texts;
    for (int r = 1; r < w.list().Table().RowCount(); ++r)
        texts << w.view()->cellText(r, ColumnAt(col));
    return texts;
}

// Sends a real click to the middle of the tab, so the change takes the user's path and not that of
// a setter. A tab scrolled out of the bar would not be hit.
void clickTab(MainWindow& w, int index)
{
    QTabBar* tabs = w.view()->tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

// Table rows count the header and model rows do not: with one fixed row, table row 4 is model row
// 3. The point is in viewport coordinates, so events that use it have to go to the viewport and
// not to the grid.
QPoint rowPoint(const MainWindow& w, int tableRow)
{
    QTableView* grid = w.view()->grid();
    const int modelRow = tableRow - w.list().Table().FixedRows();
    return grid->visualRect(grid->model()->index(modelRow, 1)).center();
}

void clickRow(MainWindow& w, int tableRow, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(w.view()->grid()->viewport(), button, {}, rowPoint(w, tableRow));
}

// A missing button is recorded as a failure here, but the check returns from this helper alone, so
// the calling test still runs on.
void clickButton(MainWindow& w, const char* name)
{
    auto* button = w.findChild<QToolButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The owner decides which action is found: the main window, the output window or the popup menu.
// The result is null for an unknown name, and the callers use it unchecked.
QAction* findAction(QObject* owner, const char* name)
{
    return owner->findChild<QAction*>(QString::fromLatin1(name));
}

// Any modal widget, never left open: a failed check inside the handler
// returns from it early, and the test must still go on.
void Answer(std::function<void(QWidget*)> handler, int timeoutMs = 5000)
{
    WhenModalOf<QWidget>(std::move(handler), timeoutMs);
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

// Each test runs between init() and cleanup(), with a folder of its own. State that belongs to the
// whole process, such as the clipboard, the program folder, the terminate hook and open output
// windows, has to be set or put back there, or one test would change the next. A slot ending in
// _data supplies the rows for the test of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Holds all files of one test and removes them with itself, so windows that use them have to
    // be gone before it is reset.
    std::unique_ptr<QTemporaryDir> dir_;
    // TerminateProgram is global and one test replaces it. The copy taken in init() lets cleanup()
    // restore it even when that test stops halfway.
    std::function<void()> savedTerminate_;

    QString path(const QString& name) const { return dir_->filePath(name); }

    // A list "keyhoard.ini" (or `name`) with its key file keylist.txt next to it.
    QString writeStandardList(const QString& name = QStringLiteral("keyhoard.ini"), int doubleClick = 1)
    {
        // The list names no key file, so both have to lie in the same folder under exactly this
        // name. Calling this again overwrites the records with the standard five.
        WriteBytes(path(QStringLiteral("keylist.txt")), keyFile(standardRecords()));
        return WriteBytes(path(name), listFile(kGroups, QStringLiteral("Testliste"), doubleClick));
    }

    // Constructs, shows and waits, so that clicks in the tests meet a window that is really there.
    // A modal box can come up inside the constructor, so a test that expects one sets its answer
    // before calling this.
    std::unique_ptr<MainWindow> start(const QStringList& args)
    {
        auto w = std::make_unique<MainWindow>(args);
        w->show();
        // QVERIFY leaves with a plain return, which a function with a result cannot have. The
        // failure is therefore recorded by hand, and the window is returned all the same.
        if (!QTest::qWaitForWindowExposed(w.get()))
            QTest::qFail("the main window never showed", __FILE__, __LINE__);
        return w;
    }

    std::unique_ptr<MainWindow> startOn(const QString& listPath) { return start({listPath}); }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // The program folder is the test's own folder unless a test says otherwise.
        SetProgramFolder(dir_->path());
        savedTerminate_ = TerminateProgram;
        // The clipboard outlives a test, so without this a key copied by the test before could
        // pass for one copied by this test.
        QGuiApplication::clipboard()->setText(kSentinel);
    }

    void cleanup()
    {
        // Output windows a failed test left open.
        QList<QPointer<OutputWindow>> open;
        // The windows are collected first and deleted afterwards. The guarded pointers turn null
        // if deleting one window takes another along, and deleting null does nothing.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* out = qobject_cast<OutputWindow*>(top))
                open << out;
        }
        for (const QPointer<OutputWindow>& out : open)
            delete out.data();
        TerminateProgram = savedTerminate_;
        // The setting is cleared before the folder it names is removed.
        SetProgramFolder(QString());
        dir_.reset();
    }

    // --- program start -------------------------------------------------

    void startChoosesListFile_data()
    {
        // Exactly one argument counts as a list to open. With none or with two the default list in
        // the program folder is taken, even though the file named twice exists.
        QTest::addColumn<int>("argCount");
        QTest::addColumn<bool>("argExists");
        QTest::addColumn<bool>("expectArgument");
        QTest::newRow("no argument: default list") << 0 << false << false;
        QTest::newRow("one existing file: that list") << 1 << true << true;
        QTest::newRow("two arguments: default list") << 2 << true << false;
    }

    void startChoosesListFile()
    {
        QFETCH(int, argCount);
        QFETCH(bool, argExists);
        QFETCH(bool, expectArgument);
        // The standard list is written in every case, so the one-argument row shows that the
        // argument wins over a default that is there as well. The other list has its own folder
        // because both use a key file called keylist.txt.
        writeStandardList();
        QDir().mkpath(path(QStringLiteral("other")));
        const QString other = path(QStringLiteral("other/andere.ini"));
        if (argExists) {
            WriteBytes(other, listFile({QStringLiteral("Eins")}, QStringLiteral("Andere")));
            WriteBytes(path(QStringLiteral("other/keylist.txt")), keyFile({kHeader}));
        }
        QStringList args;
        // Two arguments means the same path twice, so nothing but their number can make the
        // difference.
        for (int i = 0; i < argCount; ++i)
            args << other;

        auto w = start(args);
        if (expectArgument) {
            QCOMPARE(FromPath(w->list().State().ListFileName), other);
            QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Andere)"));
            QCOMPARE(w->view()->groupTabCaptions(), QStringList{QStringLiteral("Eins")});
        } else {
            QCOMPARE(FromPath(w->list().State().ListFileName), path(QStringLiteral("keyhoard.ini")));
            QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Testliste)"));
            QCOMPARE(w->view()->groupTabCaptions(), kGroups);
        }
    }

    // A list file named on the command line that does not exist is said to be
    // missing, together with the list opened in its place or, when there is
    // none, before the open dialog asks for one.
    void missingListFileIsNamed_data()
    {
        QTest::addColumn<bool>("defaultExists");
        QTest::newRow("default list opens instead") << true;
        QTest::newRow("no default list either") << false;
    }
    void missingListFileIsNamed()
    {
        QFETCH(bool, defaultExists);
        if (defaultExists)
            writeStandardList();
        const QString missing = path(QStringLiteral("gibtsnicht.ini"));
        QStringList seen;
        // The answer has to be ready before the window is constructed, because the notice and the
        // open dialog both run inside the constructor. Collecting them in one list also checks
        // their order.
        Answer([&](QWidget* box) {
            seen << MessageBoxCaption(box) + QLatin1Char('|') + MessageBoxText(box);
            // The open dialog follows as soon as the notice is closed, and the constructor does
            // not return in between. Its handler therefore has to be set before OK is pressed.
            if (!defaultExists)
                WhenFileDialog([&](QFileDialog* dialog) {
                    seen << QStringLiteral("open dialog");
                    dialog->reject();
                });
            PressMessageBoxButton(box, QStringLiteral("OK"));
        });
        auto w = std::make_unique<MainWindow>(QStringList{missing});
        // Ends any wait still pending, so that it cannot catch a box of a later test.
        StopWaitingForModal();
        const QString notice = QStringLiteral("Serien-Nummern|Die Listendatei „") + missing + QStringLiteral("“ gibt es nicht.\n");
        if (defaultExists) {
            QCOMPARE(seen, QStringList{notice + QStringLiteral("Geöffnet wird stattdessen „") + path(QStringLiteral("keyhoard.ini"))
                                       + QStringLiteral("“.")});
            QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Testliste)"));
        } else {
            QCOMPARE(seen, (QStringList{notice + QStringLiteral("Bitte wählen Sie eine Liste."), QStringLiteral("open dialog")}));
            QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern"));
        }
    }

    void startWithoutListAndCancelledDialogShowsDesignedWindow()
    {
        QString filter;
        QStringList shown;
        // Starts as true, so a handler that stopped before looking cannot pass for a hidden
        // window.
        bool wasVisible = true;
        Answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            filter = dialog->nameFilters().join(QStringLiteral(";;"));
            shown = ShownFileTypes(dialog);
            wasVisible = false;
            // The constructor has not returned yet, so the test has no pointer to the window and
            // has to look for it among the top-level widgets.
            for (QWidget* top : QApplication::topLevelWidgets())
                wasVisible |= qobject_cast<MainWindow*>(top) && top->isVisible();
            dialog->reject();
        });
        // No list exists in the program folder here, so the constructor has to ask for one, and
        // the handler cancels. What follows describes the window with nothing open.
        auto w = std::make_unique<MainWindow>(QStringList{});
        QVERIFY(ModalSeen());
        QVERIFY2(!wasVisible, "the open dialog comes before the main window is shown");
        QCOMPARE(filter, QStringLiteral("Ini-Datei (*.ini);;alle Dateien (*)"));
        // The user reads the names alone, as the list of file types gives them.
        QCOMPARE(shown, QStringList({"Ini-Datei", "alle Dateien"}));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern"));
        // The designed size is the outer one, frame included, and centred as a whole.
        QCOMPARE(w->frameGeometry().size(), QSize(724, 480));
        const QPoint screenCentre = w->screen()->availableGeometry().center();
        // Halving odd widths and heights rounds, so the two centres may differ by a pixel each
        // way; the sum of both distances may be 2.
        QVERIFY((w->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
        QCOMPARE(w->view()->tabs()->count(), 1);
        QCOMPARE(w->view()->tabs()->tabText(0), QStringLiteral("Alle"));
        QCOMPARE(w->view()->columnCount(), 5);
        for (int c = 0; c < 5; ++c)
            QCOMPARE(w->view()->columnWidth(c), 120);
        // The empty table has five rows with the header among them, so the grid shows four.
        QCOMPARE(w->list().Table().RowCount(), 5);
        QCOMPARE(w->view()->grid()->model()->rowCount(), 4);   // the header row is the grid's header
        QVERIFY(w->list().State().KeyFileName.empty());
        // Nothing beside the program: the list tried last is the one in the user's data folder.
        QCOMPARE(FromPath(w->list().State().ListFileName),
                 QDir(UserDataFolder(DataEnvironment::FromProcess())).filePath(QStringLiteral("keyhoard.ini")));

        // Nothing open: the copy command copies nothing, the close deletes nothing.
        clickButton(*w, "copyKeyButton");
        QCOMPARE(clipboardText(), kSentinel);
    }

    void openDialogAcceptsTypedMissingFile()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        const QString missing = path(QStringLiteral("fehlt.ini"));
        Answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->selectFile(missing);
            // QFileDialog makes accept() protected while QDialog has it public. The call through
            // the base class still runs the file dialog's own version, as the method is virtual.
            static_cast<QDialog*>(dialog)->accept();
        });
        clickButton(*w, "openListButton");
        QVERIFY(ModalSeen());
        QCOMPARE(FromPath(w->list().State().ListFileName), missing);
        // A file that does not exist has no title, so the caption shows its name. The other values
        // are what is left without any setting: the "Alle" tab alone, one column, the id column as
        // key and the output window on a double click.
        QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (fehlt.ini)"));
        QCOMPARE(w->view()->tabs()->count(), 1);
        QCOMPARE(w->view()->columnCount(), 1);
        QCOMPARE(w->list().State().KeyColumn, RecordColumn::Id);
        QCOMPARE(w->list().Settings().DoubleClick, DoubleClickAction::OutputWindow);
        // The key file next to it is the standard one: all its records show on "Alle".
        QCOMPARE(columnTexts(*w, 0), (QStringList{"1", "2", "3", "4", "5"}));
    }

    void openDialogCancelledChangesNothing()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        Answer([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);   // "Ö&ffnen" runs the same command
        QVERIFY(ModalSeen());
        QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Testliste)"));
        QCOMPARE(w->view()->groupTabCaptions(), kGroups);
    }

    // --- opening a list and the tabs ------------------------------------

    void openListShowsFirstGroupAndTabsFilter()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Testliste)"));
        QCOMPARE(w->view()->tabs()->tabText(0), QStringLiteral("Alle"));
        QCOMPARE(w->view()->groupTabCaptions(), kGroups);
        // With groups in the list the first group's tab is chosen, not "Alle". It holds records 1
        // and 3, while the highest id is 5, so that number comes from the whole file and not from
        // the rows shown.
        QCOMPARE(w->view()->currentTab(), 1);
        QCOMPARE(columnTexts(*w, 0), (QStringList{"1", "3"}));
        QCOMPARE(w->list().State().HighestId, 5);
        QCOMPARE(w->list().State().KeyColumn, RecordColumn::Key);

        // The header row is the grid's fixed header; widths come from the list file.
        QCOMPARE(w->view()->columnCount(), 5);
        const QList<int> widths = {30, 100, 110, 170, 90};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(w->view()->columnWidth(c), widths[c]);
        QAbstractItemModel* model = w->view()->grid()->model();
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Programm"));
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Schlüssel"));
        // Model row 0 is already the first record, as the header is given as header data. The
        // selected row below counts in table rows, so 1 means the same record.
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("Alpha"));
        QCOMPARE(w->view()->grid()->rowHeight(0), 18);
        QCOMPARE(w->view()->selectedRow(), 1);

        clickTab(*w, 0);
        QCOMPARE(columnTexts(*w, 0), (QStringList{"1", "2", "3", "4", "5"}));
        clickTab(*w, 2);
        QCOMPARE(columnTexts(*w, 0), QStringList{"2"});
        clickTab(*w, 3);
        QCOMPARE(columnTexts(*w, 0), QStringList{"4"});
        // Changing the tab selects its first record, whatever was selected before.
        QCOMPARE(w->view()->selectedRow(), 1);
    }

    void listWithoutGroupsShowsAllRecords()
    {
        // Record 2 carries group 1, which this list does not have. "Alle" does not look at groups,
        // so it shows up all the same.
        WriteBytes(path(QStringLiteral("keylist.txt")),
                   keyFile({kHeader, QStringLiteral("1;0;A;B;K1;;"), QStringLiteral("2;1;C;D;K2;;"),
                            QStringLiteral("3;0;E;F;K3;;")}));
        auto w = startOn(WriteBytes(path(QStringLiteral("ohne.ini")), listFile({}, QStringLiteral("Ohne"))));
        QCOMPARE(w->view()->tabs()->count(), 1);
        QCOMPARE(w->view()->currentTab(), 0);
        QCOMPARE(columnTexts(*w, 0), (QStringList{"1", "2", "3"}));
    }

    void openListLoadsOnceDespiteItsTabChanges()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        int loads = 0;
        // Each load resets the model once, so the resets count the loads. The list is already
        // open; opening it again rebuilds the tabs and moves the current one, and none of that may
        // cause a second load.
        connect(w->view()->grid()->model(), &QAbstractItemModel::modelAboutToBeReset, this, [&] { ++loads; });
        w->applyListFile(ToPath(path(QStringLiteral("keyhoard.ini"))));
        QCOMPARE(loads, 1);
        QCOMPARE(w->view()->currentTab(), 1);
        QCOMPARE(columnTexts(*w, 0), (QStringList{"1", "3"}));
    }

    void openingSecondListReplacesTabsAndColumns()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        QDir().mkpath(path(QStringLiteral("b")));
        WriteBytes(path(QStringLiteral("b/keylist.txt")), keyFile({kHeader, QStringLiteral("7;1;X;Y;Z;;")}));
        // Two widths make two columns and one name makes one group tab, both fewer than in the
        // first list. A tab or column left over from it would show in the counts. The folder of
        // its own keeps the two key files apart.
        const QString second = WriteBytes(path(QStringLiteral("b/zwei.ini")),
                                          listFile({QStringLiteral("Nur")}, QStringLiteral("Zwei"), 1,
                                                   QStringLiteral("1=40\r\n2=200\r\n")));
        w->applyListFile(ToPath(second));
        QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Zwei)"));
        QCOMPARE(w->view()->groupTabCaptions(), QStringList{QStringLiteral("Nur")});
        QCOMPARE(w->view()->columnCount(), 2);
        QCOMPARE(w->view()->columnWidth(1), 200);
        QCOMPARE(columnTexts(*w, 0), QStringList{"7"});
    }

    // --- copying the key ------------------------------------------------

    void copyPutsKeyOfSelectedRowOnClipboard()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        // On "Alle" the rows equal the ids, so row 2 is the record with the key CCCCC-DDDDD and
        // row 3 the one without a key.
        clickTab(*w, 0);
        clickRow(*w, 2);
        QCOMPARE(w->view()->selectedRow(), 2);
        clickButton(*w, "copyKeyButton");
        QCOMPARE(clipboardText(), QStringLiteral("CCCCC-DDDDD"));

        // Row 3 has an empty key: the clipboard keeps what it held.
        QGuiApplication::clipboard()->setText(kSentinel);
        clickRow(*w, 3);
        findAction(w.get(), "copyKeyItem")->trigger();
        QCOMPARE(clipboardText(), kSentinel);
    }

    void keyColumnOutsideTheRowCopiesNothing_data()
    {
        // The list file counts columns from 1 and the program from 0, so 40 means column 39, 0
        // means -1 and -5 means -6. The row has none of these, and reading the key there has to
        // give an empty text.
        QTest::addColumn<int>("key");
        QTest::newRow("beyond the cells") << 40;
        QTest::newRow("below column 0") << 0;
        QTest::newRow("far below") << -5;
    }

    void keyColumnOutsideTheRowCopiesNothing()
    {
        QFETCH(int, key);
        writeStandardList();
        WriteBytes(path(QStringLiteral("weit.ini")),
                   cp(QStringLiteral("[Gruppen]\r\n1=Eins\r\n[Spalten]\r\nKey=%1\r\n1=50\r\n").arg(key)));
        auto w = startOn(path(QStringLiteral("weit.ini")));
        QCOMPARE(w->list().State().KeyColumn, ColumnAt(key - 1));
        clickButton(*w, "copyKeyButton");
        QCOMPARE(clipboardText(), kSentinel);
        // Without a key the output window still opens, but with five empty boxes, and it leaves
        // the clipboard as it was.
        clickButton(*w, "outputWindowButton");
        QVERIFY(TheOutputWindow);
        for (QLineEdit* edit : TheOutputWindow->blockEdit)
            QVERIFY(edit->text().isEmpty());
        QCOMPARE(clipboardText(), kSentinel);
    }

    // The popup acts on the row the right click was on, so that row becomes
    // the selected one before the popup opens.
    void rightClickSelectsTheRowAndOpensPopup()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        clickTab(*w, 0);
        clickRow(*w, 2);
        clickRow(*w, 4, Qt::RightButton);
        QCOMPARE(w->view()->selectedRow(), 4);

        // A simulated click on a widget brings no context menu event with it, so the event is sent
        // by hand, with the point both in the viewport and on the screen.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, rowPoint(*w, 4),
                                    w->view()->grid()->viewport()->mapToGlobal(rowPoint(*w, 4)));
        QApplication::sendEvent(w->view()->grid()->viewport(), &menuEvent);
        QTRY_VERIFY(w->popupMenu()->isVisible());
        QCOMPARE(w->view()->selectedRow(), 4);
        QAction* copy = findAction(w->popupMenu(), "copyKeyPopupItem");
        QCOMPARE(copy->text(), QStringLiteral("&Schlüssel kopieren"));
        // The popup is closed first and its action run afterwards, so the copy works from the
        // selected row alone and needs no open menu.
        w->popupMenu()->close();
        copy->trigger();
        QCOMPARE(clipboardText(), QStringLiteral("EEEEE"));
    }

    void toolbarHasTwoRowsWithCaptionsAndHints()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        auto* row1 = w->findChild<QToolBar*>(QStringLiteral("toolBarRow1"));
        auto* row2 = w->findChild<QToolBar*>(QStringLiteral("toolBarRow2"));
        QVERIFY(row1 && row2);
        // Both bars have to exist before their places are compared: the second starts no higher
        // than the first ends, so they do not share a line.
        QVERIFY(row2->geometry().top() >= row1->geometry().bottom());
        struct Expect { const char* name; QToolBar* bar; const char* caption; const char* hint; const char* picture; };
        // The first four buttons belong to the upper bar and the others to the lower one. "Neu"
        // and "Öffnen" have no hint, and their tooltip has to be empty rather than repeat the
        // caption.
        const Expect expected[] = {
            {"newListButton", row1, "Neu", "", "new"},
            {"openListButton", row1, "Öffnen", "", "open"},
            {"addRecordButton", row1, "Hinzufügen", "hinzufügen", "add"},
            {"editRecordButton", row1, "Bearbeiten", "bearbeiten", "edit"},
            {"sortButton", row2, "Sortieren", "sortieren", "sort"},
            {"copyKeyButton", row2, "Zwischenablage", "Schlüssel in die Zwischenablage kopieren", "copy"},
            {"outputWindowButton", row2, "Ausgabe in Fenster", "Schlüssel in Kopierfenster ausgeben", "window"},
            {"importButton", row2, "Importieren", "Daten importieren", "import"},
        };
        for (const Expect& e : expected) {
            auto* button = w->findChild<QToolButton*>(QString::fromLatin1(e.name));
            QVERIFY2(button, e.name);
            QCOMPARE(button->parentWidget(), e.bar);
            QCOMPARE(button->text(), QString::fromUtf8(e.caption));
            QCOMPARE(button->toolTip(), QString::fromUtf8(e.hint));
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            const QImage picture(QStringLiteral(":/icons/%1.png").arg(QLatin1String(e.picture)));
            // A missing picture loads as an image without a size, so this check finds a wrong
            // resource name before the pixels are compared.
            QCOMPARE(picture.size(), QSize(16, 16));
            // Images of different formats do not count as equal even with the same pixels, so both
            // sides are brought to one format first.
            QCOMPARE(button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                     picture.convertToFormat(QImage::Format_ARGB32));
        }
    }

    // --- the output window ----------------------------------------------

    void keyBlocks_data()
    {
        // "boxes" lists what the five fields show, with empty texts for those not filled; "count"
        // is how many blocks the key really splits into. "clipboardKept" is true where the first
        // box is empty, as there is nothing to copy then.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("clipboardKept");
        QTest::addColumn<int>("count");
        const QString tail300(300, QLatin1Char('x'));
        QTest::newRow("five blocks") << "ABCDE-FGHIJ-KLMNO-PQRST-UVWXY"
                                     << QStringList{"ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXY"} << false << 5;
        QTest::newRow("no dash") << "ABCDEFGH" << QStringList{"ABCDEFGH", "", "", "", ""} << false << 1;
        QTest::newRow("blanks trimmed") << " ab - cd " << QStringList{"ab", "cd", "", "", ""} << false << 2;
        // Trimming goes further than QString::trimmed(), which would leave the \x01 in place:
        // everything up to the blank counts as margin, at both ends of a block.
        QTest::newRow("control characters trimmed")
            << QStringLiteral("\tab\x01-\r\ncd\x1f") << QStringList{"ab", "cd", "", "", ""} << false << 2;
        // The empty block between the dashes keeps its box, so "cd" lands in the third one and the
        // count is 3.
        QTest::newRow("two dashes in a row") << "ab--cd" << QStringList{"ab", "", "cd", "", ""} << false << 3;
        // The text before the dash is an empty first block. "abc" goes to the second box, and the
        // clipboard is left alone although the key has text.
        QTest::newRow("leading dash") << "-abc" << QStringList{"", "abc", "", "", ""} << true << 2;
        QTest::newRow("trailing dash adds no block") << "abc-" << QStringList{"abc", "", "", "", ""} << false << 1;
        // The first four dashes split and later ones stay as text: after a, b, c and d the rest
        // "e-f-g" goes into the fifth box whole.
        QTest::newRow("seven blocks, the fifth box holds the rest")
            << "a-b-c-d-e-f-g" << QStringList{"a", "b", "c", "d", "e-f-g"} << false << 5;
        QTest::newRow("six blocks of five")
            << "AAAAA-BBBBB-CCCCC-DDDDD-EEEEE-FFFFF"
            << QStringList{"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE-FFFFF"} << false << 5;
        // A dash at the very end is dropped from the rest as well, so the fifth box reads "e" and
        // not "e-".
        QTest::newRow("five blocks and a trailing dash")
            << "a-b-c-d-e-" << QStringList{"a", "b", "c", "d", "e"} << false << 5;
        // What follows the first dash is limited to 255 characters. Of the 300 here 45 are lost,
        // and no further block is made from them.
        QTest::newRow("rest cut to 255")
            << "ABCDE-" + tail300 << QStringList{"ABCDE", QString(255, QLatin1Char('x')), "", "", ""} << false << 2;
        // The cut comes before the next split. The 255 characters fill the limit exactly, so "-B"
        // is gone by then and the key has two blocks, not three.
        QTest::newRow("dash beyond the cut splits nothing")
            << "A-" + QString(255, QLatin1Char('y')) + "-B"
            << QStringList{"A", QString(255, QLatin1Char('y')), "", "", ""} << false << 2;
        // The limit applies to what follows the first dash. Without a dash all 300 characters stay
        // in the first box.
        QTest::newRow("first block has no limit")
            << tail300 << QStringList{tail300, "", "", "", ""} << false << 1;
        QTest::newRow("empty key") << "" << QStringList{"", "", "", "", ""} << true << 0;
    }

    void keyBlocks()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, boxes);
        QFETCH(bool, clipboardKept);
        QFETCH(int, count);

        const QStringList blocks = KeyBlocks(key);
        QCOMPARE(blocks.size(), count);
        // KeyBlocks() returns as many blocks as the key has, from none to five, while the window
        // has five boxes. The missing ones are filled up with empty texts so that one list serves
        // both checks.
        QStringList padded = blocks;
        while (padded.size() < 5)
            padded << QString();
        QCOMPARE(padded, boxes);

        // Not deleted here: the window deletes itself when it is closed, as the layout test
        // checks.
        auto* out = new OutputWindow();
        out->show();
        out->ShowKeyBlocks(key);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(out->blockEdit[i]->text(), boxes[i]);
        // Filling the window copies the first box at once, without a click. An empty first box
        // leaves the clipboard as it was.
        QCOMPARE(clipboardText(), clipboardKept ? kSentinel : boxes[0]);
        out->close();
    }

    void outputWindowLayout()
    {
        auto* out = new OutputWindow();
        // The pointer turns null when the window is deleted, which is how the end of this test
        // sees that closing really frees it.
        QPointer<OutputWindow> guard(out);
        out->show();
        QVERIFY(QTest::qWaitForWindowExposed(out));
        QCOMPARE(out->windowTitle(), QStringLiteral("Ausgabe"));
        QVERIFY(out->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(out->windowType(), Qt::Tool);
        QCOMPARE(out->centralWidget()->size(), QSize(409, 66));
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        // The window sits in the upper right corner with 20 pixels free on both sides, measured
        // from its frame. On a screen 800 wide, a frame of 411 would start at 800 - 411 - 20 =
        // 369.
        QCOMPARE(out->frameGeometry().topLeft(), QPoint(screenWidth - out->frameGeometry().width() - 20, 20));
        const int editLeft[] = {25, 100, 175, 250, 325};
        // The boxes stand 75 apart, but the buttons step by 70, 80, 75 and 75, so their places are
        // listed and not computed.
        const int buttonLeft[] = {50, 120, 200, 275, 350};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(out->blockEdit[i]->geometry(), QRect(editLeft[i], 10, 70, 21));
            QCOMPARE(out->copyButton[i]->geometry(), QRect(buttonLeft[i], 35, 23, 22));
            // Without focus of its own, a clicked button leaves the cursor in the box the user was
            // typing in.
            QCOMPARE(out->copyButton[i]->focusPolicy(), Qt::NoFocus);
            QVERIFY(out->copyButton[i]->isChecked() == (i == 0));
        }
        QVERIFY(out->testAttribute(Qt::WA_DeleteOnClose));
        findAction(out, "closeItem")->trigger();
        // Closing deletes the window later, from the event loop, so the check has to wait for it.
        QTRY_VERIFY(guard.isNull());
    }

    void onlyOneOutputWindowAndRefillKeepsPressedButton()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        clickTab(*w, 0);
        clickButton(*w, "outputWindowButton");
        QVERIFY(TheOutputWindow);
        QPointer<OutputWindow> first = TheOutputWindow;
        QVERIFY(first->isVisible());
        // A window with a parent would be hidden together with it when the main window is
        // minimised, which this command does.
        QVERIFY(first->parent() == nullptr);
        QVERIFY(w->isMinimized());
        QCOMPARE(first->blockEdit[0]->text(), QStringLiteral("AAAAA"));
        QCOMPARE(first->blockEdit[1]->text(), QStringLiteral("BBBBB"));
        QCOMPARE(clipboardText(), QStringLiteral("AAAAA"));

        // Another button than the first is pressed, so that a refill that put the pressed one back
        // to the start would show below.
        QTest::mouseClick(first->copyButton[2], Qt::LeftButton);
        QVERIFY(first->copyButton[2]->isChecked());
        QVERIFY(!first->copyButton[0]->isChecked());

        // The command minimised the main window, so it is brought back before its button is
        // clicked a second time.
        w->showNormal();
        w->view()->selectRow(2);
        clickButton(*w, "outputWindowButton");
        // The second call has to fill the window that is open. The count below also makes sure
        // that no other one was opened beside it.
        QCOMPARE(TheOutputWindow.data(), first.data());
        int outputWindows = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            outputWindows += qobject_cast<OutputWindow*>(top) && top->isVisible() ? 1 : 0;
        QCOMPARE(outputWindows, 1);
        QCOMPARE(first->blockEdit[0]->text(), QStringLiteral("CCCCC"));
        QCOMPARE(clipboardText(), QStringLiteral("CCCCC"));
        // The refill copied the first block, yet the third button stays pressed: the pressed
        // button shows the last click, not what the clipboard holds.
        QVERIFY(first->copyButton[2]->isChecked());
        QVERIFY(w->isMinimized());
    }

    void buttonAndAltKeyCopyBlocks()
    {
        auto* out = new OutputWindow();
        out->show();
        out->activateWindow();
        // Shortcuts reach just the active window, so being visible is not enough for the Alt keys
        // below.
        QVERIFY(QTest::qWaitForWindowActive(out));
        out->ShowKeyBlocks(QStringLiteral("11111-22222-33333-44444-55555"));

        QTest::mouseClick(out->copyButton[1], Qt::LeftButton);
        QCOMPARE(clipboardText(), QStringLiteral("22222"));
        QVERIFY(out->copyButton[1]->isChecked());

        // Typed text counts; the shortcut leaves the pressed button alone.
        out->blockEdit[3]->setFocus();
        out->blockEdit[3]->selectAll();
        QTest::keyClicks(out->blockEdit[3], QStringLiteral("getippt"));
        QCOMPARE(out->blockEdit[3]->text(), QStringLiteral("getippt"));
        // Alt with a digit copies the box of that number, counted from 1, so Alt+4 reads
        // blockEdit[3]. It copies the text as it stands in the box now, not the block from the
        // key.
        QTest::keyClick(out->blockEdit[3], Qt::Key_4, Qt::AltModifier);
        QCOMPARE(clipboardText(), QStringLiteral("getippt"));
        QVERIFY(out->copyButton[1]->isChecked());
        QVERIFY(!out->copyButton[3]->isChecked());
        QVERIFY(out->blockEdit[3]->hasFocus());

        QTest::keyClick(out->blockEdit[3], Qt::Key_5, Qt::AltModifier);
        QCOMPARE(clipboardText(), QStringLiteral("55555"));

        // An emptied box copies nothing.
        out->blockEdit[2]->clear();
        // Box 3 is empty now, so the clipboard still holds the "55555" that Alt+5 put there.
        QTest::keyClick(out->blockEdit[3], Qt::Key_3, Qt::AltModifier);
        QCOMPARE(clipboardText(), QStringLiteral("55555"));
        out->close();
    }

    void closingOutputWindowRestoresMainWindow_data()
    {
        // The three rows differ in how the main window stood before and during the output window
        // and in how that was closed. What is expected afterwards is the same for all: a window of
        // normal size.
        QTest::addColumn<bool>("maximisedBefore");
        QTest::addColumn<bool>("restoredMaximisedWhileOpen");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("from minimised, title-bar close") << false << false << false;
        QTest::newRow("maximised, then minimised, menu close") << true << false << true;
        QTest::newRow("maximised and shown, menu close") << true << true << true;
    }

    void closingOutputWindowRestoresMainWindow()
    {
        QFETCH(bool, maximisedBefore);
        QFETCH(bool, restoredMaximisedWhileOpen);
        QFETCH(bool, byMenu);
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        if (maximisedBefore)
            w->showMaximized();
        clickButton(*w, "outputWindowButton");
        QVERIFY(w->isMinimized());
        if (restoredMaximisedWhileOpen) {
            w->showMaximized();
            QVERIFY(w->isMaximized());
        }
        QPointer<OutputWindow> out = TheOutputWindow;
        if (byMenu)
            findAction(out, "closeItem")->trigger();
        else
            out->close();
        // The global pointer has to be empty as soon as the close returns, while the object itself
        // is deleted a little later. Otherwise a command given in between would fill a window that
        // is about to go.
        QVERIFY(TheOutputWindow.isNull());
        QVERIFY(!w->isMinimized());
        // A window that was maximised comes back in normal size too, even when the user had
        // maximised it again while the output window was open.
        QVERIFY(!w->isMaximized());
        QTRY_VERIFY(out.isNull());

        // The next command makes a new window.
        clickButton(*w, "outputWindowButton");
        QVERIFY(TheOutputWindow);
    }

    void doubleClickRunsListAction_data()
    {
        // The number is written into the list file as its "Doppelklick" setting. 1 and 2 have an
        // action; 0 and 3 lie on either side of them and do nothing.
        QTest::addColumn<int>("action");
        QTest::newRow("1 output window") << 1;
        QTest::newRow("2 edit") << 2;
        QTest::newRow("0 nothing") << 0;
        QTest::newRow("3 nothing") << 3;
    }

    void doubleClickRunsListAction()
    {
        QFETCH(int, action);
        writeStandardList(QStringLiteral("keyhoard.ini"), action);
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        clickTab(*w, 0);
        QString editedId;
        // For an edit the dialog gets up to 5 seconds to appear. In the other cases none should
        // come, so the wait ends after 300 ms and the 400 ms pause below outlasts it before the
        // test says that no dialog was seen.
        Answer([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<EntryDialog*>(modal))
                editedId = dialog->editedId() ? QString::number(*dialog->editedId()) : QString();
            qobject_cast<QDialog*>(modal)->reject();
        }, action == 2 ? 5000 : 300);
        // A double click: the first click selects the row, then the double-click event.
        clickRow(*w, 4);
        QTest::mouseDClick(w->view()->grid()->viewport(), Qt::LeftButton, {}, rowPoint(*w, 4));
        QTest::qWait(action == 2 ? 0 : 400);
        if (action != 2)   // the edit reloads, which selects the first row again
            QCOMPARE(w->view()->selectedRow(), 4);
        // The output window and the dialog exclude each other, so each case also checks that the
        // other action did not run. An output window left open here is deleted by cleanup().
        switch (action) {
        case 1:
            QVERIFY(TheOutputWindow);
            QCOMPARE(TheOutputWindow->blockEdit[0]->text(), QStringLiteral("EEEEE"));
            QVERIFY(!ModalSeen());
            break;
        case 2:
            QVERIFY(ModalSeen());
            QCOMPARE(editedId, QStringLiteral("4"));
            QVERIFY(!TheOutputWindow);
            break;
        default:
            QVERIFY(!ModalSeen());
            QVERIFY(!TheOutputWindow);
            QVERIFY(!w->isMinimized());
        }
    }

    // --- entry dialog, import, new list ---------------------------------

    void editPreselectsGroup_data()
    {
        // The group box starts at 0 with group 1, so group 3 is index 2, and a record without a
        // group has -1, no selection. On group tabs the row counts within the tab: row 2 of tab 1
        // is record 3.
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("groupIndex");
        QTest::newRow("Alle: record of group 3 keeps group 3") << 0 << 4 << "4" << 2;
        QTest::newRow("Alle: record of group 2 keeps group 2") << 0 << 2 << "2" << 1;
        QTest::newRow("Alle: record without group selects none") << 0 << 5 << "5" << -1;
        QTest::newRow("group tab 1: its group") << 1 << 2 << "3" << 0;
        QTest::newRow("group tab 3: its group") << 3 << 1 << "4" << 2;
    }

    void editPreselectsGroup()
    {
        QFETCH(int, tab);
        QFETCH(int, row);
        QFETCH(QString, id);
        QFETCH(int, groupIndex);
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        clickTab(*w, tab);
        // A tab outside the visible part of the bar is missed by the click. It is then chosen
        // directly, since this test is about the dialog and not about the bar.
        if (w->view()->currentTab() != tab)
            w->view()->tabs()->setCurrentIndex(tab);
        clickRow(*w, row);
        // Makes sure that the click met the intended record before the dialog is judged by it.
        QCOMPARE(w->view()->cellText(w->view()->selectedRow(), RecordColumn::Id), id);

        // A failed check in the handler returns from the handler alone. This flag is set after the
        // last of them, so the test can tell that all were reached and passed.
        bool checked = false;
        Answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<EntryDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Eintrag bearbeiten"));
            QVERIFY(dialog->editMode());
            // The group box is checked before use because the checks below read from it.
            QVERIFY(dialog->groupBox);
            QCOMPARE(dialog->saveButton->text(), QStringLiteral("Speichern"));
            QCOMPARE(dialog->editedId(), std::optional<int32_t>(id.toInt()));
            QCOMPARE(dialog->manufacturerBox->currentText(), w->view()->cellText(w->view()->selectedRow(), RecordColumn::Manufacturer));
            QCOMPARE(dialog->keyEdit->text(), w->view()->cellText(w->view()->selectedRow(), RecordColumn::Key));
            QCOMPARE(dialog->groupBox->currentIndex(), groupIndex);
            checked = true;
            dialog->reject();
        });
        clickButton(*w, "editRecordButton");
        QVERIFY(ModalSeen());
        QVERIFY2(checked, "the entry dialog's checks did not all pass");
    }

    void addPreselectsTabGroupAndReloads()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        clickTab(*w, 3);
        // -1 already means that no group is selected, so -2 marks a handler that did not get as
        // far as reading the index.
        int groupIndex = -2;
        Answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<EntryDialog*>(modal);
            QVERIFY(dialog);
            QVERIFY(!dialog->editMode());
            QVERIFY(dialog->groupBox);
            groupIndex = dialog->groupBox->currentIndex();
            // A record appended behind the dialog's back shows after it closes.
            QFile f(path(QStringLiteral("keylist.txt")));
            QVERIFY(f.open(QIODevice::Append));
            f.write("6;3;Zeta;ProgZ;ZZZZZ;;\r\n");
            f.close();
            dialog->reject();
        });
        // Ctrl+A is "Eintrag hinzufügen", also while the grid has the focus.
        w->view()->grid()->setFocus();
        QTest::keyClick(w->view()->grid(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(ModalSeen());
        QCOMPARE(groupIndex, 2);
        // The dialog was cancelled, yet the window looks at the key file again afterwards. Record
        // 6 has group 3 and so joins record 4 on this tab, and the highest id goes up with it.
        QCOMPARE(columnTexts(*w, 0), (QStringList{"4", "6"}));
        QCOMPARE(w->list().State().HighestId, 6);
        QVERIFY(w->findChildren<EntryDialog*>().isEmpty());
    }

    // Records added here join the rows as another writer's append does: no
    // row is read or shown anew, the selected record and the scroll place stay.
    void addedRecordsJoinTheRowsKeepingTheView()
    {
        QStringList lines{kHeader};
        // One argument fills all three places marked %1, so id 7 gives "7;0;H7;P;K7;;". 300 rows
        // are more than the grid can show, which the scroll check needs.
        for (int id = 1; id <= 300; ++id)
            lines << QStringLiteral("%1;0;H%1;P;K%1;;").arg(id);
        WriteBytes(path(QStringLiteral("keylist.txt")), keyFile(lines));
        auto w = startOn(WriteBytes(path(QStringLiteral("viele.ini")), listFile({}, QStringLiteral("Viele"))));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Two records are selected with 200 as the current one, so losing either the second
        // selection or the current record would show. They are then centred, away from both ends,
        // where a jump of the scroll bar could go unnoticed.
        w->view()->selectIds({200, 201}, 200);
        w->view()->grid()->scrollTo(w->view()->grid()->currentIndex(), QAbstractItemView::PositionAtCenter);
        const int scroll = w->view()->grid()->verticalScrollBar()->value();
        QVERIFY(scroll > 0);
        int resets = 0;
        connect(w->view()->grid()->model(), &QAbstractItemModel::modelAboutToBeReset, this, [&] { ++resets; });
        Answer([](QWidget* modal) {
            auto* dialog = qobject_cast<EntryDialog*>(modal);
            QVERIFY(dialog);
            // The dialog stays open after a save, so two records are added in one visit. They get
            // the next free ids, 301 and 302, and the cancel afterwards does not take them back.
            for (const QString& key : {QStringLiteral("NEU1"), QStringLiteral("NEU2")}) {
                dialog->keyEdit->setText(key);
                QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
            }
            dialog->reject();
        });
        findAction(w.get(), "addRecordItem")->trigger();
        QVERIFY(ModalSeen());
        QCOMPARE(resets, 0);
        const std::vector<int32_t> shown = w->view()->shownIds();
        QCOMPARE(shown.size(), size_t{302});
        QCOMPARE(std::vector<int32_t>(shown.end() - 3, shown.end()), (std::vector<int32_t>{300, 301, 302}));
        QCOMPARE(w->view()->selectedIds(), (std::vector<int32_t>{200, 201}));
        QCOMPARE(w->view()->idOfRow(w->view()->selectedRow()), std::optional<int32_t>(200));
        QCOMPARE(w->view()->grid()->verticalScrollBar()->value(), scroll);
        // Without a filter or groups the row equals the id, so row 302 is the second record added.
        QCOMPARE(w->view()->cellText(302, RecordColumn::Key), QStringLiteral("NEU2"));
    }

    void cancelledImportKeepsTheView()
    {
        writeStandardList();
        auto w = startOn(path(QStringLiteral("keyhoard.ini")));
        clickTab(*w, 0);
        clickRow(*w, 3);
        QCOMPARE(w->view()->selectedRow(), 3);
        Answer([](QWidget* modal) {
            QVERIFY(qobject_cast<ImportDialog*>(modal));
            qobject_cast<QDialog*>(modal)->reject();
        });
        findAction(w.get(), "importItem")->trigger();
        QVERIFY(ModalSeen());
        // A reload would select the first row again, so row 3 still being selected shows that the
        // cancelled import did not cause one.
        QCOMPARE(w->view()->selectedRow(), 3);
        QTRY_VERIFY(w->findChildren<ImportDialog*>().isEmpty());
    }

    // --- sorting --------------------------------------------------------

    void sortConfirmedRewritesAndReloads()
    {
        // Sorting goes by maker and then by program: the two "Alpha" records come first, with A
        // (id 3) before Z (id 2), and "Zulu" (id 1) last. Whole lines move, so each record keeps
        // its id and key.
        const QStringList unsorted = {kHeader, QStringLiteral("1;1;Zulu;B;K1;;"), QStringLiteral("2;1;Alpha;Z;K2;;"),
                                      QStringLiteral("3;1;Alpha;A;K3;;")};
        const QByteArray before = keyFile(unsorted);
        WriteBytes(path(QStringLiteral("keylist.txt")), before);
        auto w = startOn(WriteBytes(path(QStringLiteral("s.ini")), listFile(kGroups, QStringLiteral("S"))));
        // Starting from row 2 lets the end of the test see the reload, which goes back to row 1.
        clickRow(*w, 2);
        QString text, caption;
        Answer([&](QWidget* modal) {
            text = MessageBoxText(modal);
            caption = MessageBoxCaption(modal);
            PressMessageBoxButton(modal, QStringLiteral("OK"));
        });
        clickButton(*w, "sortButton");
        QVERIFY(ModalSeen());
        QCOMPARE(caption, QStringLiteral("Bestätigung"));
        QCOMPARE(text, QStringLiteral("Die Liste wird jetzt nach Hersteller,Programm sortiert"));
        QCOMPARE(ReadBytes(path(QStringLiteral("keylist.txt"))),
                 keyFile({kHeader, QStringLiteral("3;1;Alpha;A;K3;;"), QStringLiteral("2;1;Alpha;Z;K2;;"),
                          QStringLiteral("1;1;Zulu;B;K1;;")}));
        // The file as it was before the sort is kept byte for byte under the ending ".old".
        QCOMPARE(ReadBytes(path(QStringLiteral("keylist.old"))), before);
        QCOMPARE(columnTexts(*w, 0), (QStringList{"3", "2", "1"}));
        QCOMPARE(w->view()->selectedRow(), 1);
    }

    void sortCancelledTouchesNothing()
    {
        const QByteArray before = keyFile({kHeader, QStringLiteral("1;1;Zulu;B;K1;;"), QStringLiteral("2;1;Alpha;Z;K2;;")});
        WriteBytes(path(QStringLiteral("keylist.txt")), before);
        auto w = startOn(WriteBytes(path(QStringLiteral("s.ini")), listFile(kGroups, QStringLiteral("S"))));
        clickRow(*w, 2);
        Answer([](QWidget* modal) { PressMessageBoxButton(modal, QStringLiteral("Abbrechen")); });
        // Ctrl+S runs the sort command here, so the same question as from the button appears.
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ModalSeen());
        QCOMPARE(ReadBytes(path(QStringLiteral("keylist.txt"))), before);
        // The copy under ".old" belongs to a sort that is carried out, so a cancelled one may not
        // leave it behind.
        QVERIFY(!QFile::exists(path(QStringLiteral("keylist.old"))));
        QCOMPARE(w->view()->selectedRow(), 2);   // no reload
    }

    // --- ending ---------------------------------------------------------

    void closeDeletesTmpBackupButBeendenKeepsIt()
    {
        writeStandardList();
        const QString tmp = WriteBytes(path(QStringLiteral("keylist.tmp")), "backup");
        {
            auto w = startOn(path(QStringLiteral("keyhoard.ini")));
            int terminations = 0;
            // The hook is replaced by a counter, so the command comes back to the test and the
            // window can be looked at afterwards. "Beenden" calls it directly and does not go
            // through the close, which would have removed the backup.
            TerminateProgram = [&] { ++terminations; };
            w->view()->grid()->setFocus();
            QTest::keyClick(w->view()->grid(), Qt::Key_F4, Qt::AltModifier);   // the shortcut of "&Beenden"
            QCOMPARE(terminations, 1);
            QVERIFY(QFile::exists(tmp));
            QVERIFY(w->isVisible());
            TerminateProgram = savedTerminate_;
        }
        {
            auto w = startOn(path(QStringLiteral("keyhoard.ini")));
            QVERIFY(w->close());
            // A normal close removes the ".tmp" file next to the key file, but not the key file
            // itself.
            QVERIFY(!QFile::exists(tmp));
            QVERIFY(QFile::exists(path(QStringLiteral("keylist.txt"))));
        }
    }

    void closeKeepsAKeyFileThatEndsInTmp()
    {
        // A key file named "*.tmp" is its own backup name, not a backup.
        const QByteArray keys = keyFile(standardRecords());
        const QString keyPath = WriteBytes(path(QStringLiteral("keys.tmp")), keys);
        auto w = startOn(WriteBytes(path(QStringLiteral("t.ini")),
                                    listFile(kGroups, QStringLiteral("T"), 1,
                                             QStringLiteral("1=30\r\n2=100\r\n"), QStringLiteral("keys.tmp"))));
        // The backup name is the key file's name with the ending ".tmp". For keys.tmp that is the
        // file itself, and removing it would lose all records.
        QVERIFY(w->close());
        QCOMPARE(ReadBytes(keyPath), keys);
    }

    void closeWithoutListDeletesNothingInWorkingFolder()
    {
        // Without an open list there is no key file: a ".tmp" file in the
        // working folder is not its backup.
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir_->path());
        // With an empty key file name, swapping the ending would give just ".tmp", looked up in
        // the working folder. This file lies exactly there to show that the close leaves it alone.
        const QString stray = WriteBytes(path(QStringLiteral(".tmp")), "fremd");
        Answer([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        {
            auto w = std::make_unique<MainWindow>(QStringList{});
            w->show();
            w->close();
        }
        // The working folder belongs to the whole process, so it is put back before the check that
        // could end the test. The path of the stray file is a full one and still fits.
        QDir::setCurrent(old);
        QVERIFY(QFile::exists(stray));
    }

    // --- errors ---------------------------------------------------------

    void errorInCommandShowsBoxAndWindowGoesOn()
    {
        WriteBytes(path(QStringLiteral("keylist.txt")),
                   keyFile({kHeader, QStringLiteral("1;1;A;B;K1;;"), QStringLiteral("2;x;C;D;K2;;"),
                            QStringLiteral("3;2;E;F;K3;;")}));
        const QString list = WriteBytes(path(QStringLiteral("x.ini")), listFile(kGroups, QStringLiteral("X")));
        QString text, caption;
        // Kept in a variable because two boxes are answered the same way, and each call of
        // Answer() waits for a single one.
        auto answer = [&](QWidget* modal) {
            text = MessageBoxText(modal);
            caption = MessageBoxCaption(modal);
            QCOMPARE(qobject_cast<QMessageBox*>(modal)->icon(), QMessageBox::Critical);
            PressMessageBoxButton(modal, QStringLiteral("OK"));
        };
        // Opening loads group 1 and meets the group text "x".
        Answer(answer);
        auto w = startOn(list);
        QVERIFY(ModalSeen());
        QCOMPARE(caption, QStringLiteral("Serien-Nummern"));
        QCOMPARE(text, QStringLiteral("'x' ist kein gültiger Integerwert."));
        // The title and the tabs are set before the rows are read, so they are right even though
        // the load failed.
        QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (X)"));
        QCOMPARE(w->view()->groupTabCaptions(), kGroups);
        QCOMPARE(w->view()->currentTab(), 0);   // the open stopped before it chose tab 1

        // A group tab fails the same way; the window goes on.
        text.clear();
        Answer(answer);
        clickTab(*w, 2);
        QVERIFY(ModalSeen());
        QCOMPARE(text, QStringLiteral("'x' ist kein gültiger Integerwert."));

        clickTab(*w, 0);
        // "Alle" takes every record without reading its group number, so the one with "x" is shown
        // and the list can still be used from here.
        QCOMPARE(columnTexts(*w, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(w->list().State().HighestId, 3);
        clickRow(*w, 3);
        clickButton(*w, "copyKeyButton");
        QCOMPARE(clipboardText(), QStringLiteral("K3"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // This runs while the program's globals are set up, before main() and so before the first
    // window, even though it stands below the macro that defines main(). The tests can then read
    // rows straight after construction without waiting for a load.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
