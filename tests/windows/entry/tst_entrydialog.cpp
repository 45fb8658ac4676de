// The entry dialog, driven by real keys and clicks: key normalisation when the
// key field is left, manufacturer recognition, saving in add and edit mode with
// the key file's bytes checked, suggestions and their completion, groups, and
// the way to the start-program dialog.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "ArgDump.h"
#include "Typing.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/entry/EntryDialog.h"
#include "windows/entry/StartDialog.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// Drives the entry dialog with simulated keys and clicks and compares the bytes of the key file
// afterwards. One main window lives through the whole run; init() writes its list and key file
// afresh before each test, and a test then opens its own dialog on that list or lets a main window
// command do so. Modal boxes and dialogs block the call that opens them, so the handler that
// answers them has to be armed first. Expected files are built from the header and records below,
// to which a test adds the line it expects.
const QString kArgDump = QStringLiteral(ARGDUMP_PATH);

// The column names differ from the dialog's own terms on purpose of the caption test: captions
// such as Firma and Code can only come from this line.
const QByteArray kHeader = "id;Gruppe;Firma;Software;Code;Notiz\r\n";
// The highest id is 7, so the first record added to this file gets id 8, which many expected lines
// rely on. The first record is in group 1, the second in group 2.
const QByteArray kRecords = "3;1;Microsoft;Office;abc;n;\r\n7;2;Adobe;Reader;XYZ;;\r\n";

// Builds the list's settings as the bytes on disk, with \xfc as the Windows-1252 letter ü. Without
// groups the whole section is left out, not written empty. The start entry points at the argdump
// helper, so a started program leaves a record of its arguments.
QByteArray listFile(bool withGroups)
{
    QByteArray ini;
    if (withGroups)
        ini += "[Gruppen]\r\n1=B\xfcro\r\n2=Spiele\r\n3=Sonstiges\r\n";
    ini += "[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=100\r\n4=150\r\n5=100\r\n"
           "[Optionen]\r\nDoppelklick=2\r\nTitel=Test\r\n"
           "[Start1]\r\nProgramm=" + QFile::encodeName(kArgDump) + "\r\nParameter=/key:%s\r\n";
    return ini;
}

} // namespace

class EntryDialogTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void controlsAndCaptions();
    void tabOrder();
    void keyNormalisedWhenFieldIsLeft_data();
    void keyNormalisedWhenFieldIsLeft();
    void manufacturerTicksMsLicence_data();
    void manufacturerTicksMsLicence();
    void savedKeyIsNormalised_data();
    void savedKeyIsNormalised();
    void fieldsEmptiedUnlessKept_data();
    void fieldsEmptiedUnlessKept();
    void addModeAppendsWithRisingIds();
    void addWithoutKeyFileWritesNothing();
    void editModeReplacesAndCloses();
    void emptyIdKeepsDialogOpen();
    void listWithoutGroupsSavesGroupZero();
    void selectGroup_data();
    void selectGroup();
    void suggestionFiles_data();
    void suggestionFiles();
    void inlineCompletion_data();
    void inlineCompletion();
    void startDialogGetsNormalisedKey();
    void closingReturnsCancel_data();
    void closingReturnsCancel();
    void mainWindowAddCommand();
    void mainWindowEditCommand();
    void separatorInAFieldIsRefused_data();
    void separatorInAFieldIsRefused();
    void editKeepsWhatTheTableCuts();
    void storeRefusalKeepsInput_data();
    void storeRefusalKeepsInput();

private:
    // Writes the list and key file afresh and opens the list in the main window.
    void openList(bool withGroups, const QByteArray& keyFile);
    // A shown, active entry dialog over the main window.
    EntryDialog* openDialog();
    QString keyFilePath() const { return dir_.filePath(QStringLiteral("keylist.txt")); }
    // Reads from disk at each call, so a comparison sees what was really written and not what the
    // window has in memory.
    QByteArray keyFile() const { return ReadBytes(keyFilePath()); }
    // Whether the focus is in field (for a combo box: in it or its edit line).
    static bool focusIn(QWidget* field);
    // Moves the focus into a field as a user would, by clicking it.
    static void clickInto(QWidget* field);

    QTemporaryDir dir_;
    // Shared by all tests, so a test that changes the tab sets it back to 0 or leaves that to the
    // next one that needs it. It is declared before dialog_ and therefore destroyed after it, as
    // the dialog is built on this window and its list.
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<EntryDialog> dialog_;
};

// The list and key file must exist before the window is constructed, because the constructor is
// given the list's path and a missing key file would bring up a question.
void EntryDialogTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The suggestion files are looked up in the program folder.
    SetProgramFolder(dir_.path());
    WriteBytes(dir_.filePath(QStringLiteral("list.ini")), listFile(true));
    WriteBytes(keyFilePath(), kHeader + kRecords);
    main_ = std::make_unique<MainWindow>(QStringList{dir_.filePath(QStringLiteral("list.ini"))});
    main_->show();
}

// Suggestion files left by an earlier test would complete typed text in the next one, so they go
// first. Reopening the list then brings the file and the window's rows back to the same start.
void EntryDialogTest::init()
{
    QFile::remove(dir_.filePath(QStringLiteral("Hersteller.txt")));
    QFile::remove(dir_.filePath(QStringLiteral("Programm.txt")));
    openList(true, kHeader + kRecords);
}

// The dialog must be gone before the next init() reloads the list it was built on.
void EntryDialogTest::cleanup()
{
    dialog_.reset();
}

