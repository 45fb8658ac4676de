// A screen reader names every control the keyboard reaches in every window of
// keyhoards; captions name the fields beside them; every command has a key.

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

#include "tests/support/AccessibleNames.h"
#include "tests/support/GuiTestSupport.h"
#include "windowkit/Messages.h"
#include "windows/imports/CsvImportDialog.h"
#include "windows/entry/EntryDialog.h"
#include "windows/export/ExportDialog.h"
#include "windows/imports/ImportDialog.h"
#include "windows/lists/ListSettingsDialog.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/lists/NewListDialog.h"
#include "windows/output/OutputWindow.h"
#include "windows/entry/StartDialog.h"

namespace {

// A caption with "&", which must show as written and name its field whole.
const QByteArray kKeyFile = "id;Gruppe;Firma;Software;R&D-Code;Notiz\r\n"
                            "1;1;Alpha;Editor;AAAAA-BBBBB;erste\r\n";
// The title here is the name expected for the table in the main window. \xFC is the single-byte ü,
// so that check also covers the decoding.
const QByteArray kListFile = "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n"
                             "[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=100\r\n4=100\r\n5=100\r\n"
                             "[Optionen]\r\nDoppelklick=1\r\nTitel=Lizenzen im B\xFCro\r\n";
// Opened in the CSV import dialog, so its table and column choices are filled.
const QByteArray kCsvFile = "Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n"
                            "Alpha;Editor;CCCCC-12345;neu\r\n";

} // namespace

// A test calls build() to open the main window and, where asked, one more window over it, then
// examines what came back. walk() gathers findings in unnamed_, and cleanup() takes the windows
// down again before the next row.
class AccessibilityTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void everyFocusableControlHasAName_data();
    void everyFocusableControlHasAName();
    void captionsAndTitlesNameTheirFields_data();
    void captionsAndTitlesNameTheirFields();
    void captionMnemonicFocusesItsField();
    void csvDialogTabWalksItsControlsInOrder();
    void everyToolbarCommandHasAKey();
    void editAndOutputKeysRunTheirCommands();
    void menuKeyOpensTheTablePopup();

private:
    // Opens the main window on the test list and builds the window named
    // `window` over it, shown; the About box is walked while it is open.
    QWidget* build(const QString& window);
    // Collects the controls without a name instead of failing at the first, so one run reports
    // them all.
    void walk(const QString& window, QWidget* shown);

    // Filled once in initTestCase() and shared by all the tests.
    QTemporaryDir dir_;
    // Has to outlive window_, which is built with this window as parent and works on its list.
    std::unique_ptr<MainWindow> main_;
    // Empty for the main window and the output window; build() returns those without handing them
    // over.
    std::unique_ptr<QWidget> window_;
    // Also takes an entry when a walk finds no control at all.
    QStringList unnamed_;
};

void AccessibilityTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    WriteBytes(dir_.filePath(QStringLiteral("keyhoard.ini")), kListFile);
    WriteBytes(dir_.filePath(QStringLiteral("keylist.txt")), kKeyFile);
    WriteBytes(dir_.filePath(QStringLiteral("liste.csv")), kCsvFile);
    // Makes the test folder the program folder as well, until cleanupTestCase() clears the
    // setting.
    SetProgramFolder(dir_.path());
}

void AccessibilityTest::cleanup()
{
    // The dialog goes before its parent. In the other order the main window would delete it as a
    // child and the smart pointer would delete it a second time.
    window_.reset();
    // The output window is not held by window_, so it is removed through its global pointer if it
    // still exists.
    if (TheOutputWindow)
        delete TheOutputWindow.data();
    main_.reset();
    // Otherwise one row's findings would make the next row fail too.
    unnamed_.clear();
}

void AccessibilityTest::cleanupTestCase()
{
    SetProgramFolder(QString());
}

