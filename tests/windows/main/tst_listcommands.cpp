// The main window's commands on the whole list, driven as a user would:
// selection, delete, move, undo, list settings, export, same keys, and what
// the window remembers for the next start.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "store/keyfile/KeyFile.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/QtUnprivileged.h"
#include "windowkit/Cp1252.h"
#include "windows/entry/EntryDialog.h"
#include "windows/export/ExportDialog.h"
#include "windows/imports/ImportDialog.h"
#include "windows/lists/ListSettingsDialog.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/sync/ConflictBar.h"
#include "windows/main/MainWindow.h"
#include "windows/sync/MergeDialog.h"

namespace {

// Runs a real MainWindow over a small list file and key file in a temporary folder, and compares
// the bytes left on disk as well as what the grid shows. init() writes both files afresh before
// each case, while the settings folder lasts for the whole run, so what one window remembers
// reaches the next. A modal dialog blocks the call that opens it, so a case first arms an answer
// with AnswerBox or WhenModalOf and only then triggers the action; cleanup() drops an answer that
// is still waiting. Row numbers given to the helpers are table rows, where the first record is 1.
const QByteArray kList = "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n3=Alt\r\n"
                         "[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=90\r\n"
                         "[Eigenes]\r\nNotiz=bleibt\r\n"
                         "[Optionen]\r\nDoppelklick=1\r\nTitel=Testliste\r\n"
                         "[Datei]\r\n1=keylist.txt\r\n";

// Key file text is in the Windows code page, one byte per character: \xFC is the ü. Expected bytes
// in the cases build on this constant, so a change here reaches nearly all of them.
const QByteArray kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
// The cases lean on these values: records 1 and 3 hold the same key apart from letter case and
// separator, record 5 is in group 0 and so in none of the three named groups, and the ids 1 to 5
// equal the table rows while all records are shown.
const QByteArray kRecords = "1;1;Alpha;ProgA;AAAAA-BBBBB;r1;\r\n"
                            "2;2;Beta;ProgB;CCCCC-DDDDD;r2;\r\n"
                            "3;1;Gamma;ProgC;aaaaa bbbbb;r3;\r\n"
                            "4;3;Delta;ProgD;EEEEE;r4;\r\n"
                            "5;0;Epsilon;ProgE;FFFFF;r5;\r\n";

// Turns a table row into a point in viewport coordinates, the centre of the cell in column 1. The
// table counts its heading rows and the model does not, so FixedRows() is taken off: with one
// heading row, table row 3 is model row 2.
QPoint rowPoint(const MainWindow& w, int tableRow)
{
    QTableView* grid = w.view()->grid();
    const int modelRow = grid->model()->rowCount() > 0 ? tableRow - w.list().Table().FixedRows() : 0;
    return grid->visualRect(grid->model()->index(modelRow, 1)).center();
}

// The click goes to the viewport, not to the grid itself, because visualRect() answers in viewport
// coordinates and an item view takes its mouse events there.
void clickRow(MainWindow& w, int tableRow, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(w.view()->grid()->viewport(), button, mods, rowPoint(w, tableRow));
}

// Gives null when the owner has no action of that name. Callers use the result unchecked, so a
// renamed action ends the test with a crash rather than a failed comparison.
QAction* action(QObject* owner, const QString& name)
{
    return owner->findChild<QAction*>(name);
}

// The ids of the rows the grid shows, in order.
QStringList shownIds(const MainWindow& w)
{
    QStringList ids;
    // The grid's own model is read, so the rows come in the order and with the filter the user
    // sees, without the heading row.
    const auto* model = w.view()->grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->index(row, 0).data().toString();
    return ids;
}

// Answers the next message box with `button`, keeping its text and default button.
struct BoxAnswer {
    QString text;
    QString defaultButton;
    QStringList buttons;
};
// Must be called before the step that opens the box. It returns at once with an empty holder that
// is filled when the box appears; the holder is shared because the waiting callback outlives this
// call. Read it only after the box has been answered.
std::shared_ptr<BoxAnswer> AnswerBox(const QString& button)
{
    auto seen = std::make_shared<BoxAnswer>();
    // Text, default button and captions are copied before the button is pressed, since the box may
    // be gone afterwards.
    WhenModalOf<QMessageBox>([seen, button](QMessageBox* box) {
        seen->text = box->text();
        if (box->defaultButton())
            seen->defaultButton = box->defaultButton()->text();
        for (QAbstractButton* b : box->buttons())
            seen->buttons << b->text();
        PressMessageBoxButton(box, button);
    });
    return seen;
}

} // namespace