void EntryDialogTest::cleanupTestCase()
{
    dialog_.reset();
    main_.reset();
    SetProgramFolder(QString());
}

// A null keyFile means that no key file shall exist, whereas an empty one would be written as an
// empty file. The old files are deleted first: keylist.tmp because tests check whether a save made
// it, and the key file because it may be a link to /dev/full, which a write would follow.
void EntryDialogTest::openList(bool withGroups, const QByteArray& keyFile)
{
    const QString list = WriteBytes(dir_.filePath(QStringLiteral("list.ini")), listFile(withGroups));
    QFile::remove(dir_.filePath(QStringLiteral("keylist.tmp")));
    QFile::remove(keyFilePath());
    if (!keyFile.isNull())
        WriteBytes(keyFilePath(), keyFile);
    else   // the window offers to create the missing key file: not here
        WhenModal([](QWidget* box) { PressMessageBoxButton(box, QStringLiteral("&Nein")); });
    // Comes last, since loading may raise the question about the missing key file and its handler
    // has to be waiting by then.
    main_->applyListFile(QFile::encodeName(list).toStdString());
}

// The returned pointer stays owned by dialog_ and is valid until the next openDialog() or reset. A
// window that does not become active only gives a warning, because QVERIFY contains a plain return
// and cannot be used in a function that returns a value.
EntryDialog* EntryDialogTest::openDialog()
{
    dialog_ = std::make_unique<EntryDialog>(main_.get(), main_->list(), dir_.path());
    dialog_->show();
    dialog_->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog_.get()))
        qWarning("entry dialog not active");
    return dialog_.get();
}

// An editable combo box may have the focus itself or in its child edit line, so the parent is
// compared too. Without any focus widget the answer is false.
bool EntryDialogTest::focusIn(QWidget* field)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == field || focus->parentWidget() == field);
}

// Five pixels from the left edge hits the text part of a combo box and not its arrow, which would
// open the list.
void EntryDialogTest::clickInto(QWidget* field)
{
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(5, field->height() / 2));
}

void EntryDialogTest::controlsAndCaptions()
{
    EntryDialog* d = openDialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("Seriennummer hinzufügen"));
    QCOMPARE(d->size(), QSize(412, 180));
    QVERIFY(d->windowFlags().testFlag(Qt::Tool));
    // Captions follow the key file's header line.
    QCOMPARE(d->manufacturerLabel->text(), QStringLiteral("Firma"));
    QCOMPARE(d->programLabel->text(), QStringLiteral("Software"));
    QCOMPARE(d->keyLabel->text(), QStringLiteral("Code"));
    QCOMPARE(d->remarkLabel->text(), QStringLiteral("Notiz"));
    QCOMPARE(d->groupLabel->text(), QStringLiteral("Gruppe"));
    QCOMPARE(d->keyEdit->geometry(), QRect(60, 49, 250, 21));
    QCOMPARE(d->groupBox->count(), 3);
    QCOMPARE(d->groupBox->itemText(0), QStringLiteral("Büro"));
    QCOMPARE(d->groupBox->currentIndex(), 0);
    QVERIFY(!d->groupBox->isEditable());
    QVERIFY(d->manufacturerBox->isEditable());
    QVERIFY(d->programBox->isEditable());
    QVERIFY(d->upperCaseCheck->isChecked());
    QCOMPARE(d->upperCaseCheck->toolTip(),
             QStringLiteral("Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in GROSSE umgewandelt"));
    QVERIFY(!d->keepFieldsCheck->isChecked());
    QCOMPARE(d->keepFieldsCheck->text(), QStringLiteral("Felder nicht löschen"));
    QCOMPARE(d->keepFieldsCheck->toolTip(), QStringLiteral("Eingabe bleibt erhalten"));
    QVERIFY(!d->msLicenceCheck->isChecked());
    QCOMPARE(d->msLicenceCheck->text(), QStringLiteral("MS-Lizenz"));
    QCOMPARE(d->lastKeyLabel->text(), QString());
    QCOMPARE(d->saveButton->text(), QStringLiteral("Hinzufügen"));
    QVERIFY(d->saveButton->isDefault());
    QCOMPARE(d->closeButton->text(), QStringLiteral("Schließen"));
    QCOMPARE(d->startButton->text(), QStringLiteral("Ausführen"));
    QVERIFY(!d->editMode());
    QVERIFY(focusIn(d->manufacturerBox));
    // Centred over the main window.
    QVERIFY((d->frameGeometry().center() - main_->frameGeometry().center()).manhattanLength() <= 2);
    // Only text the key file can hold gets into the fields.
    TypeText(d->remarkEdit, QStringLiteral("\u00e4\u0416\u20ac"));
    // The Cyrillic letter does not exist in Windows-1252 and is dropped, while ä and the euro sign
    // do and stay. In the next check the Chinese character between x and y vanishes in the same
    // way.
    QCOMPARE(d->remarkEdit->text(), QStringLiteral("\u00e4\u20ac"));
    TypeText(d->manufacturerBox->lineEdit(), QStringLiteral("x\u4e2dy"));
    QCOMPARE(d->manufacturerBox->currentText(), QStringLiteral("xy"));
}

