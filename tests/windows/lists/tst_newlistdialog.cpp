// The new-list dialog against a real main window and real files.

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <memory>
#include <sys/stat.h>

#include "tests/support/ListFixture.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/lists/NewListDialog.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// Replaces the content of a multi-line box by typing, one line per entry.
void typeLines(QPlainTextEdit* edit, const QStringList& lines)
{
    // The text is typed and not set, so it goes through the same key handling and character filter
    // as a user's input.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Return is pressed between entries only, so n entries give n - 1 line breaks. An empty list
    // leaves the box empty, and an empty last entry leaves a closing line break.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(edit, Qt::Key_Return);
        TypeText(edit, lines[i]);
    }
}

// The same for a one-line box; an empty text just clears it.
void typeLine(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Gives the permission bits of a file, or 0 if it cannot be examined, so a missing file does not
// pass for one with mode 0600.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // The mask drops the file type that st_mode also carries and keeps the permission, set-id and
    // sticky bits.
    return st.st_mode & 07777;
}

// Everything the new-list dialog may write lies in this folder; it starts empty.
QStringList filesIn(const QString& folder)
{
    // Subfolders are not listed, and the names are sorted so that the result can be compared
    // directly.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Each test opens the dialog from a main window that has a list open, and checks the files on disk
// as well as the list the window shows afterwards.
class TestNeu final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around every test and also around every row of a data
    // table, so no row sees the files of another.
    void init();
    void cleanup();

    void startsFromTheOpenList();
    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // for each row.
    void emptyFileNameShowsMessageThenChooser_data();
    void emptyFileNameShowsMessageThenChooser();
    void emptyTitleKeepsDialogOpen();
    void answeringNoToAReplaceQuestionWritesNothing_data();
    void answeringNoToAReplaceQuestionWritesNothing();
    void createsTheListFileAndOpensIt();
    void sixColumnsKeepAllWidthsButFourHeaderNames();
    void emptyColumnBoxGivesOnlyTheIdColumn();
    void badWidthWritesNothingAndKeepsInput_data();
    void badWidthWritesNothingAndKeepsInput();
    void bareFileNameGoesBesideTheOpenList();
    void enterEnterKeepsTheOpenListsKeys();
    void replacedKeyFileIsKeptAndUndoPutsItBack();
    void failedListFileWritePutsTheKeyFileBack();
    void missingFolderShowsTheFileErrorAndKeepsTheOpenList();
    void boxesRefuseTextTheCodePageCannotHold();
    void tabMovesThroughTheControlsInOrder();
    void neuCommandRunsTheDialogModally_data();
    void neuCommandRunsTheDialogModally();

private:
    // Opens the dialog as the "Neu" command does, but without blocking.
    NewListDialog* openDialog();
    // A new, empty folder for the new list.
    QString newFolder();
    // Fills in a list that the OK action accepts.
    void fillValid(NewListDialog* dlg, const QString& listPath);

    // Holds the main window and the files of the list that is open when a test begins.
    std::unique_ptr<ListFixture> list_;
    std::unique_ptr<QTemporaryDir> target_;
};

void TestNeu::init()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    target_ = std::make_unique<QTemporaryDir>();
}

void TestNeu::cleanup()
{
    // The fixture goes first, because its main window may by then have a list from the target
    // folder open.
    list_.reset();
    target_.reset();
}

NewListDialog* TestNeu::openDialog()
{
    // The dialog is not deleted here: it deletes itself after closing. The tests therefore hold it
    // in a QPointer, which turns null at that point.
    auto* dlg = list_->newListDialog();
    dlg->show();
    return dlg;
}

QString TestNeu::newFolder()
{
    // Within one test each call returns the same path, so a test may call this again to look at
    // the folder it wrote to.
    return target_->path();
}

void TestNeu::fillValid(NewListDialog* dlg, const QString& listPath)
{
    // Groups, columns and widths keep what the dialog took from the open list, so their numbers
    // match and the width check passes.
    typeLine(dlg->fileNameEdit, listPath);
    typeLine(dlg->titleEdit, QStringLiteral("Lizenzen"));
}

