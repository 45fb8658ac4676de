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

#include "store/KeyFile.h"
#include "tests/support/GuiTestSupport.h"
#include "windowkit/Cp1252.h"
#include "windows/EntryDialog.h"
#include "windows/ExportDialog.h"
#include "windows/ImportDialog.h"
#include "windows/ListSettingsDialog.h"
#include "windows/MainWindow.h"

namespace {

// The list file every test starts from, in Windows-1252. [Eigenes] stands for a section the
// program does not know and has to carry through each rewrite. The numbers under [Spalten] count
// columns from 1, while the grid's header counts its sections from 0.
const QByteArray kList = "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n3=Alt\r\n"
                         "[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=90\r\n"
                         "[Eigenes]\r\nNotiz=bleibt\r\n"
                         "[Optionen]\r\nDoppelklick=1\r\nTitel=Testliste\r\n"
                         "[Datei]\r\n1=keylist.txt\r\n";

const QByteArray kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
// Several tests lean on these values. Records 1 and 3 hold the same key once case, dash and blank
// are ignored. Record 5 has group 0, so it belongs to none of the three named groups and shows on
// the tab for all.
const QByteArray kRecords = "1;1;Alpha;ProgA;AAAAA-BBBBB;r1;\r\n"
                            "2;2;Beta;ProgB;CCCCC-DDDDD;r2;\r\n"
                            "3;1;Gamma;ProgC;aaaaa bbbbb;r3;\r\n"
                            "4;3;Delta;ProgD;EEEEE;r4;\r\n"
                            "5;0;Epsilon;ProgE;FFFFF;r5;\r\n";

// Table rows count the fixed heading rows, model rows do not. With one fixed row, table row 3 is
// model row 2. The point is in viewport coordinates, which is what visualRect returns.
QPoint rowPoint(const MainWindow& w, int tableRow)
{
    QTableView* grid = w.grid();
    const int modelRow = grid->model()->rowCount() > 0 ? tableRow - w.table().FixedRows() : 0;
    return grid->visualRect(grid->model()->index(modelRow, 1)).center();
}

// The click has to go to the viewport and not to the grid itself, because the view takes its mouse
// events there and rowPoint measures in its coordinates.
void clickRow(MainWindow& w, int tableRow, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(w.grid()->viewport(), button, mods, rowPoint(w, tableRow));
}

// Looks through all descendants of the owner by object name and gives null when there is none. The
// owner matters: passing one menu limits the search to that menu's own entries.
QAction* action(QObject* owner, const QString& name)
{
    return owner->findChild<QAction*>(name);
}

// The ids of the rows the grid shows, in order.
QStringList shownIds(const MainWindow& w)
{
    // Reads the model and not the painted cells, so rows scrolled out of view count too. Column 0
    // holds the id.
    QStringList ids;
    const auto* model = w.grid()->model();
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
// Has to be called before the action that opens the box, since that action blocks until the box is
// answered. The result is empty at first and filled while the box is open, so read it only after
// the action has returned. It is shared because the waiting callback and the caller both hold it.
std::shared_ptr<BoxAnswer> AnswerBox(const QString& button)
{
    auto seen = std::make_shared<BoxAnswer>();
    WhenModalOf<QMessageBox>([seen, button](QMessageBox* box) {
        seen->text = box->text();
        // A box without a default button leaves the field empty, so comparing it with a caption
        // fails instead of crashing.
        if (box->defaultButton())
            seen->defaultButton = box->defaultButton()->text();
        for (QAbstractButton* b : box->buttons())
            seen->buttons << b->text();
        // Pressed last, because the press ends the box and its text and buttons have to be read
        // before that.
        PressMessageBoxButton(box, button);
    });
    return seen;
}

} // namespace

// Runs a real main window on real files in a temporary folder. Tests trigger the menu actions,
// answer the dialogs through callbacks armed beforehand, and then compare the bytes of the key or
// list file with what is expected. Each test gets a fresh folder and fresh files, but the settings
// folder is shared by all of them.
class ListCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Lives as long as the test object, unlike dir_, which init replaces for every test.
    QTemporaryDir settings_;

    QString path(const QString& name) const { return dir_->filePath(name); }
    QString listPath() const { return path(QStringLiteral("liste.ini")); }
    QString keyPath() const { return path(QStringLiteral("keylist.txt")); }