// A new dialog has its focus in the manufacturer box, so the list of expected fields begins with
// the one after it.
void EntryDialogTest::tabOrder()
{
    EntryDialog* d = openDialog();
    // Down the left side, then the buttons on the right.
    const QList<QWidget*> expected = {d->programBox,      d->keyEdit,         d->remarkEdit,     d->groupBox,
                                      d->upperCaseCheck,  d->keepFieldsCheck, d->msLicenceCheck, d->saveButton,
                                      d->closeButton,     d->startButton};
    for (QWidget* next : expected) {
        // The key goes to whatever has the focus now, so each step starts where the last one
        // really ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(focusIn(next), qPrintable(next->metaObject()->className()));
    }
}

// With the MS licence box ticked, a key without a dash is cut to 25 characters and split into five
// groups joined by four dashes. The dashes stay even for empty groups: eight characters give
// ABCD1, 234 and three empty groups, hence ABCD1-234---. A key that already has a dash is not
// regrouped.
void EntryDialogTest::keyNormalisedWhenFieldIsLeft_data()
{
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("ms");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("both, 25 characters") << true << true << "abcde12345fghij67890klmno"
                                         << "ABCDE-12345-FGHIJ-67890-KLMNO";
    QTest::newRow("ms, 8 characters") << true << true << "abcd1234" << "ABCD1-234---";
    QTest::newRow("ms, empty key") << true << true << "" << "----";
    QTest::newRow("ms, 30 characters lose the last five") << true << true << "AAAAABBBBBCCCCCDDDDDEEEEEFFFFF"
                                                          << "AAAAA-BBBBB-CCCCC-DDDDD-EEEEE";
    QTest::newRow("ms, key with a dash is not cut") << true << true << "ab-cdefghijk" << "AB-CDEFGHIJK";
    QTest::newRow("ms without caps, dash kept as is") << false << true << "ab-cd" << "ab-cd";
    QTest::newRow("ms without caps, ten small letters") << false << true << "abcdefghij" << "abcde-fghij---";
    QTest::newRow("caps only, nothing cut") << true << false << "abcdefghijklmnopqrstuvwxyz12"
                                            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";
    // Only a to z are raised; ä, ö, ü and ß stay as typed, and of this key just the x changes.
    QTest::newRow("caps leaves umlauts and sharp s") << true << false << "\u00e4\u00f6\u00fc\u00df-x"
                                                     << "\u00e4\u00f6\u00fc\u00df-X";
    QTest::newRow("neither") << false << false << "ab cd;ef" << "ab cd;ef";
    // The first five characters are blank, a, b, blank, blank, so the second group starts at c and
    // keeps its closing blank.
    QTest::newRow("blanks are characters too") << true << true << " ab  cd " << " AB  -CD ---";
}

void EntryDialogTest::keyNormalisedWhenFieldIsLeft()
{
    QFETCH(bool, caps);
    QFETCH(bool, ms);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    EntryDialog* d = openDialog();
    d->upperCaseCheck->setChecked(caps);
    d->msLicenceCheck->setChecked(ms);
    clickInto(d->keyEdit);
    TypeText(d->keyEdit, typed);
    QCOMPARE(d->keyEdit->text(), typed);   // nothing changes while typing
    QTest::keyClick(d->keyEdit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->remarkEdit);
    QCOMPARE(d->keyEdit->text(), expected);

    // Leaving the field again changes nothing more.
    clickInto(d->keyEdit);
    // Normalising twice must equal normalising once. A grouped key contains dashes and so is not
    // grouped again; even the empty key has become four dashes by now.
    clickInto(d->remarkEdit);
    QCOMPARE(d->keyEdit->text(), expected);
}

// The name must match as a whole, with case ignored; a blank at either end or a further word makes
// it another manufacturer.
void EntryDialogTest::manufacturerTicksMsLicence_data()
{
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("Microsoft") << "Microsoft" << true;
    QTest::newRow("MICROSOFT") << "MICROSOFT" << true;
    QTest::newRow("microsoft") << "microsoft" << true;
    QTest::newRow("mIcRoSoFt") << "mIcRoSoFt" << true;
    QTest::newRow("blank in front") << " Microsoft" << false;
    QTest::newRow("blank behind") << "Microsoft " << false;
    QTest::newRow("Microsoft Corp.") << "Microsoft Corp." << false;
    QTest::newRow("Micro") << "Micro" << false;
}

// No suggestion file exists here, so a partial name such as Micro stays as typed and is not
// completed to the full one.
void EntryDialogTest::manufacturerTicksMsLicence()
{
    QFETCH(QString, manufacturer);
    QFETCH(bool, ticked);

    EntryDialog* d = openDialog();
    clickInto(d->manufacturerBox);
    QTest::keyClicks(d->manufacturerBox->lineEdit(), manufacturer);
    QVERIFY(!d->msLicenceCheck->isChecked());   // not while typing
    clickInto(d->programBox);
    QCOMPARE(d->msLicenceCheck->isChecked(), ticked);

    // Leaving it with another manufacturer never clears the box.
    d->msLicenceCheck->setChecked(true);
    clickInto(d->manufacturerBox);
    d->manufacturerBox->lineEdit()->selectAll();
    QTest::keyClicks(d->manufacturerBox->lineEdit(), QStringLiteral("Adobe"));
    QTest::keyClick(d->manufacturerBox->lineEdit(), Qt::Key_Tab);
    QVERIFY(d->msLicenceCheck->isChecked());

    // A manufacturer put in by the edit command counts only once the field is left.
    dialog_.reset();
    d = openDialog();
    d->manufacturerBox->setCurrentText(manufacturer);
    QVERIFY(!d->msLicenceCheck->isChecked());
    // The manufacturer box has the focus in a new dialog, so one Tab is enough to leave it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(d->msLicenceCheck->isChecked(), ticked);
}