// Returns null if the name is unknown or a window is never exposed, so callers check the result
// first. The pointer is only borrowed and is valid until cleanup().
QWidget* AccessibilityTest::build(const QString& window)
{
    main_ = std::make_unique<MainWindow>(QStringList{dir_.filePath(QStringLiteral("keyhoard.ini"))});
    main_->show();
    if (!QTest::qWaitForWindowExposed(main_.get()))
        return nullptr;
    // Belongs to the main window; the dialogs below get a reference to it, one more reason why
    // main_ must stay alive.
    KeyList& list = main_->list();
    if (window == QLatin1String("main window"))
        return main_.get();
    if (window == QLatin1String("output window")) {
        // The list has a single record, with id 1. It is selected first so that the output window
        // has a key to show.
        main_->view()->selectRow(1);
        main_->showOutputWindow();
        return TheOutputWindow.data();
    }
    // The names compared here must match the rows of the _data functions letter for letter; an
    // unlisted one leaves window_ empty.
    if (window == QLatin1String("entry dialog"))
        window_ = std::make_unique<EntryDialog>(main_.get(), list, dir_.path());
    else if (window == QLatin1String("start dialog"))
        window_ = std::make_unique<StartDialog>(main_.get(), list, QStringLiteral("AB-CD"), 1);
    else if (window == QLatin1String("new-list dialog"))
        window_ = std::make_unique<NewListDialog>(main_.get(), list, main_->view()->columnWidths(), nullptr);
    else if (window == QLatin1String("import dialog"))
        window_ = std::make_unique<ImportDialog>(main_.get(), list);
    else if (window == QLatin1String("list settings dialog"))
        window_ = std::make_unique<ListSettingsDialog>(main_.get(), list);
    else if (window == QLatin1String("export dialog"))
        window_ = std::make_unique<ExportDialog>(main_.get(), list, std::vector<int32_t>{1, 2}, std::vector<int32_t>{1, 2});
    else if (window == QLatin1String("CSV import dialog")) {
        // Kept under its own type until the file is open, because openFile() cannot be called
        // through the QWidget pointer in window_.
        auto csv = std::make_unique<CsvImportDialog>(main_.get(), list);
        csv->openFile(dir_.filePath(QStringLiteral("liste.csv")));
        window_ = std::move(csv);
    }
    // Turns a misspelt window name into a failed test instead of a null dereference in the lines
    // below.
    if (!window_)
        return nullptr;
    // Closing must not free what the test still holds.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->show();
    // The caller gets the window only once it is on screen, so the controls are examined in a
    // shown window.
    return QTest::qWaitForWindowExposed(window_.get()) ? window_.get() : nullptr;
}

void AccessibilityTest::walk(const QString& window, QWidget* shown)
{
    // Gives a place and a spoken name for each control the keyboard can reach.
    const QList<AccessibleControl> controls = FocusableControls(shown);
    for (const AccessibleControl& control : controls) {
        // Logs every control with its name, so the output shows what was examined even when the
        // test passes.
        qInfo().noquote() << window << "|" << control.where << "|" << control.name;
        if (control.name.isEmpty())
            unnamed_ << control.where;
    }
    // A walk that met nothing would pass for the wrong reason.
    if (controls.isEmpty())
        unnamed_ << QStringLiteral("(no focusable control found)");
}

