// The import dialog against a real main window and real files.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <memory>

#include "tests/support/ListFixture.h"
#include "windows/imports/ImportDialog.h"
#include "windows/main/MainWindow.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// Drives the import dialog with simulated keys and clicks, then compares the key file byte for
// byte with what should be in it. A test builds a ListFixture, which supplies the files and the
// main window, and either shows the dialog itself through openDialog() or lets
// MainWindow::importFile() run it. The second way blocks until the dialog closes, so the code that
// operates it is handed over beforehand through WhenModalOf. Message boxes block in the same
// manner, so their recorders are set up before the click that may raise them. Fixture and window
// live in list_, which cleanup() drops after each test.
void typeLine(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // Without selecting first, Delete would take at most one character and the new text would join
    // the old.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Picks an item of a drop-down list with the keyboard, as a user would.
void pickItem(QComboBox* box, int index)
{
    box->setFocus();
    // Home makes the result independent of the entry selected before: index 2 is Home, Down, Down,
    // and index 0 is Home alone.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// Records and closes every modal box that comes up once armed; the import shows
// none of its own. Armed only after the dialog itself is up, which is modal too.
struct UnexpectedBoxes {
    QStringList texts;
    // Shared with the waiting callback, so it outlives this struct: a callback that fires after
    // the test's local is gone reads false here and leaves the dangling this alone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~UnexpectedBoxes() { *alive = false; }
    void arm()
    {
        WhenModal([this, alive = alive](QWidget* w) {
            if (!*alive)
                return;
            // The text is read while the box is still open, and the next callback is armed before
            // close(), because closing one box can let the code behind it raise another.
            texts << MessageBoxText(w);
            arm();
            w->close();
        });
    }
};


} // namespace

// A slot ending in _data fills the table for the test of the same name, which then runs once per
// row, with cleanup() after each row.
class TestImport final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this even when a failed check has left the test function early, so the next
    // test never meets the window of the previous one.
    void cleanup();

    void startsWithGroupsFromTheListFile();
    void chooserAcceptsATypedMissingFile();
    void tabMovesThroughTheControlsInOrder();
    void importLineBecomesRecord_data();
    void importLineBecomesRecord();
    void semicolonInAnImportedKeyIsRefusedNamingTheLine();
    void listWithoutGroupsWritesGroupZero();
    void blankLineUsesUpAnIdAndTheRowsAreReloaded();
    void closingWithoutImportStillReloads_data();
    void closingWithoutImportStillReloads();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void separatorInASharedValueIsRefused_data();
    void separatorInASharedValueIsRefused();
    void storeErrorKeepsTheDialogOpen();

private:
    ImportDialog* openDialog(const QByteArray& listBytes = kListAB);
    std::unique_ptr<ListFixture> list_;
};

void TestImport::cleanup()
{
    list_.reset();
}

// Shows the dialog without blocking, so the test goes on at once and operates it directly. It
// replaces list_, so paths are taken from list_ only after this call. Callers keep the result in a
// QPointer, since the dialog deletes itself once closed.
ImportDialog* TestImport::openDialog(const QByteArray& listBytes)
{
    list_ = std::make_unique<ListFixture>(listBytes, kKeysTo10);
    auto* dlg = new ImportDialog(list_->main(), list_->main()->list());
    dlg->show();
    return dlg;
}