void EntryDialogTest::savedKeyIsNormalised_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter in the key field") << "enter";
    QTest::newRow("click on the save button") << "click";
}

// Enter pressed in the key field saves without leaving the field; the dialog
// normalises first, so the record and the key shown under the boxes agree.
void EntryDialogTest::savedKeyIsNormalised()
{
    QFETCH(QString, how);
    EntryDialog* d = openDialog();
    d->msLicenceCheck->setChecked(true);
    clickInto(d->keyEdit);
    QTest::keyClicks(d->keyEdit, QStringLiteral("abcde12345fghij67890klmno"));
    // Enter works from the key field because the save button is the dialog's default button.
    if (how == QLatin1String("enter"))
        QTest::keyClick(d->keyEdit, Qt::Key_Return);
    else
        QTest::mouseClick(d->saveButton, Qt::LeftButton);

    // Id 8 follows the highest id 7, and group 1 is the first entry, which is selected when
    // nothing was chosen. The empty fields still get their separators.
    QCOMPARE(keyFile(), kHeader + kRecords + "8;1;;;ABCDE-12345-FGHIJ-67890-KLMNO;;\r\n");
    QCOMPARE(d->lastKeyLabel->text(), QStringLiteral("ABCDE-12345-FGHIJ-67890-KLMNO"));
    QCOMPARE(d->keyEdit->text(), QString());
    QVERIFY(focusIn(d->manufacturerBox));
    QVERIFY(d->isVisible());
}

void EntryDialogTest::fieldsEmptiedUnlessKept_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("Felder nicht löschen not ticked") << false;
    QTest::newRow("Felder nicht löschen ticked") << true;
}

// The tick keeps manufacturer, program and remark. The key field is emptied either way, since the
// next record needs another key, and the group and check boxes stay in both cases.
void EntryDialogTest::fieldsEmptiedUnlessKept()
{
    QFETCH(bool, keep);
    EntryDialog* d = openDialog();
    d->selectGroup(3);
    if (keep)
        QTest::mouseClick(d->keepFieldsCheck, Qt::LeftButton);
    QCOMPARE(d->keepFieldsCheck->isChecked(), keep);
    clickInto(d->manufacturerBox);
    QTest::keyClicks(d->manufacturerBox->lineEdit(), QStringLiteral("Corel"));
    clickInto(d->programBox);
    QTest::keyClicks(d->programBox->lineEdit(), QStringLiteral("Draw"));
    clickInto(d->keyEdit);
    QTest::keyClicks(d->keyEdit, QStringLiteral("k-1"));
    clickInto(d->remarkEdit);
    QTest::keyClicks(d->remarkEdit, QStringLiteral("Box"));
    QTest::keyClick(d->remarkEdit, Qt::Key_Return);

    // The MS licence box is not ticked, so k-1 is only raised to capitals.
    QCOMPARE(keyFile(), kHeader + kRecords + "8;3;Corel;Draw;K-1;Box;\r\n");
    const QString kept = keep ? QStringLiteral("Corel") : QString();
    QCOMPARE(d->manufacturerBox->currentText(), kept);
    QCOMPARE(d->programBox->currentText(), keep ? QStringLiteral("Draw") : QString());
    QCOMPARE(d->remarkEdit->text(), keep ? QStringLiteral("Box") : QString());
    QCOMPARE(d->keyEdit->text(), QString());
    QCOMPARE(d->lastKeyLabel->text(), QStringLiteral("K-1"));
    // Group and check boxes stay for the next record.
    QCOMPARE(d->groupNumber(), 3);
    QCOMPARE(d->keepFieldsCheck->isChecked(), keep);
    QVERIFY(d->upperCaseCheck->isChecked());
}