void TestNeu::startsFromTheOpenList()
{
    // A width dragged by the user is what the new list starts with, not the file's.
    list_->main()->view()->grid()->horizontalHeader()->resizeSection(2, 177);
    // The dialog is opened after the resize, since it reads the widths from the grid when it is
    // made. Section 2 is Programm, the second line in the width box, because the id column in
    // section 0 is not offered.
    QPointer<NewListDialog> dlg = openDialog();

    QCOMPARE(dlg->windowTitle(), QStringLiteral("Neue Liste erstellen"));
    QCOMPARE(dlg->groupsEdit->toPlainText().split('\n'), QStringList({"A", "B"}));
    QCOMPARE(NewListDialog::EditLines(dlg->columnsEdit),
             QStringList({"Hersteller", "Programm", QString::fromUtf8("Schlüssel"), "Bemerkung"}));
    QCOMPARE(NewListDialog::EditLines(dlg->widthsEdit), QStringList({"100", "177", "140", "90"}));
    QVERIFY(dlg->fileNameEdit->text().isEmpty());
    QVERIFY(dlg->titleEdit->text().isEmpty());
    QVERIFY(dlg->outputWindowRadio->isChecked());
    QVERIFY(!dlg->editRadio->isChecked());
    QVERIFY(dlg->okButton->isDefault());
    QCOMPARE(dlg->size(), QSize(458, 387));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dlg->minimumSize(), dlg->maximumSize());
    // In the middle of the screen as a whole, frame included.
    const QPoint screenCentre = dlg->screen()->availableGeometry().center();
    // Two pixels are allowed for rounding when sizes are halved.
    QVERIFY((dlg->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    dlg->close();
    // Deletion is deferred to the event loop, so it has to be carried out before the pointer can
    // be checked.
    FlushDeletes();
    QVERIFY(dlg.isNull());
}

void TestNeu::emptyFileNameShowsMessageThenChooser_data()
{
    // A name made of blanks has to be treated like no name at all.
    QTest::addColumn<QString>("fileName");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
}

void TestNeu::emptyFileNameShowsMessageThenChooser()
{
    QFETCH(QString, fileName);
    QPointer<NewListDialog> dlg = openDialog();
    typeLine(dlg->fileNameEdit, fileName);
    typeLine(dlg->titleEdit, QStringLiteral("Lizenzen"));
    const QString folder = newFolder();

    QString text, caption;
    QStringList filters;
    QStringList shown;
    QString suffix;
    bool saveMode = false, promptsItself = true;
    // The handlers are nested in the order in which the windows appear: the one for the chooser is
    // set up while the message box is still open, because pressing OK there brings up the chooser.
    WhenModal([&](QWidget* box) {
        text = MessageBoxText(box);
        caption = MessageBoxCaption(box);
        WhenFileDialog([&](QFileDialog* chooser) {
            filters = chooser->nameFilters();
            shown = ShownFileTypes(chooser);
            suffix = chooser->defaultSuffix();
            saveMode = chooser->acceptMode() == QFileDialog::AcceptSave;
            // The chooser must not ask about overwriting, as the OK action of the dialog asks that
            // itself and the user would be asked twice.
            promptsItself = !chooser->testOption(QFileDialog::DontConfirmOverwrite);
            chooser->setDirectory(folder);
            // The name is given without an extension, so the default suffix has to turn "neu" into
            // "neu.ini".
            chooser->selectFile(QStringLiteral("neu"));
            // QFileDialog declares accept() protected, while it is public in QDialog. The call is
            // virtual, so the chooser's own version still runs.
            static_cast<QDialog*>(chooser)->accept();   // as the chooser's own button does
        });
        PressMessageBoxButton(box, QStringLiteral("OK"));
    });
    // The click returns only after both windows have closed, so the captured values are complete
    // from here on.
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);

    QCOMPARE(text, QStringLiteral("Kein dateiname eingegeben"));
    QCOMPARE(caption, QStringLiteral("Serien-Nummern"));
    QVERIFY(saveMode);
    QVERIFY(!promptsItself);
    QCOMPARE(filters, QStringList({"Ini-Dateien (*.ini)", "alle Dateien (*)"}));
    QCOMPARE(shown, QStringList({"Ini-Dateien", "alle Dateien"}));
    QCOMPARE(suffix, QStringLiteral("ini"));
    // The chosen name (with the default extension) is taken, but nothing is
    // written until OK is pressed again.
    QVERIFY(!dlg.isNull() && dlg->isVisible());
    QCOMPARE(QDir::cleanPath(dlg->fileNameEdit->text()), QDir(folder).filePath("neu.ini"));
    QVERIFY(filesIn(folder).isEmpty());
    // The main window still has the old list open.
    QCOMPARE(list_->main()->list().State().ListFileName, list_->listPath().toStdString());

    // Cancelling the chooser keeps what was there.
    typeLine(dlg->fileNameEdit, QStringLiteral(" "));
    // This time the chooser is closed without a choice, and the single blank typed before must
    // still be in the box.
    WhenModal([&](QWidget* box) {
        WhenModal([](QWidget* w) { w->close(); });
        PressMessageBoxButton(box, QStringLiteral("OK"));
    });
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    QCOMPARE(dlg->fileNameEdit->text(), QStringLiteral(" "));
    QVERIFY(dlg->isVisible());
    dlg->close();
}

