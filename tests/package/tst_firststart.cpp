// The first start of an installed keyhoards: no list beside the program and
// none in the user's data folder. Real main window, offscreen.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/entry/EntryDialog.h"
#include "tests/support/GuiTestSupport.h"

namespace {

const QStringList kSampleFiles = {QStringLiteral("keyhoard.ini"), QStringLiteral("keylist.txt"),
                                  QStringLiteral("Hersteller.txt"), QStringLiteral("Programm.txt")};

QStringList tabCaptions(const MainWindow& w)
{
    QStringList captions;
    for (int i = 0; i < w.view()->tabs()->count(); ++i)
        captions << w.view()->tabs()->tabText(i);
    return captions;
}

} // namespace

class FirstStartTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    QString path(const QString& relative) const { return root_->filePath(relative); }
    QString dataFolder() const { return path(QStringLiteral("data/keyhoards")); }

    // Starts without a list on the command line. Were no list found, the open
    // dialog would come up: it is refused, and the caller sees it asked.
    std::unique_ptr<MainWindow> startWithoutList(bool& askedForList)
    {
        askedForList = false;
        WhenFileDialog([&](QFileDialog* d) { askedForList = true; d->reject(); }, 300);
        auto window = std::make_unique<MainWindow>(QStringList());
        QTest::qWait(400);   // the refusing watch has ended before the test goes on
        return window;
    }

private slots:
    // An installed tree: the program in bin/, its data in share/keyhoards; the
    // user's data folder and the data search path point into the test's tree.
    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        QVERIFY(QDir().mkpath(path(QStringLiteral("bin"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("share/keyhoards"))));
        for (const QString& name : kSampleFiles)
            QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LIST_FOLDER "/") + name, path(QStringLiteral("share/keyhoards/")) + name));
        SetProgramFolder(path(QStringLiteral("bin")));
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", path(QStringLiteral("nothing")).toLocal8Bit());
    }

    void cleanup()
    {
        SetProgramFolder(QString());
        root_.reset();
    }

    void firstStartCopiesTheSampleAndOpensIt()
    {
        bool askedForList = false;
        const auto started = startWithoutList(askedForList);
        QVERIFY(!askedForList);
        const MainWindow& window = *started;

        const QString list = QDir(dataFolder()).filePath(QStringLiteral("keyhoard.ini"));
        QCOMPARE(QString::fromStdString(window.list().State().ListFileName), list);
        for (const QString& name : {QStringLiteral("keyhoard.ini"), QStringLiteral("keylist.txt")})
            QCOMPARE(ReadBytes(QDir(dataFolder()).filePath(name)), ReadBytes(QStringLiteral(SAMPLE_LIST_FOLDER "/") + name));
        QCOMPARE(QString::fromStdString(window.list().State().KeyFileName), QDir(dataFolder()).filePath(QStringLiteral("keylist.txt")));
        QCOMPARE(window.windowTitle(), QStringLiteral("Serien-Nummern (Meine Lizenzen)"));
        QCOMPARE(tabCaptions(window).size(), 4);
        QVERIFY(window.view()->grid()->model()->rowCount() > 1);
    }

    void secondStartOpensTheCopyWithTheUsersChanges()
    {
        QVERIFY(QDir().mkpath(dataFolder()));
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LIST_FOLDER "/keylist.txt"), QDir(dataFolder()).filePath(QStringLiteral("keylist.txt"))));
        WriteBytes(QDir(dataFolder()).filePath(QStringLiteral("keyhoard.ini")),
                   "[Gruppen]\r\n1=Eigene\r\n[Optionen]\r\nTitel=Meine eigene Liste\r\n");
        MainWindow window{QStringList()};
        QCOMPARE(window.windowTitle(), QStringLiteral("Serien-Nummern (Meine eigene Liste)"));
        QCOMPARE(tabCaptions(window), QStringList({QStringLiteral("Alle"), QStringLiteral("Eigene")}));
    }

    void listOnTheCommandLineWinsAndNothingIsCopied()
    {
        const QString other = path(QStringLiteral("elsewhere/other.ini"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("elsewhere"))));
        WriteBytes(other, "[Optionen]\r\nTitel=Andere\r\n");
        // Its key file is missing; the offer to create it is declined.
        QString asked;
        WhenModal([&](QWidget* box) {
            asked = MessageBoxText(box);
            PressMessageBoxButton(box, QStringLiteral("&Nein"));
        });
        MainWindow window{QStringList{other}};
        QVERIFY2(asked.contains(path(QStringLiteral("elsewhere/keylist.txt"))), qPrintable(asked));
        QCOMPARE(window.windowTitle(), QStringLiteral("Serien-Nummern (Andere)"));
        QVERIFY(!QFileInfo::exists(dataFolder()));
    }

    void entryDialogOffersTheInstalledSuggestions()
    {
        bool askedForList = false;
        const auto window = startWithoutList(askedForList);
        QVERIFY(!askedForList);
        EntryDialog dialog(window.get(), window->list(), ProgramFolder());
        QVERIFY(dialog.manufacturerBox && dialog.programBox);
        // The installed files hold one suggestion a line.
        const auto lines = [](const QString& file) {
            return ReadBytes(file).split('\n').size() - (ReadBytes(file).endsWith('\n') ? 1 : 0);
        };
        QCOMPARE(dialog.manufacturerBox->count(), lines(path(QStringLiteral("share/keyhoards/Hersteller.txt"))));
        QCOMPARE(dialog.programBox->count(), lines(path(QStringLiteral("share/keyhoards/Programm.txt"))));
        QVERIFY(dialog.manufacturerBox->count() > 0);
    }

    void openChooserStartsInTheFolderOfTheOpenList()
    {
        bool askedForList = false;
        const auto window = startWithoutList(askedForList);
        QVERIFY(!askedForList);
        QString shown;
        WhenFileDialog([&](QFileDialog* d) {
            shown = d->directory().absolutePath();
            d->reject();
        });
        window->openList();
        QVERIFY(ModalSeen());
        QCOMPARE(shown, dataFolder());
    }
};

QTEST_MAIN(FirstStartTest)
#include "tst_firststart.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();