// Keeping the fields lets the loop type just a new key for each record, while the manufacturer is
// stored again each time. The ids run on from 7 over 8 and 9 to 10.
void EntryDialogTest::addModeAppendsWithRisingIds()
{
    EntryDialog* d = openDialog();
    d->keepFieldsCheck->setChecked(true);
    clickInto(d->manufacturerBox);
    TypeText(d->manufacturerBox->lineEdit(), QStringLiteral("M\u00fcller"));   // stored as Windows-1252
    for (const char* key : {"a1", "b2", "c3"}) {
        clickInto(d->keyEdit);
        QTest::keyClicks(d->keyEdit, QString::fromLatin1(key));
        QTest::mouseClick(d->saveButton, Qt::LeftButton);
    }
    QCOMPARE(keyFile(), kHeader + kRecords
                            + "8;1;M\xfcller;;A1;;\r\n"
                              "9;1;M\xfcller;;B2;;\r\n"
                              "10;1;M\xfcller;;C3;;\r\n");
    QVERIFY(d->isVisible());
    // Adding never ends the dialog, so its result is still the initial one.
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

// Saving into a list whose key file is gone must not look like success: the
// error shows, nothing is created and the typed record stays for another try.
void EntryDialogTest::addWithoutKeyFileWritesNothing()
{
    // The null byte array makes openList() remove the key file and decline the offer to create a
    // new one.
    openList(true, QByteArray());
    EntryDialog* d = openDialog();
    clickInto(d->keyEdit);
    QTest::keyClicks(d->keyEdit, QStringLiteral("k"));
    QString shown;
    WhenModal([&](QWidget* box) {
        shown = MessageBoxText(box);
        box->close();
    });
    QTest::keyClick(d->keyEdit, Qt::Key_Return);
    // Retries for a while, so the check does not depend on the box having been handled before
    // keyClick returns.
    QTRY_COMPARE(shown, QStringLiteral("Datei nicht gefunden: Die Datei oder ihr Ordner existiert nicht (%1)")
                            .arg(keyFilePath()));
    QVERIFY(!QFile::exists(keyFilePath()));
    // The key is normalised before the save is tried, so it stays as K although nothing was
    // written.
    QCOMPARE(d->keyEdit->text(), QStringLiteral("K"));
    QCOMPARE(d->lastKeyLabel->text(), QString());
}

void EntryDialogTest::editModeReplacesAndCloses()
{
    EntryDialog* d = openDialog();
    // The record passed in says group 2 while the file still has group 1 for id 3. The save takes
    // the dialog's values, so the expected line starts with 3;2.
    d->EditRecord(3, KeyRecord{2, "Microsoft", "Office", "abc", "n"});
    QCOMPARE(d->windowTitle(), QStringLiteral("Eintrag bearbeiten"));
    QCOMPARE(d->saveButton->text(), QStringLiteral("Speichern"));
    QCOMPARE(d->groupBox->currentIndex(), 1);

    clickInto(d->remarkEdit);
    QTest::keyClick(d->remarkEdit, Qt::Key_End);
    QTest::keyClicks(d->remarkEdit, QStringLiteral(" neu"));
    QTest::mouseClick(d->saveButton, Qt::LeftButton);

    // The record keeps its id and its place in the file. The key goes back as abc, because the key
    // field was never touched.
    QCOMPARE(keyFile(), kHeader + "3;2;Microsoft;Office;abc;n neu;\r\n7;2;Adobe;Reader;XYZ;;\r\n");
    // Replacing a record leaves the previous content of the key file in keylist.tmp; adding one is
    // not checked for this.
    QCOMPARE(ReadBytes(dir_.filePath(QStringLiteral("keylist.tmp"))), kHeader + kRecords);
    QVERIFY(!d->isVisible());
    // Even a successful save in edit mode ends with Rejected, so a caller cannot tell from the
    // result whether something was stored.
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

void EntryDialogTest::emptyIdKeepsDialogOpen()
{
    EntryDialog* d = openDialog();
    // No id, as opposed to id 0: the error message quotes the empty text between its quotation
    // marks.
    d->EditRecord(std::nullopt, KeyRecord{});
    clickInto(d->manufacturerBox);
    QTest::keyClicks(d->manufacturerBox->lineEdit(), QStringLiteral("Corel"));
    clickInto(d->keyEdit);
    QTest::keyClicks(d->keyEdit, QStringLiteral("k-9"));

    BoxRecorder boxes;
    boxes.answer({QStringLiteral("OK")});
    QTest::keyClick(d->keyEdit, Qt::Key_Return);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("'' ist kein gültiger Integerwert.")});
    QCOMPARE(keyFile(), kHeader + kRecords);
    // A missing keylist.tmp shows that the save stopped before it began to replace anything.
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("keylist.tmp"))));
    QVERIFY(d->isVisible());
    QCOMPARE(d->manufacturerBox->currentText(), QStringLiteral("Corel"));
    QCOMPARE(d->keyEdit->text(), QStringLiteral("K-9"));
    QCOMPARE(d->lastKeyLabel->text(), QString());
}

// A key file that takes no more bytes: the save fails with the system's error,
// and the dialog keeps every field for another try.
void EntryDialogTest::listWithoutGroupsSavesGroupZero()
{
    // Without a group section the box is empty and its index is -1. The group number is the index
    // plus one, so 0 is shown and stored.
    openList(false, kHeader + kRecords);
    EntryDialog* d = openDialog();
    QCOMPARE(d->groupBox->count(), 0);
    QCOMPARE(d->groupBox->currentIndex(), -1);
    QCOMPARE(d->groupNumber(), 0);
    clickInto(d->keyEdit);
    QTest::keyClicks(d->keyEdit, QStringLiteral("x"));
    QTest::keyClick(d->keyEdit, Qt::Key_Return);
    QCOMPARE(keyFile(), kHeader + kRecords + "8;0;;;X;;\r\n");
}

// Group n sits at index n - 1. With three groups, 0, 4 and -1 match no entry and clear the
// selection.
void EntryDialogTest::selectGroup_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << 1 << 0;
    QTest::newRow("last") << 3 << 2;
    QTest::newRow("none") << 0 << -1;
    QTest::newRow("beyond the list") << 4 << -1;
    QTest::newRow("negative") << -1 << -1;
}

void EntryDialogTest::selectGroup()
{
    QFETCH(int, group);
    QFETCH(int, index);
    EntryDialog* d = openDialog();
    d->selectGroup(group);
    QCOMPARE(d->groupBox->currentIndex(), index);
    // A cleared selection reads as group 0, whatever number was asked for: selecting 4 gives index
    // -1 and the record is saved with 0.
    QCOMPARE(d->groupNumber(), index + 1);
    d->keyEdit->setText(QStringLiteral("K"));
    QTest::mouseClick(d->saveButton, Qt::LeftButton);
    QCOMPARE(keyFile(), kHeader + kRecords + "8;" + QByteArray::number(index + 1) + ";;;K;;\r\n");
}