void TestImport::startsWithGroupsFromTheListFile()
{
    // Built by hand instead of through openDialog(), because the list file has to change between
    // the opening of the list and the construction of the dialog.
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    // Edited since the list was opened: the dialog reads the file, not the tabs.
    WriteBytes(list_->listPath(), QByteArray(kListAB).replace("2=B\r\n", "2=B\r\n3=C\xE4\r\n"));
    QPointer<ImportDialog> dlg = new ImportDialog(list_->main(), list_->main()->list());
    dlg->show();

    QCOMPARE(dlg->windowTitle(), QStringLiteral("Datei-Import"));
    QCOMPARE(dlg->frameGeometry().size(), QSize(465, 260));
    // Equal minimum and maximum sizes would mean a fixed window; the dialog must stay resizable.
    QVERIFY(dlg->minimumSize() != dlg->maximumSize());
    QCOMPARE(dlg->groupBox->count(), 3);
    // The byte E4 written to the list file has to arrive as "ä", so the file is read in the
    // Windows code page and not as UTF-8.
    QCOMPARE(dlg->groupBox->itemText(2), QString::fromUtf8("Cä"));
    QCOMPARE(dlg->groupBox->currentIndex(), 0);
    QCOMPARE(dlg->separatorBox->count(), 3);
    QCOMPARE(dlg->separatorBox->itemText(0), QStringLiteral("Tab"));
    QCOMPARE(dlg->separatorBox->itemText(1), QStringLiteral("Semikolon"));
    QCOMPARE(dlg->separatorBox->itemText(2), QStringLiteral("Komma"));
    QCOMPARE(dlg->separatorBox->currentIndex(), 0);
    QVERIFY(!dlg->separatorBox->isEditable());
    QVERIFY(!dlg->groupBox->isEditable());
    QVERIFY(dlg->upperCaseCheck->isChecked());
    QCOMPARE(dlg->upperCaseCheck->text(), QStringLiteral("Seriennummer in GROSSBUCHSTABEN"));
    QCOMPARE(dlg->upperCaseCheck->toolTip(),
             QString::fromUtf8("Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in GROSSE umgewandelt"));
    QVERIFY(dlg->fileNameEdit->text().isEmpty());
    QVERIFY(dlg->okButton->isDefault());
    // What the key file cannot store cannot be typed in.
    typeLine(dlg->manufacturerEdit, QString::fromUtf8("Ä\u0100ß€"));
    // Of the four characters typed, only U+0100 is dropped. The euro sign stays, which Latin-1
    // could not hold but Windows-1252 can.
    QCOMPARE(dlg->manufacturerEdit->text(), QString::fromUtf8("Äß€"));
    dlg->close();
    // Closing only schedules the deletion; it has to be carried out before the QPointer can turn
    // null.
    FlushDeletes();
    QVERIFY(dlg.isNull());
}

void TestImport::chooserAcceptsATypedMissingFile()
{
    QPointer<ImportDialog> dlg = openDialog();
    const QString missing = list_->path("fehlt.txt");
    QStringList filters;
    QStringList shown;
    QString selectedFilter;
    // Has to be in place before the click below: the chooser runs its own event loop, and
    // mouseClick() returns only when it is closed. The captured locals are checked after that.
    WhenFileDialog([&](QFileDialog* chooser) {
        filters = chooser->nameFilters();
        shown = ShownFileTypes(chooser);
        selectedFilter = chooser->selectedNameFilter();
        chooser->selectFile(missing);
        // QFileDialog::accept() is protected, while QDialog::accept() is public. The call is
        // virtual, so the chooser's own override still runs, including its handling of the missing
        // file.
        static_cast<QDialog*>(chooser)->accept();   // as the chooser's own button does
    });
    QTest::mouseClick(dlg->browseButton, Qt::LeftButton);

    QCOMPARE(filters, QStringList({"Text-Dateien (*.txt)", "Alle Dateien (*)"}));
    QCOMPARE(selectedFilter, QStringLiteral("Text-Dateien"));   // the first type is selected
    QCOMPARE(shown, QStringList({"Text-Dateien", "Alle Dateien"}));
    // The dialog may show native backslashes; cleanPath() turns them into "/" for the comparison.
    QCOMPARE(QDir::cleanPath(dlg->fileNameEdit->text()), missing);
    QVERIFY(dlg->isVisible());
    dlg->close();
}

void TestImport::tabMovesThroughTheControlsInOrder()
{
    QPointer<ImportDialog> dlg = openDialog();
    dlg->activateWindow();
    // Tab moves the focus reliably only in the active window, so the test waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    dlg->fileNameEdit->setFocus();
    // Down the left side, then the buttons on the right, then round again.
    const QList<QWidget*> expected = {dlg->separatorBox, dlg->manufacturerEdit, dlg->programEdit,
                                      dlg->remarkEdit,   dlg->groupBox,         dlg->upperCaseCheck,
                                      dlg->okButton,     dlg->cancelButton,     dlg->fileNameEdit};
    // Nine Tab presses from the file name lead back to the file name, which proves the circle is
    // closed. The browse button is not among the stops.
    QCOMPARE(TabThrough(static_cast<int>(expected.size())), expected);
    dlg->close();
}

