// Every window and dialog of keyhoards fits a 1280x720 screen at the font DPI
// desktops set for large text: its frame lies on the screen and its buttons
// (OK, Abbruch and the others) inside its frame, where a click reaches them.
// ctest runs it on an offscreen screen of 1280x720 at QT_FONT_DPI 144,
// scaling off; KEYHOARDS_SHOTS=<folder> also saves each window there.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "appkit/ProgramFolder.h"
#include "tests/support/GuiTestSupport.h"
#include "windowkit/FileChooser.h"
#include "windowkit/Messages.h"
#include "windows/imports/CsvImportDialog.h"
#include "windows/entry/EntryDialog.h"
#include "windows/export/ExportDialog.h"
#include "windows/imports/ImportDialog.h"
#include "windows/lists/ListSettingsDialog.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/sync/MergeDialog.h"
#include "windows/lists/NewListDialog.h"
#include "windows/output/OutputWindow.h"
#include "windows/entry/StartDialog.h"

namespace {

// The size ctest gives the offscreen screen. initTestCase compares the real screen with it, while
// the fit checks themselves measure against ScreenArea().
const QSize kScreen(1280, 720);

// Opens a modal box over the owner; the folder is the test's own.
using OpenBox = std::function<void(QWidget* owner, const QString& folder)>;

// The \x escapes are single Latin-1 bytes (\xFC is ü), so the fixture files are not UTF-8. The
// header must end in \r\n, because Records appends the first record straight after it.
const QByteArray kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";

// Ten groups and a title of some length, as lists grown over years have them.
QByteArray ListFile()
{
    // The groups are numbered 1 to 10 without a gap, and build relies on these exact texts when it
    // derives the changed copy by replacing parts of them.
    QByteArray groups;
    for (int g = 1; g <= 10; ++g)
        groups += QByteArray::number(g) + "=Gruppe mit einem l\xE4ngeren Namen " + QByteArray::number(g) + "\r\n";
    // The last section names keylist.txt, the file init writes the records to, so the two names
    // must stay equal.
    return "[Gruppen]\r\n" + groups + "[Spalten]\r\nKey=4\r\n1=30\r\n2=120\r\n3=120\r\n4=170\r\n5=120\r\n"
           "[Optionen]\r\nDoppelklick=1\r\nTitel=Lizenzen der Buchhaltung und der Werkstatt\r\n[Datei]\r\n1=keylist.txt\r\n";
}

// Each record carries its id in the manufacturer and program names, so with "Programm" record 12
// reads "Hersteller 12" and "Programm 12". All of them belong to group 1. Another `program` gives
// records with the same ids and keys but different names, which is how build makes a conflicting
// copy.
QByteArray Records(int count, const QByteArray& program)
{
    QByteArray bytes = kHeader;
    // The last character of the key is id % 10, which keeps each key at the same length: record 7
    // and record 17 both end in QJ6H7. Keys therefore repeat after ten records, and only the id
    // tells the records apart.
    for (int id = 1; id <= count; ++id)
        bytes += QByteArray::number(id) + ";1;Hersteller " + QByteArray::number(id) + ";" + program + " " +
                 QByteArray::number(id) + ";TXM24-8K3LQ-PW7ZD-4R9TB-QJ6H" + QByteArray::number(id % 10) +
                 ";Bemerkung zu diesem Eintrag;\r\n";
    return bytes;
}

// A CSV file as a spreadsheet exports it: many columns with long captions.
QByteArray CsvFile()
{
    QByteArray bytes = "Gruppe;Hersteller;Programm;Produktschl\xFCssel;Lizenzart;Kaufdatum;Rechnungsnummer;"
                       "Ansprechpartner;Bemerkung\r\n";
    // Adding the row to 10000 keeps the last key block at five digits, from 10001 to 10040. Each
    // row has nine fields to match the nine captions above.
    for (int row = 1; row <= 40; ++row)
        bytes += "B\xFCro;Hersteller " + QByteArray::number(row) + ";Programm mit langem Namen " +
                 QByteArray::number(row) + ";ABCDE-FGHIJ-KLMNO-PQRST-" + QByteArray::number(10000 + row) +
                 ";Volumenlizenz;01.02.2024;RE-2024-" + QByteArray::number(row) + ";Frau Mustermann;frei\r\n";
    return bytes;
}

// What a window is allowed to cover: the screen the test gives it.
QRect ScreenArea()
{
    // The available geometry leaves out space the desktop reserves, such as a task bar, so a
    // window may not count on that space.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// What of `window` does not fit the screen, in words; empty when it fits.
QStringList Misfits(QWidget* window)
{
    // Collects each misfit instead of stopping at the first, so one run names all buttons that are
    // out of reach. The window must already be shown and settled, because the frame and the button
    // places are read as they are now.
    QStringList misfits;
    const QRect screen = ScreenArea();
    const QRect frame = window->frameGeometry();
    // contains() lets edges touch: on a screen 1280 wide a frame of width 1280 fits at x 0, but at
    // x 1 its last column is 1280, past the last screen column 1279.
    if (!screen.contains(frame))
        misfits << QStringLiteral("the frame %1x%2 at %3,%4 leaves the screen %5x%6")
                       .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())
                       .arg(screen.width()).arg(screen.height());
    // size() leaves out the title bar and borders, so this is the client area in screen
    // coordinates, the same coordinates the buttons are mapped to below.
    const QRect client(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Hidden buttons, such as those on a tab page that is not in front, have no place a user
        // could click, so they are not measured.
        if (!button->isVisible())
            continue;
        // A button inside a scrolled area is reached by scrolling.
        bool scrolled = false;
        // Climbs from the button to the window and looks for a scroll area on the way. The window
        // itself is not asked, so the climb ends there.
        for (QWidget* up = button->parentWidget(); up && up != window; up = up->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(up);
        if (scrolled)
            continue;
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        // Both tests are needed: a button can lie inside a window that itself reaches past the
        // screen, or on the screen but cut off by its window.
        if (!client.contains(place) || !screen.contains(place))
            misfits << QStringLiteral("\"%1\" at %2,%3 (%4x%5) is off the window or the screen")
                           .arg(button->text()).arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
    }
    return misfits;
}

// Saves what `window` shows as <name>.png in KEYHOARDS_SHOTS, when set.
void Shoot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("KEYHOARDS_SHOTS");
    if (folder.isEmpty())
        return;
    // Spaces become hyphens: "merge of a key file copy" is saved as merge-of-a-key-file-copy.png.
    // grab() paints the widget without its window frame.
    QString file = name;
    file.replace(QLatin1Char(' '), QLatin1Char('-'));
    window->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
}

} // namespace

class DialogsFitTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void modalFitsTheScreen_data();
    void modalFitsTheScreen();

private:
    // The window or dialog `name` over the main window, shown.
    QWidget* build(const QString& name);

    // Each row gets a folder of its own. It outlives cleanup and is removed when the next init
    // replaces it or the test object goes.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<MainWindow> main_;
    // Holds the dialogs build creates. The main window and the output window are never put here,
    // so cleanup deals with them separately.
    std::unique_ptr<QWidget> dialog_;
};

void DialogsFitTest::initTestCase()
{
    // A failure in initTestCase keeps the test functions from running, so wrong surroundings show
    // up as one clear error. An unset QT_FONT_DPI reads as 0 and fails the check below.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), kScreen);
    QVERIFY2(qEnvironmentVariableIntValue("QT_FONT_DPI") >= 96, "run with QT_FONT_DPI set (ctest sets 144)");
}

// Runs before each data row, so a window that writes to its files cannot affect the next row. The
// folder and files must be in place before build opens the main window on keyhoard.ini.
void DialogsFitTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    SetProgramFolder(dir_->path());
    WriteBytes(dir_->filePath(QStringLiteral("keyhoard.ini")), ListFile());
    WriteBytes(dir_->filePath(QStringLiteral("keylist.txt")), Records(40, "Programm"));
    WriteBytes(dir_->filePath(QStringLiteral("Hersteller.txt")), "Hersteller 1\r\nHersteller 2\r\n");
    WriteBytes(dir_->filePath(QStringLiteral("Programm.txt")), "Programm 1\r\nProgramm 2\r\n");
    WriteBytes(dir_->filePath(QStringLiteral("export.csv")), CsvFile());
}

void DialogsFitTest::cleanup()
{
    StopWaitingForModal();
    // The dialog goes before the main window it was created over: a parent deletes its children,
    // and dialog_ would then free the same object again.
    dialog_.reset();
    // The output window is not owned by the test object, so it is deleted by hand while the main
    // window still exists.
    if (TheOutputWindow)
        delete TheOutputWindow.data();
    main_.reset();
    SetProgramFolder(QString());
}