void EntryDialogTest::suggestionFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");    // null: no file
    QTest::addColumn<QStringList>("items");

    QTest::newRow("no file") << QByteArray() << QStringList{};
    // QByteArray("") is empty but not null, so this row does write a file, unlike the one before.
    QTest::newRow("empty file") << QByteArray("") << QStringList{};
    QTest::newRow("CR LF, sorted ignoring case")
        << QByteArray("Word\r\nexcel\r\nAccess\r\n") << QStringList{"Access", "excel", "Word"};
    // A single CR or LF ends a line, and CR LF counts as one end: the bytes give b, c and a, then
    // sorted.
    QTest::newRow("CR alone and LF alone end lines")
        << QByteArray("b\rc\na\r\n") << QStringList{"a", "b", "c"};
    // The lines are x, empty, x, empty, y. The last one counts although no line end follows it,
    // and sorting moves the empty ones to the front.
    QTest::newRow("empty lines and duplicates stay")
        << QByteArray("x\r\n\r\nx\r\n\ny") << QStringList{"", "", "x", "x", "y"};
    // The literal is split after \xe9 because the c of clair would otherwise be read as another
    // hex digit.
    QTest::newRow("Windows-1252, umlauts beside their vowels")
        << QByteArray("Zeta\r\n\xc4rger\r\nAdler\r\n\xe9" "clair\r\n")
        << QStringList{"Adler", "\u00c4rger", "\u00e9clair", "Zeta"};
}

void EntryDialogTest::suggestionFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, items);
    if (!bytes.isNull())
        WriteBytes(dir_.filePath(QStringLiteral("Programm.txt")), bytes);
    // One entry here against other contents in Programm.txt shows that each box is filled from its
    // own file.
    WriteBytes(dir_.filePath(QStringLiteral("Hersteller.txt")), "Hersteller\r\n");
    EntryDialog* d = openDialog();
    QStringList shown;
    for (int i = 0; i < d->programBox->count(); ++i)
        shown << d->programBox->itemText(i);
    QCOMPARE(shown, items);
    QCOMPARE(d->programBox->currentText(), QString());
    QCOMPARE(d->manufacturerBox->count(), 1);
    QCOMPARE(d->manufacturerBox->currentText(), QString());
}

// A completion adds the rest of the first match as selected text and leaves the typed part in its
// own case: ad becomes adobe with obe selected. The next key replaces that selection, so Micr
// followed by x gives Micrx. Backspace removes only the selection and does not complete again; the
// next letter does.
void EntryDialogTest::inlineCompletion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    QTest::newRow("completed from the first match") << "ad" << "adobe" << "obe";
    QTest::newRow("typed case stays") << "ADOBE S" << "ADOBE Systems" << "ystems";
    QTest::newRow("exact match leaves nothing selected") << "Corel" << "Corel" << "";
    QTest::newRow("no match, no completion") << "Xy" << "Xy" << "";
    QTest::newRow("typing over the completion") << "Micrx" << "Micrx" << "";
    QTest::newRow("backspace drops the completed rest") << "ad\b" << "ad" << "";
    QTest::newRow("typing on after backspace completes again") << "ad\bo" << "adobe" << "be";
}

void EntryDialogTest::inlineCompletion()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    // Unsorted on purpose: the box sorts its entries, so Adobe comes before adobe Systems and is
    // the first match for ad, although the file has them the other way round.
    WriteBytes(dir_.filePath(QStringLiteral("Hersteller.txt")),
               "Microsoft\r\nadobe Systems\r\nCorel\r\nAdobe\r\n");
    EntryDialog* d = openDialog();
    clickInto(d->manufacturerBox);
    QTest::keyClicks(d->manufacturerBox->lineEdit(), typed);
    QCOMPARE(d->manufacturerBox->currentText(), text);
    QCOMPARE(d->manufacturerBox->lineEdit()->selectedText(), selected);
    // What a save stores is the text as shown.
    QTest::keyClick(d->manufacturerBox->lineEdit(), Qt::Key_Tab);
    QCOMPARE(d->manufacturerBox->currentText(), text);
}

void EntryDialogTest::startDialogGetsNormalisedKey()
{
    // Must come before the start, as the helper inherits the variable from this process, and an
    // old record would be taken for the new one.
    ArmArgDump(dir_.filePath(QStringLiteral("args.bin")));
    EntryDialog* d = openDialog();
    d->msLicenceCheck->setChecked(true);
    clickInto(d->keyEdit);
    QTest::keyClicks(d->keyEdit, QStringLiteral("abcde12345"));

    QString key, program, parameter;
    QPointer<QWidget> start;
    WhenModalOf<StartDialog>([&](StartDialog* s) {
        // Guarded pointer: it turns null when the start dialog is deleted, which is checked after
        // the program has run.
        start = s;
        key = s->keyEdit->text();
        program = s->programBox->currentText();
        parameter = s->parameterEdit->text();
        QTest::mouseClick(s->okButton, Qt::LeftButton);
    });
    QTest::mouseClick(d->startButton, Qt::LeftButton);
    // Without this check a dialog that never came up would show only as empty strings in the
    // comparisons below.
    QVERIFY(ModalSeen());
    QCOMPARE(key, QStringLiteral("ABCDE-12345---"));
    QCOMPARE(program, kArgDump);
    QCOMPARE(parameter, QStringLiteral("/key:%s"));
    // The start dialog shows the key with dashes, but the program receives it in place of %s
    // without them.
    QCOMPARE(WaitForArgs(dir_.filePath(QStringLiteral("args.bin"))), QStringList{"/key:ABCDE12345"});
    QTRY_VERIFY(start.isNull());
    // The entry dialog stays as it was.
    QVERIFY(d->isVisible());
    QCOMPARE(d->keyEdit->text(), QStringLiteral("ABCDE-12345---"));
    QCOMPARE(keyFile(), kHeader + kRecords);
}