// "separator" is an index into the drop-down list: 0 Tab, 1 Semikolon, 2 Komma. "record" is the
// whole line expected at the end of the key file; its id is 11 because the fixture's records end
// at 10.
void TestImport::importLineBecomesRecord_data()
{
    QTest::addColumn<QByteArray>("importLine");
    QTest::addColumn<int>("separator");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QByteArray>("record");
    // Manufacturer "firma x", program "prog y", default remark "standard", group B;
    // upper-casing touches the key only, never the remark.
    QTest::newRow("Semikolon splits off the remark")
        << QByteArray("abc-def;notiz\r\n") << 1 << true << QByteArray("11;2;firma x;prog y;ABC-DEF;notiz;\r\n");
    QTest::newRow("Tab splits at the tab")
        << QByteArray("abc\tnotiz\r\n") << 0 << true << QByteArray("11;2;firma x;prog y;ABC;notiz;\r\n");
    QTest::newRow("Komma, third field dropped")
        << QByteArray("k1,r1,rest\r\n") << 2 << true << QByteArray("11;2;firma x;prog y;K1;r1;\r\n");
    // The bytes E4 and DF must come through unchanged while "abc" around them becomes "ABC".
    QTest::newRow("upper-casing leaves umlauts")
        << QByteArray("abc-\xE4\xDF;klein\r\n") << 1 << true
        << QByteArray("11;2;firma x;prog y;ABC-\xE4\xDF;klein;\r\n");
    QTest::newRow("upper-casing off")
        << QByteArray("abc-def;klein\r\n") << 1 << false << QByteArray("11;2;firma x;prog y;abc-def;klein;\r\n");
}

void TestImport::importLineBecomesRecord()
{
    QFETCH(QByteArray, importLine);
    QFETCH(int, separator);
    QFETCH(bool, upper);
    QFETCH(QByteArray, record);

    QPointer<ImportDialog> dlg = openDialog();
    const QString importPath = WriteBytes(list_->path("import.txt"), importLine);
    typeLine(dlg->fileNameEdit, importPath);
    pickItem(dlg->separatorBox, separator);
    typeLine(dlg->manufacturerEdit, QStringLiteral("firma x"));
    typeLine(dlg->programEdit, QStringLiteral("prog y"));
    // Each data row brings a remark of its own, so "standard" must not turn up in any record.
    typeLine(dlg->remarkEdit, QStringLiteral("standard"));
    // Index 1 is the second group, "B". The record carries the group's number from the list file,
    // 2, not the index.
    pickItem(dlg->groupBox, 1);
    // The box starts out checked, so a single click turns it off.
    if (!upper)
        QTest::mouseClick(dlg->upperCaseCheck, Qt::LeftButton);
    QCOMPARE(dlg->upperCaseCheck->isChecked(), upper);

    UnexpectedBoxes boxes;
    boxes.arm();
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(dlg.isNull());
    // Comparing the whole file also shows that the ten older records were left as they were and
    // that nothing else was added.
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10 + record);
}

// With the Tab separator a ";" would stay in the key and shift the record's
// columns in the key file: the import is refused, naming the line, and the
// dialog stays open with its input.
void TestImport::semicolonInAnImportedKeyIsRefusedNamingTheLine()
{
    QPointer<ImportDialog> dlg = openDialog();
    const QString importPath = WriteBytes(list_->path("import.txt"), "gut\r\nabc-def;notiz\r\n");
    typeLine(dlg->fileNameEdit, importPath);
    pickItem(dlg->separatorBox, 0);
    typeLine(dlg->manufacturerEdit, QStringLiteral("firma x"));

    // Here one box is expected. The recorder also closes it, without which the click on "OK" would
    // not return.
    UnexpectedBoxes boxes;
    boxes.arm();
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(QStringLiteral("Zeile 2 ")), qPrintable(boxes.texts.first()));
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10);
    QVERIFY(!dlg.isNull());
    QCOMPARE(dlg->manufacturerEdit->text(), QStringLiteral("firma x"));
    dlg->close();
}

// With no groups the drop-down list is empty and its index is -1; the records then get group 0
// instead of a number derived from that index.
void TestImport::listWithoutGroupsWritesGroupZero()
{
    QPointer<ImportDialog> dlg = openDialog(kListNoGroups);
    QCOMPARE(dlg->groupBox->count(), 0);
    QCOMPARE(dlg->groupBox->currentIndex(), -1);
    const QString importPath = WriteBytes(list_->path("import.txt"), "k1\r\nk2\r\n");
    typeLine(dlg->fileNameEdit, importPath);
    typeLine(dlg->manufacturerEdit, QStringLiteral("H"));
    typeLine(dlg->programEdit, QStringLiteral("P"));
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    QVERIFY(dlg.isNull());
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10 + "11;0;H;P;K1;;\r\n12;0;H;P;K2;;\r\n");
}

