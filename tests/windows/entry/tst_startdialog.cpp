// The start-program dialog: proposals from the list file's start commands, the
// key and parameter template as the started program receives them, template
// errors, and that the dialog frees itself however it closes.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "ArgDump.h"
#include "windowkit/TextFit.h"
#include "Typing.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/MainWindow.h"
#include "windows/entry/StartDialog.h"
#include "tests/support/GuiTestSupport.h"

namespace {
// Opens the start dialog on a prepared list, drives it with key presses and mouse clicks, and
// checks what reaches a started helper program. One main window over a temporary list.ini and
// keylist.txt is built before the first test and shared by them all. Tests that may start
// something arm the helper with the dump path first, then answer the dialog, then read the dump or
// confirm that nothing ran. Each test holds its dialog in a QPointer and ends only after that
// pointer has become null, so no dialog is left over for the next one.
const QString kArgDump = QStringLiteral(ARGDUMP_PATH);
}

class StartDialogTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void layout();
    void proposalFromStartCommand_data();
    void proposalFromStartCommand();
    void okStartsProgramWithFilledTemplate_data();
    void okStartsProgramWithFilledTemplate();
    void emptyProgramStartsNothing();
    void cancelStartsNothingAndFrees_data();
    void cancelStartsNothingAndFrees();

private:
    // A shown, active dialog for group `group` with `key`.
    StartDialog* open(const QString& key, int group);
    // The same file serves every start, so a test calls ArmArgDump() on it before the dialog can
    // start anything.
    QString dumpPath() const { return dir_.filePath(QStringLiteral("args.bin")); }

    // Must outlive main_, whose list file lies in it; cleanupTestCase() deletes the window before
    // this member's destructor removes the folder.
    QTemporaryDir dir_;
    // Owned here as a raw pointer: created in initTestCase(), deleted in cleanupTestCase().
    MainWindow* main_ = nullptr;
};

void StartDialogTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Set before the window is constructed, so that the list is opened with the temporary folder
    // already in place.
    SetProgramFolder(dir_.path());
    // Group 1 starts the helper; group 2 names only a program; group 3 has none.
    const QByteArray ini = "[Gruppen]\r\n1=B\xfcro\r\n2=Spiele\r\n3=Sonstiges\r\n"
                           "[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=100\r\n4=150\r\n"
                           "[Optionen]\r\nDoppelklick=1\r\nTitel=Test\r\n"
                           "[start1]\r\nprogramm=" + QFile::encodeName(kArgDump) + "\r\nParameter=/key:%s\r\n"
                           "[Start2]\r\nProgramm=setup.exe\r\n";
    // "[start1]" and "programm" are in small letters on purpose, unlike "[Start2]" and "Programm":
    // the proposal for group 1 appears only if names are matched regardless of case.
    const QString list = WriteBytes(dir_.filePath(QStringLiteral("list.ini")), ini);
    WriteBytes(dir_.filePath(QStringLiteral("keylist.txt")),
               "id;Gruppe;Hersteller;Programm;Schl\xfcssel;Bemerkung\r\n1;1;A;B;K;;\r\n");
    main_ = new MainWindow({list});
}

void StartDialogTest::cleanupTestCase()
{
    delete main_;
    SetProgramFolder(QString());
}

StartDialog* StartDialogTest::open(const QString& key, int group)
{
    auto* dialog = new StartDialog(main_, main_->list(), key, group);
    dialog->show();
    dialog->activateWindow();
    // qFail() only records the failure and does not leave the function, so the caller still gets a
    // dialog to close.
    if (!QTest::qWaitForWindowActive(dialog))
        QTest::qFail("the start dialog never became active", __FILE__, __LINE__);
    return dialog;
}