void TestNeu::emptyTitleKeepsDialogOpen()
{
    QPointer<NewListDialog> dlg = openDialog();
    const QString folder = newFolder();
    typeLine(dlg->fileNameEdit, QDir(folder).filePath("neu.ini"));
    // Blanks and a tab do not count as a title.
    typeLine(dlg->titleEdit, QStringLiteral(" \t "));
    // The focus is put on OK first, so that finding it in the title box later shows that the
    // dialog moved it there.
    dlg->okButton->setFocus();

    BoxRecorder boxes;
    // Answers have to be given before the click, which does not return while a box is open.
    boxes.answer({QStringLiteral("OK")});
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);

    QCOMPARE(boxes.texts, QStringList({"Kein Titel eingegeben"}));
    QVERIFY(!dlg.isNull() && dlg->isVisible());
    QCOMPARE(dlg->focusWidget(), dlg->titleEdit);
    QVERIFY(filesIn(folder).isEmpty());
    dlg->close();
}

void TestNeu::answeringNoToAReplaceQuestionWritesNothing_data()
{
    QTest::addColumn<bool>("listExists");
    QTest::addColumn<bool>("keysExist");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("questions");
    // The list file is asked about first and the key file second, each only if it exists. A Nein
    // to either question stops everything, even after a Ja to the first.
    QTest::newRow("list file, Nein") << true << false << QStringList{"&Nein"} << 1;
    QTest::newRow("key file, Nein") << false << true << QStringList{"&Nein"} << 1;
    QTest::newRow("both, Ja then Nein") << true << true << QStringList{"&Ja", "&Nein"} << 2;
    // Closing the box counts as Nein.
    QTest::newRow("list file, box closed") << true << false << QStringList{"close"} << 1;
}

void TestNeu::answeringNoToAReplaceQuestionWritesNothing()
{
    QFETCH(bool, listExists);
    QFETCH(bool, keysExist);
    QFETCH(QStringList, answers);
    QFETCH(int, questions);

    const QString folder = newFolder();
    const QString listPath = QDir(folder).filePath("neu.ini");
    const QString keyPath = QDir(folder).filePath("keylist.txt");
    const QByteArray oldList("[Start1]\r\nProgramm=x\r\n");
    const QByteArray oldKeys("id;Gruppe;a\r\n1;1;alt;\r\n");
    if (listExists)
        WriteBytes(listPath, oldList);
    if (keysExist)
        WriteBytes(keyPath, oldKeys);

    QPointer<NewListDialog> dlg = openDialog();
    fillValid(dlg, listPath);
    BoxRecorder boxes;
    boxes.answer(answers);
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);

    QCOMPARE(boxes.texts.size(), questions);
    // The expected texts are built in the order in which the questions are asked.
    QStringList expected;
    if (listExists)
        expected << listPath + QString::fromUtf8(" existiert. Überschreiben?");
    if (keysExist)
        expected << keyPath + QString::fromUtf8(" existiert. Überschreiben?");
    QCOMPARE(boxes.texts, expected);
    QCOMPARE(boxes.captions.first(), QString::fromUtf8("Bestätigung"));
    QVERIFY(!dlg.isNull() && dlg->isVisible());
    QCOMPARE(dlg->titleEdit->text(), QStringLiteral("Lizenzen"));
    QCOMPARE(ReadBytes(listPath), listExists ? oldList : QByteArray());
    QCOMPARE(ReadBytes(keyPath), keysExist ? oldKeys : QByteArray());
    // The number of files shows that no new file was made, which comparing the contents alone
    // could not tell from an empty file.
    QCOMPARE(filesIn(folder).size(), int(listExists) + int(keysExist));
    QCOMPARE(list_->main()->list().State().ListFileName, list_->listPath().toStdString());
    dlg->close();
}