// Three lines are read: "k1" gets id 11, the line of blanks takes 12 without writing a record, and
// "k2" gets 13. The highest id is therefore 13 although only two rows are added.
void TestImport::blankLineUsesUpAnIdAndTheRowsAreReloaded()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    MainWindow* main = list_->main();
    // The last line has no line break and still counts.
    const QString importPath = WriteBytes(list_->path("import.txt"), "k1\r\n \t \r\nk2");
    const int rowsBefore = main->list().Table().RowCount();

    UnexpectedBoxes boxes;
    bool dialogSeen = false;
    // importFile() returns only after the dialog has closed, so the input is prepared here and
    // runs once the dialog is up.
    WhenModalOf<ImportDialog>([&](ImportDialog* dlg) {
        dialogSeen = true;
        boxes.arm();
        typeLine(dlg->fileNameEdit, importPath);
        typeLine(dlg->manufacturerEdit, QStringLiteral("H"));
        typeLine(dlg->programEdit, QStringLiteral("P"));
        QTest::keyClick(dlg->programEdit, Qt::Key_Return);   // Enter presses the default button "OK"
    });
    main->importFile();
    FlushDeletes();

    QVERIFY(dialogSeen);
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10 + "11;1;H;P;K1;;\r\n13;1;H;P;K2;;\r\n");
    QCOMPARE(main->list().State().HighestId, 13);
    QCOMPARE(main->list().Table().RowCount(), rowsBefore + 2);
    // A wait cursor set during the import must be taken back; one left over would cover the whole
    // application.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(main->findChildren<ImportDialog*>().isEmpty());
}

void TestImport::closingWithoutImportStillReloads_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK with an empty file name") << QStringLiteral("ok");
    QTest::newRow("Abbruch") << QStringLiteral("abbruch");
    QTest::newRow("Escape") << QStringLiteral("escape");
}

// The three ways out share one expectation: the key file keeps the bytes written here, and the
// window shows one row more and 11 as its highest id.
void TestImport::closingWithoutImportStillReloads()
{
    QFETCH(QString, how);
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    MainWindow* main = list_->main();
    const int rowsBefore = main->list().Table().RowCount();
    // A record added behind the window's back shows only if the rows are reloaded.
    const QByteArray keys = kKeysTo10 + "11;1;Neu;Neu;NEU-11;;\r\n";
    WriteBytes(list_->keyPath(), keys);

    UnexpectedBoxes boxes;
    bool dialogSeen = false;
    WhenModalOf<ImportDialog>([&](ImportDialog* dlg) {
        dialogSeen = true;
        boxes.arm();
        typeLine(dlg->manufacturerEdit, QStringLiteral("H"));
        // The file name is still empty at this point, so "OK" closes the dialog without importing
        // and without a message.
        if (how == QLatin1String("ok"))
            QTest::mouseClick(dlg->okButton, Qt::LeftButton);
        else if (how == QLatin1String("abbruch"))
            QTest::mouseClick(dlg->cancelButton, Qt::LeftButton);
        else
            QTest::keyClick(dlg->manufacturerEdit, Qt::Key_Escape);
    });
    main->importFile();
    FlushDeletes();

    QVERIFY(dialogSeen);
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(ReadBytes(list_->keyPath()), keys);
    QCOMPARE(main->list().Table().RowCount(), rowsBefore + 1);
    QCOMPARE(main->list().State().HighestId, 11);
    QVERIFY(main->findChildren<ImportDialog*>().isEmpty());
}

// "added" is what the key file gains: nothing when Enter cancels, one record when it imports. No
// group is picked, so the record goes to the first group, number 1.
void TestImport::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<bool>("onAbbruch");
    QTest::addColumn<QByteArray>("added");
    QTest::newRow("Abbruch has the focus") << true << QByteArray();
    QTest::newRow("OK has the focus") << false << QByteArray("11;1;H;P;K1;;\r\n");
}