void AccessibilityTest::everyFocusableControlHasAName_data()
{
    QTest::addColumn<QString>("window");
    // The About box is listed here but unknown to build(); the test handles it separately.
    for (const char* window : {"main window", "entry dialog", "output window", "start dialog", "new-list dialog",
                               "import dialog", "list settings dialog", "export dialog", "CSV import dialog",
                               "About box"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void AccessibilityTest::everyFocusableControlHasAName()
{
    QFETCH(QString, window);
    // This box is modal and blocks the call that opens it, so it cannot be returned by build() and
    // walked afterwards.
    if (window == QLatin1String("About box")) {
        QVERIFY(build(QStringLiteral("main window")));
        // The box the "Info" command shows, with the text the version information gives.
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            // Runs inside ShowInformation(), while the box is still open.
            if (QTest::qWaitForWindowExposed(box))
                walk(window, box);
            // Closes the box; ShowInformation() returns only after that.
            box->accept();
        });
        ShowInformation(main_.get(), QStringLiteral("Version: 2.1.0.4\n(einfache Verwaltung für Seriennummern)"));
        // Fails when the box never appeared, since in that case nothing was walked and unnamed_
        // would be empty for the wrong reason.
        QVERIFY(ModalSeen());
    } else {
        QWidget* shown = build(window);
        QVERIFY(shown);
        walk(window, shown);
    }
    // One check for both branches; the message lists the places that lack a name.
    QVERIFY2(unnamed_.isEmpty(), qPrintable(QStringLiteral("without a name:\n") + unnamed_.join(QLatin1Char('\n'))));
}

void AccessibilityTest::captionsAndTitlesNameTheirFields_data()
{
    // Together with `control` this picks one widget, and `name` is what a screen reader should say
    // for it.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");   // a member of the window, see below
    QTest::addColumn<QString>("name");
    // In the entry dialog the names come from the caption line of the test's key file: "Firma" and
    // "Software", not the "Hersteller" and "Programm" the import dialog uses.
    QTest::newRow("entry: manufacturer") << "entry dialog" << "manufacturerBox" << "Firma";
    QTest::newRow("entry: program") << "entry dialog" << "programBox" << "Software";
    // The "&" has to survive in the spoken name; read as a mnemonic marker, it would be missing
    // from it.
    QTest::newRow("entry: key, caption with &") << "entry dialog" << "keyEdit" << "R&D-Code";
    QTest::newRow("entry: remark") << "entry dialog" << "remarkEdit" << "Notiz";
    QTest::newRow("entry: group") << "entry dialog" << "groupBox" << "Gruppe";
    QTest::newRow("start: key") << "start dialog" << "keyEdit" << "Seriennummer";
    QTest::newRow("start: program") << "start dialog" << "programBox" << "Programm";
    QTest::newRow("start: parameter") << "start dialog" << "parameterEdit" << "Parameter";
    QTest::newRow("import: file") << "import dialog" << "fileNameEdit" << "Datei:";
    QTest::newRow("import: separator") << "import dialog" << "separatorBox" << "Trennung";
    QTest::newRow("import: manufacturer") << "import dialog" << "manufacturerEdit" << "Hersteller";
    QTest::newRow("import: program") << "import dialog" << "programEdit" << "Programm";
    QTest::newRow("import: remark") << "import dialog" << "remarkEdit" << "Bemerkung";
    QTest::newRow("import: group") << "import dialog" << "groupBox" << "Gruppe";
    QTest::newRow("new list: file") << "new-list dialog" << "fileNameEdit" << "Dateiname";
    QTest::newRow("new list: title") << "new-list dialog" << "titleEdit" << "Titel";
    QTest::newRow("new list: groups") << "new-list dialog" << "groupsEdit" << "Gruppen";
    QTest::newRow("new list: columns") << "new-list dialog" << "columnsEdit" << "Spalten";
    QTest::newRow("new list: widths") << "new-list dialog" << "widthsEdit" << "Spalten-Breiten";
    // The object names count from 1, the array blockEdit from 0, so blockEdit1 is the first field.
    QTest::newRow("output: block 1") << "output window" << "blockEdit1" << "Block 1";
    QTest::newRow("output: block 5") << "output window" << "blockEdit5" << "Block 5";
    QTest::newRow("csv: file") << "CSV import dialog" << "fileNameEdit" << "Datei:";
    QTest::newRow("csv: separator") << "CSV import dialog" << "separatorBox" << "Trennzeichen:";
    QTest::newRow("csv: encoding") << "CSV import dialog" << "encodingBox" << "Zeichensatz:";
    QTest::newRow("csv: group column") << "CSV import dialog" << "groupColumnBox" << "Gruppe:";
    QTest::newRow("csv: manufacturer column") << "CSV import dialog" << "manufacturerColumnBox" << "Hersteller:";
    QTest::newRow("csv: program column") << "CSV import dialog" << "programColumnBox" << "Programm:";
    QTest::newRow("csv: key column") << "CSV import dialog" << "keyColumnBox" << "Schlüssel:";
    QTest::newRow("csv: remark columns") << "CSV import dialog" << "remarkColumnList"
                                         << "Bemerkung (mehrere werden mit \", \" verbunden):";
    QTest::newRow("csv: group for rows without") << "CSV import dialog" << "groupBox"
                                                 << "Gruppe für Zeilen ohne Gruppe:";
    QTest::newRow("csv: preview") << "CSV import dialog" << "previewTable" << "Vorschau der ersten Zeilen";
    // The table has no caption beside it and takes the list's title from the [Optionen] section.
    QTest::newRow("main: table, the list's title") << "main window" << "grid" << "Lizenzen im Büro";
    QTest::newRow("main: quick filter") << "main window" << "quickFilter" << "Filter";
}

void AccessibilityTest::captionsAndTitlesNameTheirFields()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QWidget* shown = build(window);
    QVERIFY(shown);
    // Stays null when no branch finds the control, which the check after the chain reports by
    // name.
    QWidget* field = nullptr;
    // The real type of the window decides how the control is looked up. In these four dialogs the
    // name is mapped to a member, so a new row for one of them needs an entry in its table as
    // well.
    if (auto* entry = qobject_cast<EntryDialog*>(shown)) {
        const QHash<QString, QWidget*> fields = {{"manufacturerBox", entry->manufacturerBox},
                                                 {"programBox", entry->programBox},
                                                 {"keyEdit", entry->keyEdit},
                                                 {"remarkEdit", entry->remarkEdit},
                                                 {"groupBox", entry->groupBox}};
        // value() gives a null pointer for a name that is not in the table, so a typing mistake
        // ends in the check below.
        field = fields.value(control);
    } else if (auto* start = qobject_cast<StartDialog*>(shown)) {
        const QHash<QString, QWidget*> fields = {
            {"keyEdit", start->keyEdit}, {"programBox", start->programBox}, {"parameterEdit", start->parameterEdit}};
        field = fields.value(control);
    } else if (auto* import = qobject_cast<ImportDialog*>(shown)) {
        const QHash<QString, QWidget*> fields = {{"fileNameEdit", import->fileNameEdit},
                                                 {"separatorBox", import->separatorBox},
                                                 {"manufacturerEdit", import->manufacturerEdit},
                                                 {"programEdit", import->programEdit},
                                                 {"remarkEdit", import->remarkEdit},
                                                 {"groupBox", import->groupBox}};
        field = fields.value(control);
    } else if (auto* newList = qobject_cast<NewListDialog*>(shown)) {
        const QHash<QString, QWidget*> fields = {{"fileNameEdit", newList->fileNameEdit},
                                                 {"titleEdit", newList->titleEdit},
                                                 {"groupsEdit", newList->groupsEdit},
                                                 {"columnsEdit", newList->columnsEdit},
                                                 {"widthsEdit", newList->widthsEdit}};
        field = fields.value(control);
    } else {
        // The main, output and CSV import windows are searched by object name, so there the
        // `control` column must hold the name set on the widget.
        field = shown->findChild<QWidget*>(control);
    }
    // Puts the control's name into the failure message and guards the calls that follow.
    QVERIFY2(field, qPrintable(control));
    QCOMPARE(SpokenName(field), name);
    // An editable box takes the focus in its edit line, which says the same.
    if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        QCOMPARE(SpokenName(box->lineEdit()), name);
}