void TestNeu::createsTheListFileAndOpensIt()
{
    const QString folder = newFolder();
    const QString listPath = QDir(folder).filePath("lizenzen.ini");
    QPointer<NewListDialog> dlg = openDialog();
    fillValid(dlg, listPath);
    typeLines(dlg->groupsEdit, {QString::fromUtf8("Büro"), "Spiele"});
    typeLines(dlg->columnsEdit, {"Hersteller", "Programm", QString::fromUtf8("Schlüssel")});
    typeLines(dlg->widthsEdit, {"150", "150", "200", ""});   // a closing line break adds no width

    BoxRecorder boxes;
    // Nothing exists in the new folder yet, so no question is due.
    boxes.answer({QStringLiteral("OK")});   // would catch an unexpected box
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(dlg.isNull());
    // Width 1 belongs to the id column, so the typed widths start at number 2: 150, 150 and 200
    // become entries 2, 3 and 4. Doppelklick=1 comes from the output window choice, which is
    // checked at the start.
    QCOMPARE(ReadBytes(listPath), QByteArray("[Gruppen]\r\n"
                                             "1=B\xFCro\r\n"
                                             "2=Spiele\r\n"
                                             "[Spalten]\r\n"
                                             "Key=4\r\n"
                                             "1=1\r\n"
                                             "2=150\r\n"
                                             "3=150\r\n"
                                             "4=200\r\n"
                                             "[Optionen]\r\n"
                                             "Doppelklick=1\r\n"
                                             "Titel=Lizenzen\r\n"
                                             "[Datei]\r\n"
                                             "1=\r\n"));
    // The new key file holds just its header: id and Gruppe, then the column names.
    QCOMPARE(ReadBytes(QDir(folder).filePath("keylist.txt")),
             QByteArray("id;Gruppe;Hersteller;Programm;Schl\xFCssel\r\n"));

    // The main window must have switched to the new list, with its title, group tabs and columns.
    MainWindow* main = list_->main();
    QCOMPARE(main->list().State().ListFileName, listPath.toStdString());
    QCOMPARE(main->windowTitle(), QStringLiteral("Serien-Nummern (Lizenzen)"));
    QCOMPARE(main->view()->groupTabCaptions(), QStringList({QString::fromUtf8("Büro"), "Spiele"}));
    // Three typed columns and the id column make four, so index 3 is the last one with width 200.
    QCOMPARE(main->view()->columnCount(), 4);
    QCOMPARE(main->view()->columnWidth(3), 200);
}

void TestNeu::sixColumnsKeepAllWidthsButFourHeaderNames()
{
    const QString folder = newFolder();
    const QString listPath = QDir(folder).filePath("sechs.ini");
    QPointer<NewListDialog> dlg = openDialog();
    fillValid(dlg, listPath);
    // An empty line between two groups keeps its number, so Drei stays group 3 and does not move
    // up to 2.
    typeLines(dlg->groupsEdit, {"Eins", "", "Drei"});
    typeLines(dlg->columnsEdit, {"S1", "S2", "S3", "S4", "S5", "S6"});
    typeLines(dlg->widthsEdit, {"11", " 12", "13", "14", "15", "16"});   // a leading blank is allowed
    QTest::mouseClick(dlg->editRadio, Qt::LeftButton);
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    QVERIFY(dlg.isNull());
    // The header takes the first four names only, so S5 and S6 are missing here.
    QCOMPARE(ReadBytes(QDir(folder).filePath("keylist.txt")), QByteArray("id;Gruppe;S1;S2;S3;S4\r\n"));
    const QByteArray ini = ReadBytes(listPath);
    QVERIFY2(ini.contains("[Gruppen]\r\n1=Eins\r\n2=\r\n3=Drei\r\n"), ini.constData());
    // All six widths are written after the id column's own, which gives seven entries. The blank
    // before 12 is not carried into the file.
    QVERIFY2(ini.contains("1=1\r\n2=11\r\n3=12\r\n4=13\r\n5=14\r\n6=15\r\n7=16\r\n"), ini.constData());
    QVERIFY2(ini.contains("Doppelklick=2\r\n"), ini.constData());
    QCOMPARE(list_->main()->list().Settings().DoubleClick, DoubleClickAction::Edit);
    QCOMPARE(list_->main()->view()->groupTabCaptions(), QStringList({"Eins", "", "Drei"}));
}