void StartDialogTest::layout()
{
    QPointer<StartDialog> dialog = open(QStringLiteral("K"), 1);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Programm starten"));
    const QPoint screenCentre = dialog->screen()->availableGeometry().center();
    // Two pixels leave room for rounding by one on each axis, as QRect::center() yields whole
    // pixels.
    QVERIFY((dialog->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    // Designed 438 x 192, wider only by what a caption needs at the font in use.
    QCOMPARE(dialog->frameGeometry().size(), QSize(438, 192) + TextGrowth(dialog));
    // Equal limits mean the user cannot resize the dialog.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QCOMPARE(dialog->keyEdit->width(), 321);
    QCOMPARE(dialog->programBox->width(), 170);
    QVERIFY(dialog->programBox->isEditable());
    // Group 1 has a start command, yet the drop-down list is empty: the proposal is only the text
    // of the edit line.
    QCOMPARE(dialog->programBox->count(), 0);
    QCOMPARE(dialog->parameterEdit->width(), 170);
    QCOMPARE(dialog->removeDashesCheck->text(), QStringLiteral("\"-\" entfernen"));
    QVERIFY(dialog->removeDashesCheck->isChecked());
    QCOMPARE(dialog->okButton->text(), QStringLiteral("OK"));
    QVERIFY(dialog->okButton->isDefault());
    QCOMPARE(dialog->cancelButton->text(), QStringLiteral("Abbruch"));
    // Text the list file cannot hold is not let in.
    dialog->keyEdit->clear();
    TypeText(dialog->keyEdit, QStringLiteral("A\u0416\u20acB"));
    QCOMPARE(dialog->keyEdit->text(), QStringLiteral("A\u20acB"));   // the euro sign has a byte
    dialog->close();
    // Retried while events are processed, because the dialog may be freed only after close() has
    // returned.
    QTRY_VERIFY(dialog.isNull());
}

void StartDialogTest::proposalFromStartCommand_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("parameter");

    QTest::newRow("group 1, names in other case") << 1 << kArgDump << QStringLiteral("/key:%s");
    QTest::newRow("group 2, program only") << 2 << QStringLiteral("setup.exe") << QString();
    QTest::newRow("group 3 without section") << 3 << QString() << QString();
    QTest::newRow("no group") << 0 << QString() << QString();
}

void StartDialogTest::proposalFromStartCommand()
{
    QFETCH(int, group);
    QFETCH(QString, program);
    QFETCH(QString, parameter);
    QPointer<StartDialog> dialog = open(QStringLiteral("AB-CD"), group);
    // The dashes are still shown although the check box starts ticked; they are removed only from
    // what the program receives.
    QCOMPARE(dialog->keyEdit->text(), QStringLiteral("AB-CD"));
    QCOMPARE(dialog->programBox->currentText(), program);
    QCOMPARE(dialog->parameterEdit->text(), parameter);
    dialog->close();
    QTRY_VERIFY(dialog.isNull());
}

void StartDialogTest::okStartsProgramWithFilledTemplate_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("minus");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QStringList>("args");    // what the program gets
    // A row with an error text leaves args empty, and args is then not compared.
    QTest::addColumn<QString>("error");       // or the error box text

    const QString blocks = QStringLiteral("AAAAA-BBBBB-CCCCC-DDDDD-EEEEE");
    QTest::newRow("dashes removed behind an option")
        << blocks << true << "/key:%s" << QStringList{"/key:AAAAABBBBBCCCCCDDDDDEEEEE"} << QString();
    QTest::newRow("dashes kept") << blocks << false << "/key:%s" << QStringList{"/key:" + blocks} << QString();
    QTest::newRow("dashes everywhere") << "--A-B--C-" << true << "%s" << QStringList{"ABC"} << QString();
    QTest::newRow("dashes only give an empty key") << "---" << true << "x%sy" << QStringList{"xy"} << QString();
    QTest::newRow("no percent sign: key not passed") << "K1" << true << "/silent" << QStringList{"/silent"}
                                                     << QString();
    // "%%" becomes one percent sign, and the blank after it splits the result into two arguments.
    QTest::newRow("two percent signs give one") << "K1" << true << "100%% %s" << QStringList{"100%", "K1"}
                                                << QString();
    // An explicit index 0 names the key each time, so it can be used repeatedly; a second plain
    // "%s" asks for a next argument and fails, as a later row shows.
    QTest::newRow("index 0 twice") << "K1" << true << "%0:s /again:%0:s" << QStringList{"K1", "/again:K1"}
                                   << QString();
    QTest::newRow("trailing percent sign dropped") << "K1" << true << "/k:%s%" << QStringList{"/k:K1"}
                                                   << QString();
    // Width 4 puts two blanks before the two characters of "K1"; the quotation marks keep them in
    // one argument.
    QTest::newRow("width pads in front") << "K1" << true << "\"%4s\"" << QStringList{"  K1"} << QString();
    QTest::newRow("empty template") << "K1" << true << "" << QStringList{} << QString();
    // Dashes are kept here, otherwise "-rf" would lose its dash and the comparison would fail.
    QTest::newRow("key with blanks and shell syntax stays data")
        << "AB CD;$(rm -rf x)" << false << "\"%s\"" << QStringList{"AB CD;$(rm -rf x)"} << QString();
    QTest::newRow("two plain directives") << "K1" << true << "%s %s" << QStringList{}
                                          << QStringLiteral("Kein Argument für Format '%s'");
    QTest::newRow("index other than 0") << "K1" << true << "%1:s" << QStringList{}
                                        << QStringLiteral("Kein Argument für Format '%1:s'");
    QTest::newRow("type letter d") << "K1" << true << "/k:%d" << QStringList{}
                                   << QStringLiteral("Format '%d' ungültig oder nicht kompatibel mit Argument.");
    // 4094 blanks and the two characters of "K1" make exactly 4096, the largest width accepted.
    QTest::newRow("widest width") << "K1" << true << "\"%4096s\"" << QStringList{QString(4094, QLatin1Char(' ')) + "K1"}
                                  << QString();
    QTest::newRow("width of gigabytes refused")
        << "K1" << true << "/k:%99999999999s" << QStringList{}
        << QStringLiteral("Format '%99999999999s' ungültig oder nicht kompatibel mit Argument.");
    QTest::newRow("precision above 4096 refused")
        << "K1" << true << "%.4097s" << QStringList{}
        << QStringLiteral("Format '%.4097s' ungültig oder nicht kompatibel mit Argument.");
}