void AccessibilityTest::captionMnemonicFocusesItsField()
{
    // The cast is unchecked and relies on build() returning an EntryDialog for exactly this name;
    // null stays null and is caught next.
    auto* entry = static_cast<EntryDialog*>(build(QStringLiteral("entry dialog")));
    QVERIFY(entry);
    // The caption shows as written: "&" is no mnemonic marker here.
    QCOMPARE(entry->keyLabel->buddy(), entry->keyEdit);
    // Asks the accessibility interface directly, as a screen reader would, and expects the caption
    // with its "&" intact.
    QCOMPARE(QAccessible::queryAccessibleInterface(entry->keyLabel)->text(QAccessible::Name),
             QStringLiteral("R&D-Code"));
    // The remaining four labels of the dialog; the key's label was checked above.
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{entry->manufacturerLabel, entry->manufacturerBox},
                                {entry->programLabel, entry->programBox},
                                {entry->remarkLabel, entry->remarkEdit},
                                {entry->groupLabel, entry->groupBox}})
        QCOMPARE(label->buddy(), field);
    // A label with a mnemonic hands the focus to its field.
    entry->remarkLabel->setText(QStringLiteral("&Notiz"));
    // Mnemonics work only in the active window, so the test waits for the activation before it
    // sends the key.
    entry->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(entry));
    // The focus starts on another field, so finding it on the remark afterwards proves that Alt+N
    // moved it.
    entry->manufacturerBox->setFocus();
    QTest::keyClick(entry, Qt::Key_N, Qt::AltModifier);
    // Retries for a while, because the focus may change only after further events have been
    // processed.
    QTRY_VERIFY(entry->remarkEdit->hasFocus());
}

// Tab goes through the CSV import dialog's controls as they stand, top to
// bottom, and leaves the preview table instead of walking its cells.
void AccessibilityTest::csvDialogTabWalksItsControlsInOrder()
{
    // As in the test before, the cast depends on the name given to build().
    auto* dialog = static_cast<CsvImportDialog*>(build(QStringLiteral("CSV import dialog")));
    QVERIFY(dialog);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Gives the walk a fixed start, whichever control had the focus when the dialog opened.
    dialog->fileNameEdit->setFocus();
    // The first name stands at the end again: after 17 controls Tab has to come back to the start.
    // A control added to the dialog needs its place in this list.
    const QStringList expected = {"fileNameEdit", "separatorBox", "encodingBox", "captionsCheck", "previewTable",
                                  "groupColumnBox", "manufacturerColumnBox", "programColumnBox", "keyColumnBox",
                                  "remarkColumnList", "groupBox", "newGroupsCheck", "replaceRadio", "sameKeysCheck",
                                  "upperCaseCheck", "OK", "Abbruch", "fileNameEdit"};
    QStringList walked;
    // The name is noted before Tab is pressed, so the first entry is the starting field.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        auto* button = qobject_cast<QAbstractButton*>(focus);
        // The dialog's buttons without an object name are noted by their text, which is where "OK"
        // and "Abbruch" come from.
        walked << (focus->objectName().isEmpty() && button ? button->text() : focus->objectName());
        // Sent to the widget that has the focus, so one that keeps Tab for itself would turn up
        // twice in the list. The preview table is the case to watch.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Compares the whole walk at once, so a wrong order shows up as well as a missing control.
    QCOMPARE(walked, expected);
}