void TestNeu::emptyColumnBoxGivesOnlyTheIdColumn()
{
    const QString folder = newFolder();
    const QString listPath = QDir(folder).filePath("leer.ini");
    QPointer<NewListDialog> dlg = openDialog();
    fillValid(dlg, listPath);
    // An empty list clears the box, which must not count as one group with an empty name.
    typeLines(dlg->groupsEdit, {});
    typeLines(dlg->columnsEdit, {});
    typeLines(dlg->widthsEdit, {});
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    QVERIFY(dlg.isNull());
    QCOMPARE(ReadBytes(QDir(folder).filePath("keylist.txt")), QByteArray("id;Gruppe\r\n"));
    const QByteArray ini = ReadBytes(listPath);
    // Without groups the whole section is left out, not written as an empty one.
    QVERIFY2(!ini.contains("[Gruppen]"), ini.constData());
    // What remains is the id column with its width of 1.
    QVERIFY2(ini.contains("[Spalten]\r\nKey=4\r\n1=1\r\n[Optionen]"), ini.constData());
    QCOMPARE(list_->main()->list().State().ListFileName, listPath.toStdString());
    QCOMPARE(list_->main()->view()->columnCount(), 1);
    QCOMPARE(list_->main()->view()->columnWidth(0), 1);
    QVERIFY(list_->main()->view()->groupTabCaptions().isEmpty());
}

void TestNeu::badWidthWritesNothingAndKeepsInput_data()
{
    QTest::addColumn<QStringList>("widths");
    QTest::addColumn<bool>("listExists");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters") << QStringList{"150", "breit", "200"} << false
                             << QString::fromUtf8("'breit' ist kein gültiger Integerwert.");
    // A blank after the number is refused, although one in front of it is accepted.
    QTest::newRow("blank after the number") << QStringList{"150 ", "150", "200"} << false
                                            << QString::fromUtf8("'150 ' ist kein gültiger Integerwert.");
    // Three columns but two widths: the third width is read as empty and reported like an empty
    // line.
    QTest::newRow("missing line") << QStringList{"150", "150"} << false
                                  << QString::fromUtf8("'' ist kein gültiger Integerwert.");
    QTest::newRow("empty line") << QStringList{"150", "", "200"} << false
                                << QString::fromUtf8("'' ist kein gültiger Integerwert.");
    // The list file exists here, yet the message about the width is the only box expected. The
    // widths are checked before anything is asked.
    QTest::newRow("before the replace question") << QStringList{"1x", "150", "200"} << true
                                                 << QString::fromUtf8("'1x' ist kein gültiger Integerwert.");
}

void TestNeu::badWidthWritesNothingAndKeepsInput()
{
    QFETCH(QStringList, widths);
    QFETCH(bool, listExists);
    QFETCH(QString, message);

    const QString folder = newFolder();
    const QString listPath = QDir(folder).filePath("neu.ini");
    const QByteArray oldList("[Optionen]\r\nTitel=Alt\r\n");
    if (listExists)
        WriteBytes(listPath, oldList);
    QPointer<NewListDialog> dlg = openDialog();
    fillValid(dlg, listPath);
    typeLines(dlg->columnsEdit, {"Hersteller", "Programm", QString::fromUtf8("Schlüssel")});
    typeLines(dlg->widthsEdit, widths);
    // Taken after typing, to compare with what is in the box once the message has been closed.
    const QString widthText = dlg->widthsEdit->toPlainText();

    BoxRecorder boxes;
    // The second answer is there for a replace question that should not come. It would close that
    // box, and the count of boxes would then fail.
    boxes.answer({QStringLiteral("OK"), QStringLiteral("&Nein")});
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    // If the dialog had closed, this would delete it and the pointer below would be null.
    FlushDeletes();

    // value(0) gives an empty string when no box appeared, so the test fails with a comparison and
    // does not crash.
    QCOMPARE(boxes.texts.value(0), message);
    QCOMPARE(boxes.captions.value(0), QStringLiteral("Serien-Nummern"));
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(!dlg.isNull() && dlg->isVisible());
    QCOMPARE(dlg->widthsEdit->toPlainText(), widthText);
    QCOMPARE(dlg->fileNameEdit->text(), listPath);
    QCOMPARE(filesIn(folder), listExists ? QStringList{"neu.ini"} : QStringList{});
    QCOMPARE(ReadBytes(listPath), listExists ? oldList : QByteArray());
    QCOMPARE(list_->main()->list().State().ListFileName, list_->listPath().toStdString());
    dlg->close();
}