void EntryDialogTest::closingReturnsCancel_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Schließen") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

// The three ways to close must behave alike: the typed manufacturer is discarded and the file
// stays as it was. The result starts at -1, which is not Rejected, so the comparison cannot pass
// on the initial value.
void EntryDialogTest::closingReturnsCancel()
{
    QFETCH(QString, how);
    dialog_ = std::make_unique<EntryDialog>(main_.get(), main_->list(), dir_.path());
    EntryDialog* d = dialog_.get();
    int result = -1;
    WhenModal([&](QWidget* w) {
        // Another modal window coming up instead is left alone, so that only the entry dialog is
        // closed here.
        if (w != d)
            return;
        QTest::keyClicks(d->manufacturerBox->lineEdit(), QStringLiteral("nicht gespeichert"));
        if (how == QLatin1String("button"))
            QTest::mouseClick(d->closeButton, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(d->manufacturerBox->lineEdit(), Qt::Key_Escape);
        else
            d->close();
    });
    result = d->exec();
    QVERIFY(ModalSeen());
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(keyFile(), kHeader + kRecords);
}

// The main window's add command opens this dialog modally with the tab's
// group and shows the new record once the dialog is closed.
void EntryDialogTest::mainWindowAddCommand()
{
    // Tab 2 belongs to group 2, Spiele; the dialog must open with that group selected.
    main_->view()->tabs()->setCurrentIndex(2);
    QString group;
    WhenModalOf<EntryDialog>([&](EntryDialog* d) {
        group = d->groupBox->currentText();
        QTest::keyClicks(d->manufacturerBox->lineEdit(), QStringLiteral("Corel"));
        d->keyEdit->setFocus();
        QTest::keyClicks(d->keyEdit, QStringLiteral("neu"));
        QTest::keyClick(d->keyEdit, Qt::Key_Return);
        QTest::mouseClick(d->closeButton, Qt::LeftButton);
    });
    main_->addRecord();
    QVERIFY(ModalSeen());
    QCOMPARE(group, QStringLiteral("Spiele"));
    QCOMPARE(keyFile(), kHeader + kRecords + "8;2;Corel;;NEU;;\r\n");
    // Rows of records count from 1, and this tab shows only group 2: row 1 is the record with id
    // 7, row 2 the new one.
    QCOMPARE(main_->view()->cellText(2, RecordColumn::Id), QStringLiteral("8"));
    QCOMPARE(main_->view()->cellText(2, RecordColumn::Key), QStringLiteral("NEU"));
    // The main window outlives this test, so the tab is put back.
    main_->view()->tabs()->setCurrentIndex(0);
}

// The main window's edit command fills the dialog from the selected row; one
// save replaces the record, closes the dialog, and the table shows the change.
void EntryDialogTest::mainWindowEditCommand()
{
    main_->view()->tabs()->setCurrentIndex(0);
    main_->view()->selectRow(1);
    QString title, button, key, id;
    // Both flags start with the value that fails the checks below, so they pass only if the
    // handler really ran to its end.
    bool msBeforeLeaving = true;
    bool stillShown = true;
    WhenModalOf<EntryDialog>([&](EntryDialog* d) {
        title = d->windowTitle();
        button = d->saveButton->text();
        key = d->keyEdit->text();
        id = d->editedId() ? QString::number(*d->editedId()) : QString();
        msBeforeLeaving = d->msLicenceCheck->isChecked();
        // Focus changes reach the fields only in an active window, and the tick depends on the
        // manufacturer field losing the focus. A failure here leaves just the handler; the flags
        // then fail the test.
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->keyEdit->setFocus();   // leaving "Microsoft" ticks MS-Lizenz
        d->keyEdit->selectAll();
        QTest::keyClicks(d->keyEdit, QStringLiteral("fedcba9876"));
        QTest::keyClick(d->keyEdit, Qt::Key_Return);
        stillShown = d->isVisible();
    });
    main_->editRecord();
    QVERIFY(ModalSeen());
    QCOMPARE(title, QStringLiteral("Eintrag bearbeiten"));
    QCOMPARE(button, QStringLiteral("Speichern"));
    QCOMPARE(key, QStringLiteral("abc"));
    QCOMPARE(id, QStringLiteral("3"));
    QVERIFY(!msBeforeLeaving);   // Microsoft counts only once the field is left
    QVERIFY(!stillShown);
    // Ten characters make two full groups and three empty ones, so the key ends in three dashes.
    // The group and the other fields are untouched.
    QCOMPARE(keyFile(), kHeader + "3;1;Microsoft;Office;FEDCB-A9876---;n;\r\n7;2;Adobe;Reader;XYZ;;\r\n");
    QCOMPARE(main_->view()->cellText(1, RecordColumn::Key), QStringLiteral("FEDCB-A9876---"));
}

// The key file has no escape for its separator: a field holding ";" is
// refused with a hint, whether typed or pasted, and nothing is written.
void EntryDialogTest::separatorInAFieldIsRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("pasted");
    // Field numbers 1 to 4 stand for manufacturer, program, key and remark, in the order of the
    // edits array in the test.
    for (int field = 1; field <= 4; ++field) {
        QTest::addRow("field %d typed", field) << field << false;
        QTest::addRow("field %d pasted", field) << field << true;
    }
}