void StartDialogTest::okStartsProgramWithFilledTemplate()
{
    QFETCH(QString, key);
    QFETCH(bool, minus);
    QFETCH(QString, parameter);
    QFETCH(QStringList, args);
    QFETCH(QString, error);

    ArmArgDump(dumpPath());
    QPointer<StartDialog> dialog = open(key, 1);
    dialog->removeDashesCheck->setChecked(minus);
    // Group 1 proposes "/key:%s", which would otherwise stand in front of the typed template.
    dialog->parameterEdit->clear();
    QTest::keyClicks(dialog->parameterEdit, parameter);
    QCOMPARE(dialog->parameterEdit->text(), parameter);

    QString boxText;
    // Set up before the click, since a message box runs its own event loop and would hold up
    // mouseClick() until answered.
    WhenModal([&](QWidget* box) {
        boxText = MessageBoxText(box);
        PressMessageBoxButton(box, QStringLiteral("OK"));
    }, error.isEmpty() ? 300 : 5000);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);

    // Without a box boxText stays empty, so this also proves that a valid template raises no
    // error.
    QCOMPARE(boxText, error);
    if (error.isEmpty())
        QCOMPARE(WaitForArgs(dumpPath()), args);
    else
        QVERIFY(NothingStarted(dumpPath()));
    // Closed and freed in either case.
    QTRY_VERIFY(dialog.isNull());
}

void StartDialogTest::emptyProgramStartsNothing()
{
    ArmArgDump(dumpPath());
    // Group 3 has no start section, so the program is empty while key and template are valid.
    QPointer<StartDialog> dialog = open(QStringLiteral("K1"), 3);
    QTest::keyClicks(dialog->parameterEdit, QStringLiteral("%s"));
    // Closes a box that should not appear, so that the test fails at ModalSeen() below instead of
    // hanging.
    WhenModal([](QWidget* box) { box->close(); }, 500);
    QTest::keyClick(dialog->parameterEdit, Qt::Key_Return);   // Enter answers "OK"
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(NothingStarted(dumpPath()));
    QVERIFY(!ModalSeen());
}

void StartDialogTest::cancelStartsNothingAndFrees_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Abbruch") << "Abbruch";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close box") << "close";
}

void StartDialogTest::cancelStartsNothingAndFrees()
{
    QFETCH(QString, how);
    ArmArgDump(dumpPath());
    // Group 1 proposes the helper, so a wrongly accepted dialog would leave a dump behind.
    QPointer<StartDialog> dialog = open(QStringLiteral("K1"), 1);
    if (how == QLatin1String("Abbruch"))
        QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(dialog->keyEdit, Qt::Key_Escape);
    else
        dialog->close();
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(NothingStarted(dumpPath()));
}

QTEST_MAIN(StartDialogTest)
#include "tst_startdialog.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // Runs during static initialisation, before main() and so before initTestCase() constructs the
    // window; set any later, it would miss that window's list.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