void TestNeu::bareFileNameGoesBesideTheOpenList()
{
    QPointer<NewListDialog> dlg = openDialog();
    typeLine(dlg->fileNameEdit, QStringLiteral("zweite.ini"));
    typeLine(dlg->titleEdit, QStringLiteral("Zweite"));
    // The open list's default key file is in that folder: its replacement is asked for.
    BoxRecorder boxes;
    boxes.answer({QStringLiteral("&Ja")});
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    QCOMPARE(boxes.texts, QStringList({list_->keyPath() + QString::fromUtf8(" existiert. Überschreiben?")}));
    QVERIFY(dlg.isNull());
    // A name without a folder is placed in the folder of the open list.
    const QString listPath = list_->path("zweite.ini");
    QVERIFY(ReadBytes(listPath).contains("Titel=Zweite\r\n"));
    // The old records are gone. The header has all four columns of the open list, because the
    // column box was left as it came.
    QCOMPARE(ReadBytes(list_->keyPath()),
             QByteArray("id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n"));
    QCOMPARE(list_->main()->list().State().ListFileName, listPath.toStdString());
    // Both lists use the same key file path, which is why creating the second one touches the keys
    // of the first.
    QCOMPARE(list_->main()->list().State().KeyFileName, list_->keyPath().toStdString());
}

// The way a user met it: "Neu", a bare name and a title, Enter, and Enter
// again on the question. Enter alone must not replace the open list's keys.
void TestNeu::enterEnterKeepsTheOpenListsKeys()
{
    QStringList questions;
    QString defaultButton;
    bool stillOpen = false;
    // newList() blocks until the dialog is closed, so everything done to the dialog happens in
    // this handler, set up beforehand.
    WhenModalOf<NewListDialog>([&](NewListDialog* dlg) {
        typeLine(dlg->fileNameEdit, QStringLiteral("zweite"));
        typeLine(dlg->titleEdit, QStringLiteral("Zweite"));
        // The handler for the question must be in place before Return is pressed in the title box,
        // since that key press does not return until the question is answered.
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            questions << MessageBoxText(box);
            if (box->defaultButton())
                defaultButton = box->defaultButton()->text();
            // Return goes to the box without choosing a button, so it presses the default one.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(dlg->titleEdit, Qt::Key_Return);
        // Noted here because the dialog no longer exists once newList() has returned.
        stillOpen = dlg->isVisible();
        // Closes the dialog so that newList() can return.
        dlg->reject();
    });
    list_->main()->newList();
    FlushDeletes();

    QCOMPARE(questions, QStringList({list_->keyPath() + QString::fromUtf8(" existiert. Überschreiben?")}));
    QCOMPARE(defaultButton, QStringLiteral("&Nein"));
    QVERIFY(stillOpen);
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10);
    // Both spellings are checked, with and without the added extension, so a list file under
    // either name would be noticed.
    QVERIFY(!QFileInfo::exists(list_->path("zweite.ini")));
    QVERIFY(!QFileInfo::exists(list_->path("zweite")));
    QCOMPARE(list_->main()->list().State().ListFileName, list_->listPath().toStdString());
}