    // Shows the window and waits until it is exposed, since clicks at row positions need a
    // finished layout. A window that never appears is recorded as a failure, and the caller still
    // gets it. Empty arguments leave the choice of the list to the program.
    std::unique_ptr<MainWindow> start(const QStringList& args)
    {
        auto w = std::make_unique<MainWindow>(args);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            QTest::qFail("the main window never showed", __FILE__, __LINE__);
        return w;
    }
    // On tab 0 every record is shown, so with the standard files table row n holds the record with
    // id n. Tests that click rows by number rely on this.
    std::unique_ptr<MainWindow> startOnAll()
    {
        auto w = start({listPath()});
        w->tabs()->setCurrentIndex(0);
        return w;
    }

private slots:
    void initTestCase()
    {
        // The remembering tests need a settings folder of their own; every
        // window of this test reads and writes there.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
    }

    // Qt Test calls this before each test function. Assigning the new folder deletes the one of
    // the previous test, so the program folder, which is static, has to be pointed at the new one
    // before any window starts.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        MainWindow::SetProgramFolder(dir_->path());
        WriteBytes(listPath(), kList);
        WriteBytes(keyPath(), kHeader + kRecords);
    }

    // Runs after each test, failed ones included. A test may end with a callback still waiting for
    // a box that never came, and that callback must not answer a dialog of the next test.
    void cleanup() { StopWaitingForModal(); }

    // ---- selection ------------------------------------------------------

    void severalRowsAreSelectedWithCtrlShiftAndArrows()
    {
        // Ctrl adds row 3 to row 1 and makes it the current row. The plain click on row 2 then
        // starts a new selection and becomes the anchor, from which Shift extends to row 4 and
        // Shift with Down on to row 5.
        auto w = startOnAll();
        clickRow(*w, 1);
        clickRow(*w, 3, Qt::ControlModifier);
        QCOMPARE(w->selectedRows(), (std::vector<int>{1, 3}));
        QCOMPARE(w->selectedRow(), 3);
        clickRow(*w, 2);
        clickRow(*w, 4, Qt::ShiftModifier);
        QCOMPARE(w->selectedRows(), (std::vector<int>{2, 3, 4}));
        QTest::keyClick(w->grid(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w->selectedRows(), (std::vector<int>{2, 3, 4, 5}));
        // Row commands act on the current row.
        QCOMPARE(w->selectedRow(), 5);
    }

    void rightClickOnASelectedRowKeepsTheSelection()
    {
        auto w = startOnAll();
        clickRow(*w, 1);
        clickRow(*w, 3, Qt::ControlModifier);
        // A right click inside the selection moves only the current row, so the popup menu can act
        // on all selected rows. Outside the selection, as on row 2 below, it selects the clicked
        // row alone.
        clickRow(*w, 1, {}, Qt::RightButton);
        QCOMPARE(w->selectedRows(), (std::vector<int>{1, 3}));
        QCOMPARE(w->selectedRow(), 1);
        clickRow(*w, 2, {}, Qt::RightButton);
        QCOMPARE(w->selectedRows(), (std::vector<int>{2}));
    }

    // ---- delete -----------------------------------------------------------

    void deleteAsksNamingTheRecordsAndNeinKeepsThem()
    {
        auto w = startOnAll();
        clickRow(*w, 1);
        clickRow(*w, 3, Qt::ControlModifier);
        // Armed before the trigger, which returns only after the box has been answered.
        auto box = AnswerBox(QStringLiteral("Nein"));
        action(w.get(), QStringLiteral("deleteItem"))->trigger();
        QVERIFY(ModalSeen());
        QCOMPARE(box->text, QStringLiteral("Einträge löschen?\n\nAlpha – ProgA\nGamma – ProgC"));
        // Nein is the default, so that a stray Enter deletes nothing.
        QCOMPARE(box->defaultButton, QStringLiteral("&Nein"));
        QCOMPARE(box->buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
        QCOMPARE(ReadBytes(keyPath()), kHeader + kRecords);
    }

    // Goes through the popup menu's own action, where the test before uses the window's. The
    // remaining records keep their ids; nothing is renumbered.
    void deleteWithJaRemovesThemInOneRewriteWithBackup()
    {
        auto w = startOnAll();
        clickRow(*w, 1);
        clickRow(*w, 3, Qt::ControlModifier);
        AnswerBox(QStringLiteral("Ja"));
        action(w->popupMenu(), QStringLiteral("deleteRecordPopupItem"))->trigger();
        QCOMPARE(ReadBytes(keyPath()), kHeader + "2;2;Beta;ProgB;CCCCC-DDDDD;r2;\r\n4;3;Delta;ProgD;EEEEE;r4;\r\n"
                                                 "5;0;Epsilon;ProgE;FFFFF;r5;\r\n");
        // The backup still holds both deleted records. Had each been removed in a rewrite of its
        // own, the second backup would already lack record 1.
        QCOMPARE(ReadBytes(path(QStringLiteral("keylist.tmp"))), kHeader + kRecords);
        QCOMPARE(shownIds(*w), (QStringList{"2", "4", "5"}));
    }

    // The Delete key belongs to the table only while the table has the focus. In the filter box it
    // has to edit text: with "ab" and the cursor at the start, it leaves "b".
    void deleteKeyOnTheTableAsksButNotInTheFilterBox()
    {
        auto w = startOnAll();
        clickRow(*w, 2);
        w->grid()->setFocus();
        auto box = AnswerBox(QStringLiteral("Nein"));
        QTest::keyClick(w->grid(), Qt::Key_Delete);
        QVERIFY(ModalSeen());
        QCOMPARE(box->text, QStringLiteral("Einträge löschen?\n\nBeta – ProgB"));

        QTest::mouseClick(w->quickFilter(), Qt::LeftButton);
        QTest::keyClicks(w->quickFilter(), QStringLiteral("ab"));
        QTest::keyClick(w->quickFilter(), Qt::Key_Home);
        // Armed although no box should come, because a box that did open would otherwise block the
        // test in its own event loop.
        AnswerBox(QStringLiteral("Nein"));
        QTest::keyClick(w->quickFilter(), Qt::Key_Delete);
        QVERIFY(!ModalSeen());
        QCOMPARE(w->quickFilter()->text(), QStringLiteral("b"));
    }

    // Calls the static text builder directly, so no window is needed. Of twelve names ten are
    // listed and the rest are counted, 12 - 10 = 2. Exactly ten names fit without a count line,
    // which is the edge the last check covers.
    void deleteQuestionNamesTenThenTheCount()
    {
        QStringList names;
        for (int i = 1; i <= 12; ++i)
            names << QStringLiteral("M%1 – P").arg(i);
        const QString text = MainWindow::DeleteQuestion(names);
        QVERIFY(text.contains(QStringLiteral("\nM10 – P\nund 2 weitere")));
        QVERIFY(!text.contains(QStringLiteral("M11")));
        QVERIFY(!MainWindow::DeleteQuestion(names.mid(0, 10)).contains(QStringLiteral("weitere")));
    }

    // ---- move -------------------------------------------------------------

    void moveSubmenusListTheGroupsAndMoveTheSelection()
    {
        auto w = startOnAll();
        // The menu bar and the popup menu each have a move submenu. The captions are checked on
        // one and the move is triggered on the other, so both are covered.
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
        action(menu, QStringLiteral("Gruppe3"))->trigger();
        // Only the group field changes, from 1 to 3 in record 1 and from 0 to 3 in record 5. Order
        // and all other fields stay. Record 4 was in group 3 before, hence the three ids on that
        // tab.
        QCOMPARE(ReadBytes(keyPath()), kHeader + "1;3;Alpha;ProgA;AAAAA-BBBBB;r1;\r\n"
                                                 "2;2;Beta;ProgB;CCCCC-DDDDD;r2;\r\n"
                                                 "3;1;Gamma;ProgC;aaaaa bbbbb;r3;\r\n"
                                                 "4;3;Delta;ProgD;EEEEE;r4;\r\n"
                                                 "5;3;Epsilon;ProgE;FFFFF;r5;\r\n");
        w->tabs()->setCurrentIndex(3);
        QCOMPARE(shownIds(*w), (QStringList{"1", "4", "5"}));
    }

    // ---- undo ---------------------------------------------------------------

    void undoTakesBackTheLastChangeOnce()
    {
        // Nothing can be undone in a fresh window. The move of record 4 from group 3 to group 1 is
        // taken back to the exact former bytes, and the action is then disabled, since only the
        // last change is kept.
        auto w = startOnAll();
        QAction* undo = w->undoAction();
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(!undo->isEnabled());
        clickRow(*w, 4);
        action(w->findChild<QMenu*>(QStringLiteral("movePopupMenu")), QStringLiteral("Gruppe1"))->trigger();
        QVERIFY(undo->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadBytes(keyPath()), kHeader + kRecords);
        QVERIFY(!undo->isEnabled());

        // An added record is cut off again.
        w->list().Append(KeyRecord{1, "Neu", "P", "K", ""});
        // The record is appended past the dialogs, straight through the list, so the window has to
        // be reloaded before it shows the new row and an enabled undo.
        w->reloadCurrentTab();
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(ReadBytes(keyPath()), kHeader + kRecords);
        QCOMPARE(shownIds(*w), (QStringList{"1", "2", "3", "4", "5"}));
    }

    // Undo may only put back a file that is still as this window left it. Otherwise it would wipe
    // out the other window's record.
    void undoIsRefusedAfterAnotherWindowChangedTheList()
    {
        auto w = startOnAll();
        clickRow(*w, 2);
        AnswerBox(QStringLiteral("Ja"));
        action(w.get(), QStringLiteral("deleteItem"))->trigger();
        QVERIFY(w->undoAction()->isEnabled());

        // Another window (another process in real life) appends a record.
        ListState other;
        // A ListState of its own knows nothing of the window's, so the append reaches the window
        // only through the changed file, as it would from another process.
        other.KeyFileName = ToPath(keyPath());
        AppendRecord(other, KeyRecord{1, "Fremd", "P", "K", ""});
        const QByteArray both = ReadBytes(keyPath());

        auto* editMenu = w->findChild<QMenu*>(QStringLiteral("editMenu"));
        // Emitted by hand in place of opening the menu. The action is expected to be disabled with
        // its reason in the tool tip afterwards, and Ctrl+Z must then leave the file alone.
        emit editMenu->aboutToShow();
        QVERIFY(!w->undoAction()->isEnabled());
        QCOMPARE(w->undoAction()->toolTip(), QStringLiteral("Die Liste wurde inzwischen geändert"));
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadBytes(keyPath()), both);
    }

    // ---- list settings -------------------------------------------------------

    void listSettingsKeepUnknownSectionsAndTabsFollow()
    {
        // Confirming the dialog without a change must not even reformat the file. Only then does
        // the test rename the list and a group, add a group, and check that tabs, title and move
        // menu follow without a restart.
        auto w = start({listPath()});
        QAction* item = action(w.get(), QStringLiteral("listSettingsItem"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QCOMPARE(item->text(), QStringLiteral("&Liste bearbeiten…"));

        // Unchanged: the file stays byte for byte.
        WhenModalOf<ListSettingsDialog>([](ListSettingsDialog* d) { d->ok->click(); });
        item->trigger();
        QVERIFY(ModalSeen());
        QCOMPARE(ReadBytes(listPath()), kList);

        WhenModalOf<ListSettingsDialog>([](ListSettingsDialog* d) {
            d->title->setText(QStringLiteral("Umbenannt"));
            // Row 2 of the dialog's list is the group Spiele, as the captions checked below show.
            d->groups->setCurrentRow(2);
            d->name->setText(QStringLiteral("Spiele & Spaß"));
            // QLineEdit sends textEdited only for input by the user, not for setText, so the
            // signal is sent by hand to make the dialog take the new name.
            emit d->name->textEdited(d->name->text());
            d->addGroup->click();
            d->ok->click();
        });
        item->trigger();
        QCOMPARE(w->groupTabCaptions(), (QStringList{"Büro", "Spiele & Spaß", "Alt", "Gruppe 4"}));
        QCOMPARE(w->windowTitle(), QStringLiteral("Serien-Nummern (Umbenannt)"));
        QVERIFY(ReadBytes(listPath()).contains("[Eigenes]\r\nNotiz=bleibt\r\n"));
        QStringList moveCaptions;
        for (QAction* a : w->findChild<QMenu*>(QStringLiteral("moveMenu"))->actions())
            moveCaptions << a->text();
        // A single & in an action's text marks the shortcut letter, so the menu needs it doubled
        // to show one. The tab captions are compared with the plain name.
        QCOMPARE(moveCaptions, (QStringList{"Büro", "Spiele && Spaß", "Alt", "Gruppe 4"}));
    }

    // ---- export ---------------------------------------------------------------

    void exportWritesTheSelectedRecordsOrTheTab()
    {
        // With two rows selected the dialog presets the selection. The import form holds just key
        // and remark with a tab between them, so groups, makers and programs do not appear in it.
        auto w = startOnAll();
        clickRow(*w, 2);
        clickRow(*w, 5, Qt::ControlModifier);
        const QString importFile = path(QStringLiteral("auswahl.txt"));
        QString warning;
        // Capturing by reference is fine here, because the callback runs inside trigger() below,
        // while the locals are still alive.
        WhenModalOf<ExportDialog>([&](ExportDialog* d) {
            warning = d->findChild<QLabel*>(QStringLiteral("warning"))->text();
            QVERIFY(d->selected->isChecked());
            d->importFormat->setChecked(true);
            d->fileName->setText(importFile);
            d->ok->click();
        });
        action(w.get(), QStringLiteral("exportItem"))->trigger();
        QVERIFY(warning.contains(QStringLiteral("Schlüssel im Klartext")));
        QCOMPARE(ReadBytes(importFile), QByteArray("CCCCC-DDDDD\tr2\r\nFFFFF\tr5\r\n"));

        w->tabs()->setCurrentIndex(1);
        const QString csvFile = path(QStringLiteral("buero.csv"));
        WhenModalOf<ExportDialog>([&](ExportDialog* d) {
            // The current row alone is a selection too; the whole tab stays the default.
            QVERIFY(d->selected->isEnabled());
            QCOMPARE(d->selected->text(), QStringLiteral("die ausgewählten (1)"));
            QVERIFY(d->wholeTab->isChecked());
            d->fileName->setText(csvFile);
            d->ok->click();
        });
        action(w.get(), QStringLiteral("exportItem"))->trigger();
        // The CSV form has commas, is UTF-8 without a byte order mark, and gives the group by name
        // instead of number. Records 1 and 3 are the two in group 1.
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
            // Has to be chosen by hand, since the whole tab is the default when only one row is
            // selected.
            d->selected->setChecked(true);
            d->germanCsv->setChecked(true);
            d->fileName->setText(csvFile);
            d->ok->click();
        });
        action(w.get(), QStringLiteral("exportItem"))->trigger();
        // The three leading bytes are the UTF-8 byte order mark, by which spreadsheet programs
        // recognise the encoding.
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
        // The old file starts out readable by everyone, so the permission check at the end shows
        // that replacing it takes those rights away and does not inherit them.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QStringList questions;
        QString defaultButton;
        bool openAfterEnter = false;
        WhenModalOf<ExportDialog>([&](ExportDialog* d) {
            d->importFormat->setChecked(true);
            d->fileName->setText(file);
            // The question opens from within ok->click(), so its callback is armed inside the
            // dialog's. Enter presses the default button, which must be Nein, and the export
            // dialog must still be open afterwards for another try.
            WhenModalOf<QMessageBox>([&](QMessageBox* box) {
                questions << box->text();
                defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                QTest::keyClick(box, Qt::Key_Return);
            });
            d->ok->click();
            openAfterEnter = d->isVisible();
            const auto answer = AnswerBox(QStringLiteral("&Ja"));
            d->ok->click();
        });
        action(w.get(), QStringLiteral("exportItem"))->trigger();
        // Holds one entry, as the second question is answered through AnswerBox, which keeps its
        // text elsewhere.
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
        // Adds record 6, whose key equals that of record 4 apart from case. The pairs are then 1
        // with 3 and 4 with 6, and the second pair spans groups 3 and 2. That is why the view has
        // to switch from the group's tab to the one for all.
        WriteBytes(keyPath(), kHeader + kRecords + "6;2;Zeta;ProgZ;eeeee;;\r\n");
        auto w = start({listPath()});
        QCOMPARE(w->currentTab(), 1);
        action(w.get(), QStringLiteral("sameKeysItem"))->trigger();
        QCOMPARE(w->currentTab(), 0);
        QCOMPARE(shownIds(*w), (QStringList{"1", "3", "4", "6"}));
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_Escape);
        QCOMPARE(shownIds(*w).size(), 6);

        action(w.get(), QStringLiteral("sameKeysItem"))->trigger();
        QCOMPARE(shownIds(*w).size(), 4);
        // Typing into the filter ends the view as well. Record 2 has no twin, so it can appear
        // only if the filter searches the whole list and not just the four rows shown.
        QTest::mouseClick(w->quickFilter(), Qt::LeftButton);
        QTest::keyClicks(w->quickFilter(), QStringLiteral("Beta"));
        QCOMPARE(shownIds(*w), (QStringList{"2"}));
    }

    void entryDialogAsksBeforeSavingAKeyTwice()
    {
        auto w = start({listPath()});
        // Starts as an empty answer so that the checks below have something to read even if the
        // dialog never opens. The callback replaces it with the real one.
        auto question = std::make_shared<BoxAnswer>();
        WhenModalOf<EntryDialog>([&](EntryDialog* d) {
            d->manufacturerBox->setEditText(QStringLiteral("Neu"));
            d->programBox->setEditText(QStringLiteral("Prog"));
            // Matches record 2's key CCCCC-DDDDD except for case, which the comparison ignores.
            // When saved anyway, the key goes into the file as typed.
            d->keyEdit->setText(QStringLiteral("ccccc-ddddd"));
            question = AnswerBox(QStringLiteral("Zurück"));
            d->saveButton->click();
            QCOMPARE(ReadBytes(keyPath()), kHeader + kRecords);
            QCOMPARE(d->keyEdit->text(), QStringLiteral("ccccc-ddddd"));   // the input stays
            AnswerBox(QStringLiteral("Trotzdem speichern"));
            d->saveButton->click();
            // Saving leaves the dialog open, so it has to be closed for trigger() below to return.
            d->closeButton->click();
        });
        action(w.get(), QStringLiteral("addRecordItem"))->trigger();
        QCOMPARE(question->text, QStringLiteral("Der Schlüssel steht schon in der Liste: Beta – ProgB (Spiele)"));
        QCOMPARE(question->defaultButton, QStringLiteral("&Zurück"));
        const QByteArray saved = ReadBytes(keyPath());
        QVERIFY2(saved.endsWith("5;0;Epsilon;ProgE;FFFFF;r5;\r\n6;1;Neu;Prog;ccccc-ddddd;;\r\n"), saved.constData());
    }

    void importCountsKeysTheListHoldsAndCanSkipThem()
    {
        const QString importFile = path(QStringLiteral("import.txt"));
        // Two of the four lines are duplicates: the first is record 1's key without its dash, and
        // "neu 1" repeats NEU-1 from the line before it.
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
        // Skipped lines use up their ids too. Counting on from 5, the four lines get 6, 7, 8 and
        // 9, and only the second and fourth are written.
        QCOMPARE(added, QByteArray("7;1;;;NEU-1;;\r\n9;1;;;NEU-2;;\r\n"));
    }

    // ---- remembered ------------------------------------------------------------

    void draggedWidthsGoIntoTheListFileOnlyWhenChanged()
    {
        {
            // Opening and closing alone must not touch the list file, not even to write the same
            // widths again.
            auto w = start({listPath()});
            w->close();
        }
        QCOMPARE(ReadBytes(listPath()), kList);
        {
            auto w = start({listPath()});
            // Header section 2 is the third column, so the new width goes under the number 3. The
            // other widths and the unknown section stay as they were.
            w->grid()->horizontalHeader()->resizeSection(2, 160);
            w->close();
        }
        const QByteArray written = ReadBytes(listPath());
        QVERIFY2(written.contains("[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=160\r\n4=170\r\n5=90\r\n"), written.constData());
        QVERIFY(written.contains("[Eigenes]\r\nNotiz=bleibt\r\n"));
    }

    // Each block destroys its window before the next one starts, as separate runs of the program
    // would. What passes between them is the settings folder that all windows of this test share.
    void nextStartOpensTheLastListAndPlace()
    {
        {
            auto w = start({listPath()});
            w->resize(800, 520);
            w->close();
        }
        {
            auto w = start({});
            QCOMPARE(ToPath(listPath()), w->state().ListFileName);
            QCOMPARE(w->size(), QSize(800, 520));
            w->close();
        }
        // A list that is gone is not looked for.
        QFile::remove(listPath());
        // With the remembered list deleted, the start falls back to keyhoard.ini in the program
        // folder, which init has set to this test's folder.
        const QString fallback = path(QStringLiteral("keyhoard.ini"));
        WriteBytes(fallback, kList);
        auto w = start({});
        QCOMPARE(w->state().ListFileName, ToPath(fallback));
    }
};

// Supplies main with a QApplication and runs the private slots in the order they are declared. The
// .moc file has to be included below, because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(ListCommandsTest)
#include "tst_listcommands.moc"