// dir_ is replaced for every case, while settings_ lives as long as the test object. A case that
// starts a window without arguments therefore has to close one on its own list first, or it would
// meet the list an earlier case remembered.
class ListCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QTemporaryDir settings_;

    QString path(const QString& name) const { return dir_->filePath(name); }
    QString listPath() const { return path(QStringLiteral("liste.ini")); }
    QString keyPath() const { return path(QStringLiteral("keylist.txt")); }

    // With a list path the window opens that list; with no arguments it has to find one itself,
    // which the remembering cases use.
    std::unique_ptr<MainWindow> start(const QStringList& args)
    {
        auto w = std::make_unique<MainWindow>(args);
        w->show();
        // qFail records the failure but does not leave the function, so the case still gets its
        // window and runs on.
        if (!QTest::qWaitForWindowExposed(w.get()))
            QTest::qFail("the main window never showed", __FILE__, __LINE__);
        return w;
    }
    // Tab 0 shows the records of all groups. A window started on the list opens on tab 1, the
    // first group, where table row 2 would be record 3 and not record 2.
    std::unique_ptr<MainWindow> startOnAll()
    {
        auto w = start({listPath()});
        w->view()->tabs()->setCurrentIndex(0);
        return w;
    }

private slots:
    void initTestCase()
    {
        // The remembering tests need a settings folder of their own; every
        // window of this test reads and writes there.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
    }

    // Runs before each case and each data row. The program folder has to follow the new directory,
    // because a start without a usable remembered list looks for its list there.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        SetProgramFolder(dir_->path());
        WriteBytes(listPath(), kList);
        WriteBytes(keyPath(), kHeader + kRecords);
    }

    // A case may arm an answer for a box that must not open, or fail before its box does. Without
    // this the leftover answer could press a button in the next case's dialog.
    void cleanup() { StopWaitingForModal(); }

    // Said in the title before anyone types into a dialog whose save must fail.
    // First of all: under root the body runs in a forked child, which must not
    // inherit the worker threads that earlier windows leave behind.
    void readOnlyKeyFileShowsInTheTitle()
    {
        QVERIFY(QFile::setPermissions(keyPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        khtest::WithPermissionsInForce(dir_->path(), [&] {
            auto w = start({listPath()});
            QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Testliste) – schreibgeschützt"));
        });
        // The write permission is given back and the same list opened again, which ties the
        // title's suffix to the permission and not to the list.
        QVERIFY(QFile::setPermissions(keyPath(), QFile::ReadOwner | QFile::WriteOwner));
        auto w = start({listPath()});
        QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Testliste)"));
    }

    // ---- selection ------------------------------------------------------

    void severalRowsAreSelectedWithCtrlShiftAndArrows()
    {
        auto w = startOnAll();
        clickRow(*w, 1);
        clickRow(*w, 3, Qt::ControlModifier);
        QCOMPARE(w->view()->selectedRows(), (std::vector<int>{1, 3}));
        QCOMPARE(w->view()->selectedRow(), 3);
        clickRow(*w, 2);
        // The plain click on row 2 sets the anchor, so Shift with row 4 selects 2 to 4, and Shift
        // with the down key then stretches the same range to 5.
        clickRow(*w, 4, Qt::ShiftModifier);
        QCOMPARE(w->view()->selectedRows(), (std::vector<int>{2, 3, 4}));
        QTest::keyClick(w->view()->grid(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w->view()->selectedRows(), (std::vector<int>{2, 3, 4, 5}));
        // Row commands act on the current row.
        QCOMPARE(w->view()->selectedRow(), 5);
    }

    void rightClickOnASelectedRowKeepsTheSelection()
    {
        auto w = startOnAll();
        clickRow(*w, 1);
        clickRow(*w, 3, Qt::ControlModifier);
        // A right click inside the selection moves only the current row, here from 3 to 1. Outside
        // it, as on row 2 below, the selection is replaced, so the popup menu acts on the row
        // under the mouse.
        clickRow(*w, 1, {}, Qt::RightButton);
        QCOMPARE(w->view()->selectedRows(), (std::vector<int>{1, 3}));
        QCOMPARE(w->view()->selectedRow(), 1);
        clickRow(*w, 2, {}, Qt::RightButton);
        QCOMPARE(w->view()->selectedRows(), (std::vector<int>{2}));
    }

    // ---- delete -----------------------------------------------------------

    void deleteAsksNamingTheRecordsAndNeinKeepsThem()
    {
        auto w = startOnAll();
        clickRow(*w, 1);
        clickRow(*w, 3, Qt::ControlModifier);
        auto box = AnswerBox(QStringLiteral("Nein"));
        action(w.get(), QStringLiteral("deleteItem"))->trigger();
        QVERIFY(ModalSeen());
        // Two records give the plural question with one line each, in table order. A single record
        // gets the singular form, checked in the case for the Delete key.
        QCOMPARE(box->text, QStringLiteral("Einträge löschen?\n\nAlpha – ProgA\nGamma – ProgC"));
        QCOMPARE(box->defaultButton, QStringLiteral("&Nein"));
        QCOMPARE(box->buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
        QCOMPARE(ReadBytes(keyPath()), kHeader + kRecords);
    }

    void deleteWithJaRemovesThemInOneRewriteWithBackup()
    {
        auto w = startOnAll();
        clickRow(*w, 1);
        clickRow(*w, 3, Qt::ControlModifier);
        AnswerBox(QStringLiteral("Ja"));
        // Triggered from the popup menu, while the case before used the window's own action, so
        // both ways into the deletion are covered.
        action(w->popupMenu(), QStringLiteral("deleteRecordPopupItem"))->trigger();
        QCOMPARE(ReadBytes(keyPath()), kHeader + "2;2;Beta;ProgB;CCCCC-DDDDD;r2;\r\n4;3;Delta;ProgD;EEEEE;r4;\r\n"
                                                 "5;0;Epsilon;ProgE;FFFFF;r5;\r\n");
        // The backup holds the file as it was before the whole deletion. Had the two records been
        // removed in two rewrites, it would already lack the first of them.
        QCOMPARE(ReadBytes(path(QStringLiteral("keylist.tmp"))), kHeader + kRecords);
        QCOMPARE(shownIds(*w), (QStringList{"2", "4", "5"}));
    }

    void deleteKeyOnTheTableAsksButNotInTheFilterBox()
    {
        auto w = startOnAll();
        clickRow(*w, 2);
        w->view()->grid()->setFocus();
        auto box = AnswerBox(QStringLiteral("Nein"));
        QTest::keyClick(w->view()->grid(), Qt::Key_Delete);
        QVERIFY(ModalSeen());
        QCOMPARE(box->text, QStringLiteral("Eintrag löschen?\n\nBeta – ProgB"));

        QTest::mouseClick(w->view()->quickFilter(), Qt::LeftButton);
        QTest::keyClicks(w->view()->quickFilter(), QStringLiteral("ab"));
        // Home puts the cursor before the "a", so Delete has a character to remove and "ab"
        // becomes "b". At the end of the text the key would do nothing and the check would prove
        // little.
        QTest::keyClick(w->view()->quickFilter(), Qt::Key_Home);
        // Armed although no box is expected: if one did open, it would be answered and show up in
        // ModalSeen() instead of blocking the test.
        AnswerBox(QStringLiteral("Nein"));
        QTest::keyClick(w->view()->quickFilter(), Qt::Key_Delete);
        QVERIFY(!ModalSeen());
        QCOMPARE(w->view()->quickFilter()->text(), QStringLiteral("b"));
    }

    // Ten names is the limit: of twelve, M1 to M10 are listed and the rest becomes "und 2
    // weitere", while exactly ten get no such line.
    void deleteQuestionNamesTenThenTheCount()
    {
        QStringList names;
        for (int i = 1; i <= 12; ++i)
            names << QStringLiteral("M%1 – P").arg(i);
        const QString text = MainWindow::deleteQuestion(names);
        QVERIFY(text.contains(QStringLiteral("\nM10 – P\nund 2 weitere")));
        QVERIFY(!text.contains(QStringLiteral("M11")));
        QVERIFY(!MainWindow::deleteQuestion(names.mid(0, 10)).contains(QStringLiteral("weitere")));
    }

    // ---- move -------------------------------------------------------------

    void moveSubmenusListTheGroupsAndMoveTheSelection()
    {
        auto w = startOnAll();
        auto* menu = w->findChild<QMenu*>(QStringLiteral("moveMenu"));
        auto* popup = w->findChild<QMenu*>(QStringLiteral("movePopupMenu"));
        QVERIFY(menu && popup);
        QCOMPARE(menu->title(), QStringLiteral("In &Gruppe verschieben"));
        QStringList captions;
        for (QAction* a : popup->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"Büro", "Spiele", "Alt"}));
        clickRow(*w, 1);
        clickRow(*w, 5, Qt::ControlModifier);
        // The actions are named by group number and captioned by group name, so the name stays
        // findable when a group is renamed.
        action(menu, QStringLiteral("Gruppe3"))->trigger();
        // Only the group field of records 1 and 5 changes, from 1 and from 0 to 3; ids, order and
        // the other lines stay as they were.
        QCOMPARE(ReadBytes(keyPath()), kHeader + "1;3;Alpha;ProgA;AAAAA-BBBBB;r1;\r\n"
                                                 "2;2;Beta;ProgB;CCCCC-DDDDD;r2;\r\n"
                                                 "3;1;Gamma;ProgC;aaaaa bbbbb;r3;\r\n"
                                                 "4;3;Delta;ProgD;EEEEE;r4;\r\n"
                                                 "5;3;Epsilon;ProgE;FFFFF;r5;\r\n");
        // Tab 3 is group 3, as tab 0 stands for all groups. Record 4 was there before, so the
        // moved records 1 and 5 appear around it in file order.
        w->view()->tabs()->setCurrentIndex(3);
        QCOMPARE(shownIds(*w), (QStringList{"1", "4", "5"}));
    }

    // ---- undo ---------------------------------------------------------------

    void undoTakesBackTheLastChangeOnce()
    {
        auto w = startOnAll();
        QAction* undo = w->undoAction();
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(!undo->isEnabled());
        clickRow(*w, 4);
        action(w->findChild<QMenu*>(QStringLiteral("movePopupMenu")), QStringLiteral("Gruppe1"))->trigger();
        QVERIFY(undo->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadBytes(keyPath()), kHeader + kRecords);
        // Undo is one step deep: taking the change back leaves nothing more to undo, and it is not
        // itself a change that could be undone.
        QVERIFY(!undo->isEnabled());

        // An added record is cut off again.
        w->list().Append(KeyRecord{1, "Neu", "P", "K", ""});
        // The record went straight into the list and not through a dialog, so the window is told
        // to reload before its undo action and rows are looked at.
        w->reloadCurrentTab();
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(ReadBytes(keyPath()), kHeader + kRecords);
        QCOMPARE(shownIds(*w), (QStringList{"1", "2", "3", "4", "5"}));
    }

    void undoIsRefusedAfterAnotherWindowChangedTheList()
    {
        auto w = startOnAll();
        clickRow(*w, 2);
        AnswerBox(QStringLiteral("Ja"));
        action(w.get(), QStringLiteral("deleteItem"))->trigger();
        QVERIFY(w->undoAction()->isEnabled());

        // Another window (another process in real life) appends a record.
        ListState other;
        // A second ListState on the same file plays the other window. The first window's own state
        // learns nothing of this append and can only notice it from the file.
        other.KeyFileName = ToPath(keyPath());
        AppendRecord(other, KeyRecord{1, "Fremd", "P", "K", ""});
        const QByteArray both = ReadBytes(keyPath());

        auto* editMenu = w->findChild<QMenu*>(QStringLiteral("editMenu"));
        // Emitted by hand because the menu is never really opened here. After it the action has to
        // be disabled and its tooltip has to say why.
        emit editMenu->aboutToShow();
        QVERIFY(!w->undoAction()->isEnabled());
        QCOMPARE(w->undoAction()->toolTip(),
                 QStringLiteral("Rückgängig ist nicht mehr möglich: die Schlüsseldatei wurde inzwischen an anderer "
                                "Stelle geändert."));
        // The shortcut has to be refused as well. Restoring the old file would bring record 2 back
        // but lose the record the other window added.
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadBytes(keyPath()), both);
    }

    // ---- conflict copies ---------------------------------------------------------

    // After "Später" the copies are still there, and the file menu merges them.
    void fileMenuMergesConflictCopiesPutOffOnTheBar()
    {
        {
            auto w = start({listPath()});
            QVERIFY(!action(w.get(), QStringLiteral("mergeConflictsItem"))->isEnabled());
        }
        // The copy repeats the five records unchanged and adds a sixth, so the merge has exactly
        // one record to bring in. It is written only after the first window is gone, which had to
        // find no copies.
        const QString copy = WriteBytes(path(QStringLiteral("keylist.sync-conflict-20261217-144030-IEEEPWP.txt")),
                                        kHeader + kRecords + "6;1;Zeta;ProgZ;ZZZZZ;r6;\r\n");
        auto w = start({listPath()});
        QAction* item = action(w.get(), QStringLiteral("mergeConflictsItem"));
        QCOMPARE(item->text(), QStringLiteral("Konfliktkopien &zusammenführen…"));
        QVERIFY(w->findChild<QMenu*>(QStringLiteral("fileMenu"))->actions().contains(item));
        // Polled rather than checked once, as the bar may come up after the window itself.
        QTRY_VERIFY(w->conflictBar()->isVisible());
        QTest::mouseClick(w->conflictBar()->laterButton(), Qt::LeftButton);
        QVERIFY(!w->conflictBar()->isVisible());
        QVERIFY(item->isEnabled());

        WhenModalOf<MergeDialog>([](MergeDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("mergeButton")), Qt::LeftButton);
        });
        item->trigger();
        QVERIFY(ModalSeen());
        // A finished merge removes the copy. That is also why the menu item has to be disabled the
        // next time the file menu is about to show.
        QVERIFY(!QFile::exists(copy));
        QVERIFY(ReadBytes(keyPath()).contains("Zeta;ProgZ;ZZZZZ"));
        emit w->findChild<QMenu*>(QStringLiteral("fileMenu"))->aboutToShow();
        QVERIFY(!item->isEnabled());
    }

    // ---- list settings -------------------------------------------------------

    void listSettingsKeepUnknownSectionsAndTabsFollow()
    {
        auto w = start({listPath()});
        QAction* item = action(w.get(), QStringLiteral("listSettingsItem"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QCOMPARE(item->text(), QStringLiteral("&Liste bearbeiten…"));

        // Unchanged: the file stays byte for byte.
        WhenModalOf<ListSettingsDialog>([](ListSettingsDialog* d) { d->okButton->click(); });
        item->trigger();
        QVERIFY(ModalSeen());
        QCOMPARE(ReadBytes(listPath()), kList);

        WhenModalOf<ListSettingsDialog>([](ListSettingsDialog* d) {
            d->titleEdit->setText(QStringLiteral("Umbenannt"));
            // Row 2 of the dialog's list is group 2, "Spiele", as the captions checked below show.
            d->groups->setCurrentRow(2);
            d->name->setText(QStringLiteral("Spiele & Spaß"));
            // QLineEdit sends textEdited only for the user's own typing, not for setText(), so it
            // is emitted here for the dialog to take over the new name.
            emit d->name->textEdited(d->name->text());
            d->addGroup->click();
            d->okButton->click();
        });
        item->trigger();
        QCOMPARE(w->view()->groupTabCaptions(), (QStringList{"Büro", "Spiele & Spaß", "Alt", "Gruppe 4"}));
        QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Umbenannt)"));
        QVERIFY(ReadBytes(listPath()).contains("[Eigenes]\r\nNotiz=bleibt\r\n"));
        QStringList moveCaptions;
        for (QAction* a : w->findChild<QMenu*>(QStringLiteral("moveMenu"))->actions())
            moveCaptions << a->text();
        // In a menu a single & marks the shortcut letter, so the caption doubles it. The tab
        // captions above are compared with the plain name.
        QCOMPARE(moveCaptions, (QStringList{"Büro", "Spiele && Spaß", "Alt", "Gruppe 4"}));
    }

    // ---- export ---------------------------------------------------------------

    void exportWritesTheSelectedRecordsOrTheTab()
    {
        auto w = startOnAll();
        clickRow(*w, 2);
        clickRow(*w, 5, Qt::ControlModifier);
        const QString importFile = path(QStringLiteral("auswahl.txt"));
        QString warning;
        // Capturing locals by reference works because trigger() returns only after the dialog has
        // closed, while the variables still exist. The same holds for the other dialog callbacks
        // here.
        WhenModalOf<ExportDialog>([&](ExportDialog* d) {
            warning = d->findChild<QLabel*>(QStringLiteral("warning"))->text();
            QVERIFY(d->selected->isChecked());
            d->importFormat->setChecked(true);
            d->fileName->setText(importFile);
            d->okButton->click();
        });
        action(w.get(), QStringLiteral("exportItem"))->trigger();
        QVERIFY(warning.contains(QStringLiteral("Schlüssel im Klartext")));
        // The import format is one line per record, key, tab and remark, with no heading: record 2
        // gives "CCCCC-DDDDD", a tab and "r2".
        QCOMPARE(ReadBytes(importFile), QByteArray("CCCCC-DDDDD\tr2\r\nFFFFF\tr5\r\n"));

        w->view()->tabs()->setCurrentIndex(1);
        const QString csvFile = path(QStringLiteral("buero.csv"));
        WhenModalOf<ExportDialog>([&](ExportDialog* d) {
            // The current row alone is a selection too; the whole tab stays the default.
            QVERIFY(d->selected->isEnabled());
            QCOMPARE(d->selected->text(), QStringLiteral("die ausgewählten (1)"));
            QVERIFY(d->wholeTab->isChecked());
            d->fileName->setText(csvFile);
            d->okButton->click();
        });
        action(w.get(), QStringLiteral("exportItem"))->trigger();
        // The CSV leaves out the id, writes the group's name for its number and is UTF-8: the ü
        // stored as \xFC in the key file comes out as \xC3\xBC.
        QCOMPARE(ReadBytes(csvFile), QByteArray("Gruppe,Hersteller,Programm,Schl\xC3\xBCssel,Bemerkung\r\n"
                                                "B\xC3\xBCro,Alpha,ProgA,AAAAA-BBBBB,r1\r\n"
                                                "B\xC3\xBCro,Gamma,ProgC,aaaaa bbbbb,r3\r\n"));
    }

    // One selected row, in the form German spreadsheet programs open in columns.
    void exportOfOneSelectedRowInTheSemicolonForm()
    {
        auto w = startOnAll();
        clickRow(*w, 3);
        const QString csvFile = path(QStringLiteral("eine.csv"));
        WhenModalOf<ExportDialog>([&](ExportDialog* d) {
            QVERIFY(d->selected->isEnabled());
            // Has to be set by hand: with only one row selected the dialog starts on the whole
            // tab, and Alpha would be exported too.
            d->selected->setChecked(true);
            d->germanCsv->setChecked(true);
            d->fileName->setText(csvFile);
            d->okButton->click();
        });
        action(w.get(), QStringLiteral("exportItem"))->trigger();
        // This form begins with the UTF-8 byte order mark and separates with semicolons; the comma
        // form above has no mark.
        QCOMPARE(ReadBytes(csvFile), QByteArray("\xEF\xBB\xBFGruppe;Hersteller;Programm;Schl\xC3\xBCssel;Bemerkung\r\n"
                                                "B\xC3\xBCro;Gamma;ProgC;aaaaa bbbbb;r3\r\n"));
    }

    // An existing file is replaced only on a "Ja"; Enter keeps it. The file
    // written holds keys in plain text and is the user's alone.
    void exportAsksBeforeReplacingAndWritesAPrivateFile()
    {
        auto w = startOnAll();
        const QString file = path(QStringLiteral("vorhanden.txt"));
        WriteBytes(file, "alt\r\n");
        // The old file is made readable for group and others on purpose, so the last check shows
        // that replacing it does not keep the wider permissions.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QStringList questions;
        QString defaultButton;
        bool openAfterEnter = false;
        WhenModalOf<ExportDialog>([&](ExportDialog* d) {
            d->importFormat->setChecked(true);
            d->fileName->setText(file);
            // Armed from inside the export dialog's callback, because the question opens on top of
            // that dialog during the click on OK.
            WhenModalOf<QMessageBox>([&](QMessageBox* box) {
                questions << box->text();
                defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                QTest::keyClick(box, Qt::Key_Return);
            });
            d->okButton->click();
            // Enter chose the default "Nein", which must lead back to the export dialog and not
            // close it, so the second OK can be tried with the same input.
            openAfterEnter = d->isVisible();
            const auto answer = AnswerBox(QStringLiteral("&Ja"));
            d->okButton->click();
        });
        action(w.get(), QStringLiteral("exportItem"))->trigger();
        QCOMPARE(questions, QStringList{file + QStringLiteral(" existiert. Überschreiben?")});
        QCOMPARE(defaultButton, QStringLiteral("&Nein"));
        QVERIFY(openAfterEnter);
        QVERIFY(ReadBytes(file).startsWith("AAAAA-BBBBB\tr1\r\n"));
        QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // ---- same keys ---------------------------------------------------------

    void sameKeysViewShowsEqualKeysTogetherUntilEscapeOrFilter()
    {
        // The sixth record's key differs from record 4's only in letter case, which makes a second
        // pair beside records 1 and 3.
        WriteBytes(keyPath(), kHeader + kRecords + "6;2;Zeta;ProgZ;eeeee;;\r\n");
        auto w = start({listPath()});
        QCOMPARE(w->view()->currentTab(), 1);
        QAction* item = action(w.get(), QStringLiteral("sameKeysItem"));
        item->trigger();
        // The mode goes to the tab of all groups, since equal keys may lie in different ones:
        // records 4 and 6 are in groups 3 and 2.
        QCOMPARE(w->view()->currentTab(), 0);
        QCOMPARE(shownIds(*w), (QStringList{"1", "3", "4", "6"}));
        // A visible mode: the item is checked and the caption counts the records.
        QVERIFY(item->isChecked());
        auto* caption = w->findChild<QLabel*>(QStringLiteral("sameKeysCaption"));
        QVERIFY(caption->isVisible());
        // The count is of records, not of distinct keys: two keys with two records each make 4.
        QCOMPARE(caption->text(), QStringLiteral("Doppelte Schlüssel: 4 Einträge"));
        w->view()->grid()->setFocus();
        QTest::keyClick(w->view()->grid(), Qt::Key_Escape);
        QCOMPARE(shownIds(*w).size(), 6);
        QVERIFY(!item->isChecked());
        QVERIFY(!caption->isVisible());

        // The item ends the mode it began.
        item->trigger();
        QCOMPARE(shownIds(*w).size(), 4);
        item->trigger();
        QVERIFY(!item->isChecked());
        QCOMPARE(shownIds(*w).size(), 6);

        action(w.get(), QStringLiteral("sameKeysItem"))->trigger();
        QCOMPARE(shownIds(*w).size(), 4);
        QTest::mouseClick(w->view()->quickFilter(), Qt::LeftButton);
        // Beta's key occurs once, so record 2 can show up only if typing in the filter has ended
        // the mode.
        QTest::keyClicks(w->view()->quickFilter(), QStringLiteral("Beta"));
        QCOMPARE(shownIds(*w), (QStringList{"2"}));
    }

    void entryDialogAsksBeforeSavingAKeyTwice()
    {
        auto w = start({listPath()});
        auto question = std::make_shared<BoxAnswer>();
        WhenModalOf<EntryDialog>([&](EntryDialog* d) {
            d->manufacturerBox->setEditText(QStringLiteral("Neu"));
            d->programBox->setEditText(QStringLiteral("Prog"));
            // Record 2's key in lower case: the comparison ignores case, but the record saved at
            // the end keeps the key as typed.
            d->keyEdit->setText(QStringLiteral("ccccc-ddddd"));
            question = AnswerBox(QStringLiteral("Zurück"));
            d->saveButton->click();
            QCOMPARE(ReadBytes(keyPath()), kHeader + kRecords);
            QCOMPARE(d->keyEdit->text(), QStringLiteral("ccccc-ddddd"));   // the input stays
            AnswerBox(QStringLiteral("Trotzdem speichern"));
            d->saveButton->click();
            d->closeButton->click();
        });
        action(w.get(), QStringLiteral("addRecordItem"))->trigger();
        QCOMPARE(question->text, QStringLiteral("Der Schlüssel steht schon in der Liste: Beta – ProgB (Spiele)"));
        QCOMPARE(question->defaultButton, QStringLiteral("&Zurück"));
        const QByteArray saved = ReadBytes(keyPath());
        // The new record goes to the end with the next id, 6, and into group 1, the tab the window
        // started on.
        QVERIFY2(saved.endsWith("5;0;Epsilon;ProgE;FFFFF;r5;\r\n6;1;Neu;Prog;ccccc-ddddd;;\r\n"), saved.constData());
    }

    void importCountsKeysTheListHoldsAndCanSkipThem()
    {
        const QString importFile = path(QStringLiteral("import.txt"));
        // Two of the four lines count as known: AAAAABBBBB equals record 1's key without its
        // hyphen, and "neu 1" repeats NEU-1 from the line before.
        WriteBytes(importFile, "AAAAABBBBB\r\nNEU-1\r\nneu 1\r\nNEU-2\r\n");
        auto w = start({listPath()});
        auto question = std::make_shared<BoxAnswer>();
        WhenModalOf<ImportDialog>([&](ImportDialog* d) {
            d->fileNameEdit->setText(importFile);
            question = AnswerBox(QStringLiteral("Überspringen"));
            d->okButton->click();
        });
        action(w.get(), QStringLiteral("importItem"))->trigger();
        QCOMPARE(question->text, QStringLiteral("2 Schlüssel der Importdatei stehen schon in der Liste oder mehrfach in der Datei."));
        QCOMPARE(question->buttons, (QStringList{"Ü&berspringen", "&Alle importieren", "Abbrechen"}));
        const QByteArray added = ReadBytes(keyPath()).mid(kHeader.size() + kRecords.size());
        // Skipped keys still use up an id. The four lines stand for 6, 7, 8 and 9, and with the
        // first and third skipped only 7 and 9 are written.
        QCOMPARE(added, QByteArray("7;1;;;NEU-1;;\r\n9;1;;;NEU-2;;\r\n"));
    }

    // ---- remembered ------------------------------------------------------------

    void draggedWidthsGoIntoTheListFileOnlyWhenChanged()
    {
        {
            auto w = start({listPath()});
            w->close();
        }
        QCOMPARE(ReadBytes(listPath()), kList);
        {
            auto w = start({listPath()});
            // Header section 2 is stored under the number 3, as the widths in the list file count
            // from 1: its 3=110 becomes 3=160 and the others stay.
            w->view()->grid()->horizontalHeader()->resizeSection(2, 160);
            w->close();
        }
        const QByteArray written = ReadBytes(listPath());
        QVERIFY2(written.contains("[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=160\r\n4=170\r\n5=90\r\n"), written.constData());
        QVERIFY(written.contains("[Eigenes]\r\nNotiz=bleibt\r\n"));
    }

    // Close button and "Beenden" alike keep the window's place, the tab and
    // the dragged column widths for the next start.
    void everyWayOfEndingRemembers_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("close button") << false;
        QTest::newRow("Beenden") << true;
    }
    void everyWayOfEndingRemembers()
    {
        QFETCH(bool, quit);
        const std::function<void()> realTerminate = TerminateProgram;
        int terminations = 0;
        // The program's exit is replaced by a counter, since the real one would end the test
        // process along with the window.
        TerminateProgram = [&] { ++terminations; };
        {
            auto w = start({listPath()});
            w->resize(810, 530);
            w->view()->setCurrentTab(3);
            w->view()->grid()->horizontalHeader()->resizeSection(4, 200);
            if (quit)
                action(w.get(), QStringLiteral("quitItem"))->trigger();
            else
                w->close();
        }
        // Put back before the first comparison: a failing QCOMPARE leaves the function at once,
        // and later cases would keep a function that refers to a dead local.
        TerminateProgram = realTerminate;
        QCOMPARE(terminations, quit ? 1 : 0);
        // Started without arguments, so list, size, tab and width can come only from what the
        // closed window left in the settings and the list file.
        auto w = start({});
        QCOMPARE(w->list().State().ListFileName, ToPath(listPath()));
        QCOMPARE(w->size(), QSize(810, 530));
        QCOMPARE(w->view()->currentTab(), 3);
        QCOMPARE(w->view()->columnWidth(4), 200);
        QVERIFY(ReadBytes(listPath()).contains("[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=200\r\n"));
    }

    // ---- the key file ------------------------------------------------------------

    // A missing key file is named at once, and created only when the user says so.
    void missingKeyFileIsNamedAndCreatedOnlyOnYes_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Nein") << QStringLiteral("&Nein");
        QTest::newRow("Ja") << QStringLiteral("&Ja");
    }
    void missingKeyFileIsNamedAndCreatedOnlyOnYes()
    {
        QFETCH(QString, answer);
        QFile::remove(keyPath());
        // Armed before the window is started, because the question comes up during the start and
        // would otherwise block it.
        const auto question = AnswerBox(answer);
        auto w = start({listPath()});
        QCOMPARE(question->text, QStringLiteral("Die Schlüsseldatei %1 fehlt. Soll sie angelegt werden?").arg(keyPath()));
        QCOMPARE(question->defaultButton, QStringLiteral("&Nein"));
        // "Ja" creates a file with nothing but the heading line; "Nein" must leave no file at all,
        // not even an empty one.
        if (answer == QLatin1String("&Ja"))
            QCOMPARE(ReadBytes(keyPath()), kHeader);
        else
            QVERIFY(!QFile::exists(keyPath()));
    }

    void nextStartOpensTheLastListAndPlace()
    {
        {
            auto w = start({listPath()});
            w->resize(800, 520);
            w->close();
        }
        {
            auto w = start({});
            QCOMPARE(ToPath(listPath()), w->list().State().ListFileName);
            QCOMPARE(w->size(), QSize(800, 520));
            w->close();
        }
        // A list that is gone is not looked for.
        QFile::remove(listPath());
        // init() made this directory the program folder, where a start falls back to this file
        // name once the remembered list no longer exists.
        const QString fallback = path(QStringLiteral("keyhoard.ini"));
        WriteBytes(fallback, kList);
        auto w = start({});
        QCOMPARE(w->list().State().ListFileName, ToPath(fallback));
    }
};

QTEST_MAIN(ListCommandsTest)
#include "tst_listcommands.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // Runs while the program's static objects are set up, before main and so before any window
    // exists. The constant serves only to get this call made; its value is not read.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