// Replacing the key file on purpose leaves its records in the backup, and
// "Rückgängig" puts them back; the new list file is ".ini" and the user's alone.
void TestNeu::replacedKeyFileIsKeptAndUndoPutsItBack()
{
    // 0640 differs from the 0600 expected of the new list file, so the two checks below cannot be
    // mistaken for one another.
    QCOMPARE(::chmod(QFile::encodeName(list_->keyPath()).constData(), 0640), 0);
    QPointer<NewListDialog> dlg = openDialog();
    typeLine(dlg->fileNameEdit, QStringLiteral("zweite"));
    typeLine(dlg->titleEdit, QStringLiteral("Zweite"));
    BoxRecorder boxes;
    boxes.answer({QStringLiteral("&Ja")});
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    QCOMPARE(boxes.texts, QStringList({list_->keyPath() + QString::fromUtf8(" existiert. Überschreiben?")}));
    const QString listPath = list_->path("zweite.ini");
    QCOMPARE(list_->main()->list().State().ListFileName, listPath.toStdString());
    // A list file made here can be read and written by its owner and by nobody else.
    QCOMPARE(modeOf(listPath), 0600u);
    // The backup holds the replaced records byte for byte.
    QCOMPARE(ReadBytes(list_->path("keylist.old")), kKeysTo10);
    QVERIFY(ReadBytes(list_->keyPath()).startsWith("id;Gruppe;"));
    // The replaced key file keeps the mode its owner gave it.
    QCOMPARE(modeOf(list_->keyPath()), 0640u);

    QAction* undo = list_->main()->undoAction();
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10);
    // There was one step to undo, so the command is disabled again afterwards.
    QVERIFY(!undo->isEnabled());
}

// A list file that cannot be written stops the OK action after the key file
// was replaced: the key file gets its records back.
void TestNeu::failedListFileWritePutsTheKeyFileBack()
{
    // A folder with the name of the list file makes writing that file fail, while the key file
    // beside it can still be replaced.
    QVERIFY(QDir(list_->path(QString())).mkdir(QStringLiteral("zweite.ini")));
    QPointer<NewListDialog> dlg = openDialog();
    typeLine(dlg->fileNameEdit, QStringLiteral("zweite.ini"));
    typeLine(dlg->titleEdit, QStringLiteral("Zweite"));
    BoxRecorder boxes;
    // Ja answers the question about the key file, OK closes the error message. The folder in the
    // way brings no question of its own.
    boxes.answer({QStringLiteral("&Ja"), QStringLiteral("OK")});
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    QCOMPARE(boxes.texts.size(), 2);
    // The keys must be the old ones again, and the main window stays with the list it had.
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10);
    QCOMPARE(list_->main()->list().State().ListFileName, list_->listPath().toStdString());
}

void TestNeu::missingFolderShowsTheFileErrorAndKeepsTheOpenList()
{
    // The folder "fehlt" is not created by the test, and the OK action must not create it either.
    const QString listPath = QDir(newFolder()).filePath("fehlt/neu.ini");
    QPointer<NewListDialog> dlg = openDialog();
    fillValid(dlg, listPath);
    BoxRecorder boxes;
    boxes.answer({QStringLiteral("OK")});
    QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    FlushDeletes();

    // The message names keylist.txt and not neu.ini, because the key file is written first.
    QCOMPARE(boxes.texts, QStringList({QStringLiteral("Datei nicht gefunden: Die Datei oder ihr Ordner existiert nicht (%1)")
                                           .arg(QDir(newFolder()).filePath("fehlt/keylist.txt"))}));
    QCOMPARE(boxes.captions, QStringList({"Serien-Nummern"}));
    // Like every OK button, this one closes its dialog also after an error.
    QVERIFY(dlg.isNull());
    QVERIFY(!QFileInfo::exists(QDir(newFolder()).filePath("fehlt")));
    QCOMPARE(list_->main()->list().State().ListFileName, list_->listPath().toStdString());
    QCOMPARE(list_->main()->windowTitle(), QStringLiteral("Serien-Nummern (Alt)"));
}