// Enter on a button that has the focus presses that button; only elsewhere
// does it answer the default button "OK".
void TestImport::enterPressesTheFocusedButton()
{
    QFETCH(bool, onAbbruch);
    QFETCH(QByteArray, added);

    QPointer<ImportDialog> dlg = openDialog();
    const QString importPath = WriteBytes(list_->path("import.txt"), "k1\r\n");
    typeLine(dlg->fileNameEdit, importPath);
    typeLine(dlg->manufacturerEdit, QStringLiteral("H"));
    typeLine(dlg->programEdit, QStringLiteral("P"));
    // Tab from "OK" reaches "Abbruch", as the focus order says.
    dlg->okButton->setFocus(Qt::TabFocusReason);
    if (onAbbruch)
        QTest::keyClick(dlg->okButton, Qt::Key_Tab);
    QPushButton* focused = onAbbruch ? dlg->cancelButton : dlg->okButton;
    // Makes sure the focus really is on the intended button; otherwise Enter could reach the
    // default button and the test would prove nothing about the focused one.
    QCOMPARE(dlg->focusWidget(), focused);

    UnexpectedBoxes boxes;
    boxes.arm();
    QTest::keyClick(focused, Qt::Key_Return);
    FlushDeletes();

    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(dlg.isNull());
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10 + added);
}

// The values every imported record shares go into fields of the key file,
// which has no escape for ";": refused with a hint, typed or pasted; the
// dialog stays open with its input and nothing is written.
void TestImport::separatorInASharedValueIsRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("pasted");
    // The order matches the edits array in the test, so the row's name and the field it fills
    // belong together.
    const char* const names[] = {"Hersteller", "Programm", "Bemerkung"};
    for (int field = 0; field < 3; ++field) {
        QTest::addRow("%s typed", names[field]) << field << false;
        QTest::addRow("%s pasted", names[field]) << field << true;
    }
}

void TestImport::separatorInASharedValueIsRefused()
{
    QFETCH(int, field);
    QFETCH(bool, pasted);
    QPointer<ImportDialog> dlg = openDialog();
    const QString importPath = WriteBytes(list_->path("import.txt"), "k1\r\n");
    typeLine(dlg->fileNameEdit, importPath);
    QLineEdit* const edits[] = {dlg->manufacturerEdit, dlg->programEdit, dlg->remarkEdit};
    QLineEdit* edit = edits[field];
    if (pasted) {
        // Pasting reaches the field as one piece of text, not key by key, so a check tied to key
        // presses would miss it.
        QGuiApplication::clipboard()->setText(QStringLiteral("a;b"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeLine(edit, QStringLiteral("a;b"));
    }
    // The field itself takes the ";" in both cases. The refusal therefore comes from "OK", not
    // from the input.
    QCOMPARE(edit->text(), QStringLiteral("a;b"));

    BoxRecorder boxes;
    // The answer has to be ready before the click, since the message box blocks until a button is
    // pressed.
    boxes.answer({QStringLiteral("OK")});
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Das Zeichen ; ist in den Feldern nicht erlaubt")});
    QVERIFY(!dlg.isNull());
    QVERIFY(dlg->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("a;b"));
    QCOMPARE(dlg->fileNameEdit->text(), importPath);
    // The import file is valid, so the shared value alone is the reason that nothing was written.
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10);
    dlg->close();
    FlushDeletes();
}

// An import the store refuses shows its error; the dialog stays open with its input.
void TestImport::storeErrorKeepsTheDialogOpen()
{
    QPointer<ImportDialog> dlg = openDialog();
    // 2147483647 is the greatest signed 32-bit number. The next id would be 2147483648, the very
    // number the expected message names.
    const QByteArray full = kKeysTo10 + "2147483647;1;A;B;C;;\r\n";
    WriteBytes(list_->keyPath(), full);
    list_->main()->reloadCurrentTab();   // the list now knows the greatest id
    const QString importPath = WriteBytes(list_->path("import.txt"), "k1\r\n");
    typeLine(dlg->fileNameEdit, importPath);
    typeLine(dlg->manufacturerEdit, QStringLiteral("H"));

    BoxRecorder boxes;
    boxes.answer({QStringLiteral("OK")});
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("'2147483648' ist kein gültiger Integerwert.")});
    QVERIFY(!dlg.isNull());
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->fileNameEdit->text(), importPath);
    QCOMPARE(dlg->manufacturerEdit->text(), QStringLiteral("H"));
    QCOMPARE(ReadBytes(list_->keyPath()), full);
    // The wait cursor has to be taken back on the error path too, not just after a successful
    // import.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    dlg->close();
    FlushDeletes();
}

// Supplies main() with a QApplication, which widgets need. The .moc file is included after the
// class because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestImport)
#include "tst_importdialog.moc"