// Returns nullptr when the main window does not appear, when `name` matches no branch, or when no
// fitting conflict copy is found; the callers turn that into a failure. The result stays owned by
// the test or the program, so callers must not delete it.
QWidget* DialogsFitTest::build(const QString& name)
{
    // Both merge rows write both copies, before the main window opens the folder; the branch
    // further down picks the one the row asks for.
    if (name.startsWith(QLatin1String("merge"))) {
        // A key file copy with records of its own and others changed, and a
        // list file copy with other groups, widths and title.
        QByteArray copy = Records(40, "Programm dort");
        copy += "41;1;Nur dort;Programm;KEY-41;;\r\n";
        WriteBytes(dir_->filePath(QStringLiteral("keylist.sync-conflict-20261217-144030-IEEEPWP.txt")), copy);
        QByteArray listCopy = ListFile();
        // replace() changes each occurrence, so group 1 ends in "Namen eins" and group 10 in
        // "Namen eins0". The second pattern includes the line end, which puts groups 11 and 12 on
        // lines of their own within [Gruppen].
        listCopy.replace("Namen 1", "Namen eins").replace("Namen 2\r\n", "Namen 2\r\n11=Gruppe elf\r\n12=Gruppe zw\xF6lf\r\n");
        listCopy.replace("4=170", "4=230").replace("Titel=Lizenzen", "Titel=Alte Lizenzen").replace("Doppelklick=1", "Doppelklick=2");
        WriteBytes(dir_->filePath(QStringLiteral("keyhoard.sync-conflict-20261217-144031-IEEEPWP.ini")), listCopy);
    }
    main_ = std::make_unique<MainWindow>(QStringList{dir_->filePath(QStringLiteral("keyhoard.ini"))});
    main_->show();
    if (!QTest::qWaitForWindowExposed(main_.get()))
        return nullptr;
    KeyList& list = main_->list();
    if (name == QLatin1String("main window"))
        return main_.get();
    if (name == QLatin1String("output window")) {
        // Selecting a row straight after showing works because kRowsInPlace, at the end of the
        // file, has the rows read within the constructor.
        main_->view()->selectRow(1);
        main_->showOutputWindow();
        return TheOutputWindow.data();
    }
    if (name == QLatin1String("entry"))
        dialog_ = std::make_unique<EntryDialog>(main_.get(), list, dir_->path());
    else if (name == QLatin1String("start"))
        dialog_ = std::make_unique<StartDialog>(main_.get(), list, QStringLiteral("TXM24-8K3LQ-PW7ZD-4R9TB-QJ6HV"), 1);
    else if (name == QLatin1String("new list"))
        dialog_ = std::make_unique<NewListDialog>(main_.get(), list, main_->view()->columnWidths(), nullptr);
    else if (name == QLatin1String("import"))
        dialog_ = std::make_unique<ImportDialog>(main_.get(), list);
    else if (name == QLatin1String("list settings"))
        dialog_ = std::make_unique<ListSettingsDialog>(main_.get(), list);
    else if (name == QLatin1String("export"))
        dialog_ = std::make_unique<ExportDialog>(main_.get(), list, main_->view()->shownIds(), main_->view()->selectedIds());
    else if (name == QLatin1String("csv import")) {
        // openFile belongs to CsvImportDialog, so the dialog is kept under its own type until the
        // file is loaded and only then moved into the QWidget pointer.
        auto csv = std::make_unique<CsvImportDialog>(main_.get(), list);
        csv->openFile(dir_->filePath(QStringLiteral("export.csv")));
        dialog_ = std::move(csv);
    } else if (name.startsWith(QLatin1String("merge"))) {
        // "merge of a list file copy" gives true and "merge of a key file copy" false, so the row
        // names must keep both this ending and the "merge" beginning.
        const bool ofListFile = name.endsWith(QLatin1String("list file copy"));
        for (const ConflictCopy& copy : list.ConflictCopies())
            if (copy.OfListFile == ofListFile)
                dialog_ = std::make_unique<MergeDialog>(main_.get(), copy, list.PlanMerge(copy));
    }
    if (!dialog_)
        return nullptr;
    // Closing must not free what the test still holds.
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
    // show() returns at once, unlike exec(), so the test can go on to measure the dialog.
    dialog_->show();
    return dialog_.get();
}