void AccessibilityTest::everyToolbarCommandHasAKey()
{
    QVERIFY(build(QStringLiteral("main window")));
    QStringList inMenus;
    // Reads one level of each menu. Every entry of the menu bar must have a menu, as menu() is
    // used unchecked, and commands in submenus are not collected.
    for (QAction* menu : main_->menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            inMenus << item->objectName();
    // Gathers all the commands without a key, so the failure names each of them.
    QStringList unreachable;
    for (QToolBar* bar : main_->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            // Separators are no commands, and an action without a name could not be matched to a
            // menu item.
            if (action->isSeparator() || action->objectName().isEmpty())
                continue;
            QString item = action->objectName();
            // Matching goes by naming: a toolbar action called deleteButton would be looked up as
            // deleteItem. A command that breaks this pattern counts as unreachable unless it has
            // its own shortcut.
            item.replace(QLatin1String("Button"), QLatin1String("Item"));
            // Either way will do: a shortcut of its own, or an entry in a menu, which the keyboard
            // can open.
            if (action->shortcut().isEmpty() && !inMenus.contains(item))
                unreachable << action->objectName();
        }
    }
    QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QLatin1Char(' '))));
}

void AccessibilityTest::editAndOutputKeysRunTheirCommands()
{
    QVERIFY(build(QStringLiteral("main window")));
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    // Both commands work on the selected record, so it is selected before either key is sent.
    main_->view()->selectRow(1);
    main_->view()->grid()->setFocus();
    // Filled in by the handler, because the dialog is closed again by the time keyClick() returns.
    bool editing = false;
    // Has to be set up before F2 is sent: the dialog is modal and holds up the key press until the
    // handler closes it.
    WhenModalOf<EntryDialog>([&](EntryDialog* dialog) {
        // Edit mode and the key of the selected record together show that F2 edits this entry and
        // does not start a new one.
        editing = dialog->editMode() && dialog->keyEdit->text() == QLatin1String("AAAAA-BBBBB");
        // Leaves the dialog without accepting it, which also lets the key press return.
        dialog->reject();
    });
    QTest::keyClick(main_->view()->grid(), Qt::Key_F2);
    // Separates "no dialog came" from "the dialog came with the wrong content", which the next
    // check covers.
    QVERIFY(ModalSeen());
    QVERIFY(editing);

    // The closed dialog hands the activation back before a window shortcut works again.
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    QTest::keyClick(main_->view()->grid(), Qt::Key_K, Qt::ControlModifier);
    // Waits for the window to appear and guards the access below.
    QTRY_VERIFY(TheOutputWindow);
    // The first block of AAAAA-BBBBB, so the window shows the selected record's key and not just
    // empty fields.
    QCOMPARE(TheOutputWindow->blockEdit[0]->text(), QStringLiteral("AAAAA"));
}

void AccessibilityTest::menuKeyOpensTheTablePopup()
{
    QVERIFY(build(QStringLiteral("main window")));
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    // The request is meant for the widget with the focus, so the table gets it first, as it would
    // in use.
    main_->view()->grid()->setFocus();
    // The platform turns the menu key into a keyboard context-menu request
    // for the widget with the focus.
    const QPoint at(10, 10);
    // Carries the point twice: in the table's own coordinates and converted to the screen's.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, main_->view()->grid()->mapToGlobal(at));
    // sendEvent() delivers the request at once and leaves the ownership here, so an event on the
    // stack is fine.
    QApplication::sendEvent(main_->view()->grid(), &request);
    QTRY_VERIFY(main_->popupMenu()->isVisible());
    // Closed here so that no open popup is left when cleanup() deletes the main window.
    main_->popupMenu()->close();
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // Set during static initialisation, before main() creates a window. build() and the tests
    // select the record as soon as the main window is up and depend on its rows being there.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