void TestNeu::boxesRefuseTextTheCodePageCannotHold()
{
    QPointer<NewListDialog> dlg = openDialog();
    // The euro sign is part of code page 1252 and stays; U+0100 and U+4E2D are not and drop out,
    // while the characters around them remain.
    typeLines(dlg->groupsEdit, {QString::fromUtf8("B€ro\u0100x"), QString::fromUtf8("Ä\u4E2D")});
    QCOMPARE(dlg->groupsEdit->toPlainText(), QString::fromUtf8("B€rox\nÄ"));
    // Pasted text goes through the same filter as typed text.
    dlg->columnsEdit->insertPlainText(QString::fromUtf8("\u0141odz "));
    // The insertion goes in at the start of the box. The first letter is dropped and "odz " ends
    // up in front of Hersteller.
    QCOMPARE(NewListDialog::EditLines(dlg->columnsEdit).first(), QStringLiteral("odz Hersteller"));
    // Text from the clipboard of another program arrives with CR LF line ends.
    QApplication::clipboard()->setText(QString::fromUtf8("Büro\r\nSpiele\r\n"));
    dlg->widthsEdit->setFocus();
    dlg->widthsEdit->selectAll();
    QTest::keyClick(dlg->widthsEdit, Qt::Key_V, Qt::ControlModifier);
    // The two lines arrive without a stray CR, and the closing line break adds no third entry. The
    // width box takes letters too, as numbers are checked only on OK.
    QCOMPARE(NewListDialog::EditLines(dlg->widthsEdit), QStringList({QString::fromUtf8("Büro"), "Spiele"}));
    typeLine(dlg->titleEdit, QString::fromUtf8("T\u0100itel"));
    QCOMPARE(dlg->titleEdit->text(), QStringLiteral("Titel"));
    dlg->close();
}

void TestNeu::tabMovesThroughTheControlsInOrder()
{
    QPointer<NewListDialog> dlg = openDialog();
    dlg->activateWindow();
    // Tab moves the focus only in an active window, so the test waits until the dialog is one.
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    dlg->fileNameEdit->setFocus();
    // Down the left column (the checked choice of the pair only), the middle
    // one, the buttons on the right, then round again.
    const QList<QWidget*> expected = {dlg->titleEdit,   dlg->groupsEdit, dlg->outputWindowRadio,
                                      dlg->columnsEdit, dlg->widthsEdit, dlg->okButton,
                                      dlg->cancelButton, dlg->fileNameEdit};
    // Starting from the file name, eight steps visit the other seven controls and come back to it,
    // which is why it stands last in the list.
    QCOMPARE(TabThrough(static_cast<int>(expected.size())), expected);
    dlg->close();
}

void TestNeu::neuCommandRunsTheDialogModally_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("confirm");
    // The second column tells whether the list file should exist afterwards: Enter confirms, both
    // other ways cancel.
    QTest::newRow("OK") << QStringLiteral("enter") << true;
    QTest::newRow("Escape") << QStringLiteral("escape") << false;
    QTest::newRow("Enter on Abbruch") << QStringLiteral("enter on Abbruch") << false;
}

void TestNeu::neuCommandRunsTheDialogModally()
{
    QFETCH(QString, how);
    QFETCH(bool, confirm);
    const QString listPath = QDir(newFolder()).filePath("modal.ini");
    BoxRecorder boxes;
    // Shows that the handler ran at all; without it, a command that opens no dialog could pass the
    // rows that expect no file.
    bool dialogSeen = false;
    WhenModalOf<NewListDialog>([&](NewListDialog* dlg) {
        dialogSeen = true;
        fillValid(dlg, listPath);
        // No box is expected, but one that did appear would be closed by this answer and not hold
        // up the test.
        boxes.answer({QStringLiteral("close")});
        if (how == QLatin1String("enter on Abbruch")) {
            // Tab from "OK" reaches "Abbruch"; Enter presses the button that has the focus.
            dlg->okButton->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dlg->okButton, Qt::Key_Tab);
            QCOMPARE(dlg->focusWidget(), dlg->cancelButton);
            QTest::keyClick(dlg->cancelButton, Qt::Key_Return);
        } else {
            // Enter in a one-line edit presses the default button "OK".
            QTest::keyClick(dlg->titleEdit, how == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Escape);
        }
    });
    // Blocks like the real command until the handler has closed the dialog.
    list_->main()->newList();
    FlushDeletes();

    QVERIFY(dialogSeen);
    QVERIFY(boxes.texts.isEmpty());
    // The main window must not keep a closed dialog among its children.
    QVERIFY(list_->main()->findChildren<NewListDialog*>().isEmpty());
    QCOMPARE(QFileInfo::exists(listPath), confirm);
    // Cancelling leaves the folder empty, and confirming puts files there.
    QCOMPARE(filesIn(newFolder()).isEmpty(), !confirm);
    QCOMPARE(list_->main()->list().State().ListFileName,
             (confirm ? listPath : list_->listPath()).toStdString());
}

QTEST_MAIN(TestNeu)
#include "tst_newlistdialog.moc"