void DialogsFitTest::windowFitsTheScreen_data()
{
    QTest::addColumn<QString>("name");
    // Each name is the row's tag, the key build compares and the picture's file name. A name added
    // here needs a branch in build, or the row fails as not built.
    for (const char* name : {"main window", "output window", "entry", "start", "new list", "import", "csv import",
                             "list settings", "export", "merge of a key file copy", "merge of a list file copy"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void DialogsFitTest::windowFitsTheScreen()
{
    QFETCH(QString, name);
    QWidget* window = build(name);
    QVERIFY2(window, "the window was not built");
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A window takes its final size once its frame is known and its texts are fitted.
    QTest::qWait(50);
    // The picture is taken before the check, so a window that does not fit is saved too.
    Shoot(window, name);
    const QStringList misfits = Misfits(window);
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
}

void DialogsFitTest::modalFitsTheScreen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<OpenBox>("open");
    QStringList names;
    // arg() fills both %1 with the same number, so the third line names manufacturer 3 and program
    // 3.
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("Hersteller mit einem recht langen Namen %1 – Programm mit einem langen Namen %1").arg(i);
    // The lambdas run in modalFitsTheScreen, after this function has returned, so they capture
    // `names` and `deepPath` by value.
    QTest::newRow("delete question of twelve records") << QStringLiteral("delete question")
        << OpenBox([names](QWidget* owner, const QString&) {
               ShowButtonBox(owner, QMessageBox::Question, AppTitle(), MainWindow::deleteQuestion(names),
                             {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 1);
           });
    // The path contains no space, so a box that wraps its text at spaces finds no break in it and
    // may grow wide.
    const QString deepPath = QStringLiteral("/home/anna/Nextcloud/Buchhaltung/Lizenzen/Software-Schlüssel/"
                                            "Werkstatt-und-Verwaltung-2026/Sicherungen-der-alten-Rechner/"
                                            "Rechner-im-Lager/keylist-aus-dem-alten-Programm.txt");
    QTest::newRow("error naming a deep path") << QStringLiteral("error box")
        << OpenBox([deepPath](QWidget* owner, const QString&) {
               ShowErrorBox(owner, QStringLiteral("In %1 kann nicht geschrieben werden: Keine Berechtigung").arg(deepPath));
           });
    QTest::newRow("about box") << QStringLiteral("about box") << OpenBox([](QWidget* owner, const QString&) {
        ShowInformation(owner, QStringLiteral("Version: 1.4.0.27\n(Serien-Nummern – Listen von Software-Schlüsseln)\n"
                                              "© 2026 keyhoards"));
    });
    QTest::newRow("file chooser") << QStringLiteral("file chooser") << OpenBox([](QWidget* owner, const QString& folder) {
        ChooserOptions options;
        options.types = ImportTypes();
        options.title = QStringLiteral("Importieren");
        options.folder = folder;
        ChooseFile(owner, options);
    });
    QTest::newRow("folder chooser") << QStringLiteral("folder chooser") << OpenBox([](QWidget* owner, const QString& folder) {
        ChooseFolder(owner, QStringLiteral("Ordner der Schlüsseldatei"), folder);
    });
}

void DialogsFitTest::modalFitsTheScreen()
{
    QFETCH(QString, name);
    QFETCH(OpenBox, open);
    QWidget* owner = build(QStringLiteral("main window"));
    QVERIFY(owner);
    QStringList misfits;
    bool seen = false;
    // The handler is set before `open`, since a modal box holds up its caller until it is closed.
    // It measures while the box is up, then closes it so that `open` can return. Results go into
    // locals because a QVERIFY in here would leave just the lambda, not the test.
    WhenModal([&](QWidget* box) {
        seen = QTest::qWaitForWindowExposed(box);
        QTest::qWait(50);
        Shoot(box, name);
        misfits = Misfits(box);
        box->close();
    });
    open(owner, dir_->path());
    // `seen` stays false when no box came and also when one came but was never exposed. It is
    // checked first, since an empty misfit list means nothing without a box.
    QVERIFY2(seen, "no box came");
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
}

QTEST_MAIN(DialogsFitTest)
#include "tst_dialogs_fit.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // This initialiser runs before main, so the setting holds before any test builds a MainWindow.
    // The bool serves just to have the call made.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