void EntryDialogTest::separatorInAFieldIsRefused()
{
    QFETCH(int, field);
    QFETCH(bool, pasted);
    EntryDialog* d = openDialog();
    // Otherwise the key field's a;b would become A;B and the comparisons of the text would fail
    // for that field only.
    d->upperCaseCheck->setChecked(false);
    QLineEdit* const edits[] = {d->manufacturerBox->lineEdit(), d->programBox->lineEdit(), d->keyEdit, d->remarkEdit};
    // The other fields get harmless text, so the refusal can come only from the one under test.
    for (QLineEdit* edit : edits)
        edit->setText(QStringLiteral("ok"));
    QLineEdit* edit = edits[field - 1];
    edit->setFocus();
    edit->selectAll();
    if (pasted) {
        QGuiApplication::clipboard()->setText(QStringLiteral("a;b"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(edit, QStringLiteral("a;b"));
    }
    QCOMPARE(edit->text(), QStringLiteral("a;b"));

    BoxRecorder boxes;
    // The answer is set before the click, because the box blocks the save until it is closed.
    boxes.answer({QStringLiteral("OK")});
    QTest::mouseClick(d->saveButton, Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Das Zeichen ; ist in den Feldern nicht erlaubt")});
    QCOMPARE(keyFile(), kHeader + kRecords);
    QVERIFY(d->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("a;b"));
    QCOMPARE(d->lastKeyLabel->text(), QString());
}

// The grid shows only the first 255 characters after the id; editing one
// field of a longer record keeps the rest of the line as the file holds it.
void EntryDialogTest::editKeepsWhatTheTableCuts()
{
    // 300 characters are more than the table shows, so a save that took its values from the table
    // would shorten the line.
    const QByteArray remark(300, 'r');
    const QByteArray rest = "7;2;Adobe;Reader;XYZ;;\r\n";
    openList(true, kHeader + "3;1;Microsoft;Office;abc;" + remark + ";\r\n" + rest);
    main_->view()->tabs()->setCurrentIndex(0);
    main_->view()->selectRow(1);
    QVERIFY(main_->view()->cellText(1, RecordColumn::Remark).size() < remark.size());   // the table does cut it

    WhenModalOf<EntryDialog>([&](EntryDialog* d) {
        // The dialog is filled with the full remark, not with the cut text of the selected row.
        QCOMPARE(d->remarkEdit->text(), QString::fromLatin1(remark));
        d->manufacturerBox->lineEdit()->setFocus();
        d->manufacturerBox->lineEdit()->selectAll();
        QTest::keyClicks(d->manufacturerBox->lineEdit(), QStringLiteral("Corel"));
        QTest::mouseClick(d->saveButton, Qt::LeftButton);
    });
    main_->editRecord();
    QVERIFY(ModalSeen());
    QCOMPARE(keyFile(), kHeader + "3;1;Corel;Office;abc;" + remark + ";\r\n" + rest);
    main_->view()->tabs()->setCurrentIndex(0);
}

// A save the store refuses shows its error; the dialog stays with its input,
// the fields as typed (none kept by "keep fields") and no key taken as the last.
void EntryDialogTest::storeRefusalKeepsInput_data()
{
    QTest::addColumn<QByteArray>("keys");   // null: the usual list, its key file then /dev/full
    QTest::addColumn<QString>("message");
    QTest::newRow("key file on a full disk")
        << QByteArray() << QStringLiteral("E/A-Fehler 28: Auf dem Datenträger ist kein Platz mehr frei (/dev/full)");
    QTest::newRow("ids used up") << kHeader + "2147483647;1;A;B;C;;\r\n"
                                 << QStringLiteral("'2147483648' ist kein gültiger Integerwert.");
}

void EntryDialogTest::storeRefusalKeepsInput()
{
    QFETCH(QByteArray, keys);
    QFETCH(QString, message);
    if (!keys.isNull())
        openList(true, keys);
    EntryDialog* d = openDialog();
    if (keys.isNull()) {
        // The link replaces the key file only after the list and dialog are open. Writing to
        // /dev/full fails for lack of space, but reading it yields zero bytes without end, so it
        // must not be loaded as a list.
        QVERIFY(QFile::remove(keyFilePath()));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), keyFilePath()));
    }
    clickInto(d->manufacturerBox);
    QTest::keyClicks(d->manufacturerBox->lineEdit(), QStringLiteral("Corel"));
    clickInto(d->remarkEdit);
    QTest::keyClicks(d->remarkEdit, QStringLiteral("Box"));
    clickInto(d->keyEdit);
    QTest::keyClicks(d->keyEdit, QStringLiteral("k1"));

    BoxRecorder boxes;
    boxes.answer({QStringLiteral("OK")});
    QTest::mouseClick(d->saveButton, Qt::LeftButton);
    // The link is removed without reading through it, for the same reason; only a regular key file
    // is compared with its former content.
    if (keys.isNull())
        QFile::remove(keyFilePath());
    else
        QCOMPARE(keyFile(), keys);
    QCOMPARE(boxes.texts, QStringList{message});
    QVERIFY(d->isVisible());
    QCOMPARE(d->manufacturerBox->currentText(), QStringLiteral("Corel"));
    QCOMPARE(d->keyEdit->text(), QStringLiteral("K1"));
    QCOMPARE(d->remarkEdit->text(), QStringLiteral("Box"));
    QCOMPARE(d->lastKeyLabel->text(), QString());
}

QTEST_MAIN(EntryDialogTest)
#include "tst_entrydialog.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // Runs while the program's static objects are set up, before main starts, so the setting holds
    // when initTestCase() constructs the window. The variable exists only to trigger the call.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
