// The window shows first and the rows come behind it: with the reader held
// at its first piece, the window is up and answers input, the commands that
// need rows wait, typed filter text applies when the rows arrive, closing
// ends the read without a thread left or a byte written, a read that fails
// says so after the window is up, and a change made before the watches are
// armed still shows.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "windows/main/KeyTableModel.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/main/RowsLoader.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// The list has an empty group section, so its rows come up on "Alle" whatever group a record
// carries. The title turns up in the window caption the first test compares, and the file section
// names the key file that sits beside it.
const QByteArray kList = "[Gruppen]\r\n[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=90\r\n[Optionen]\r\nTitel=Laden\r\n[Datei]\r\n1=keylist.txt\r\n";
const QByteArray kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFC" "ssel;Bemerkung\r\n";

// Gives the header and then ids 1 to count, all in group 0, each with its own number in maker and
// key: id 7 reads "7;0;Hersteller 7;Programm;K7;;". A count of 0 leaves the header alone.
QByteArray Records(int count)
{
    QByteArray bytes = kHeader;
    for (int id = 1; id <= count; ++id)
        bytes += QByteArray::number(id) + ";0;Hersteller " + QByteArray::number(id) + ";Programm;K" +
                 QByteArray::number(id) + ";;\r\n";
    return bytes;
}

// Holds the reading thread at its first piece until opened, or until the read is ended.
class ReaderGate {
public:
    // The hook runs on the reading thread and uses this object, so the gate has to outlive the
    // read. The tests declare it before the window, which is therefore destroyed first.
    ReaderGate()
    {
        RowsLoader::SetPieceHookForTests([this](const std::atomic<bool>& ending) {
            std::unique_lock lock(mutex_);
            held_ = true;
            // The wait is cut into 5 ms pieces because nothing notifies changed_ when the read is
            // ended; the loop has to look at the flag again by itself. While it waits the mutex is
            // free, so open() and held() can get in.
            while (!open_ && !ending)
                changed_.wait_for(lock, std::chrono::milliseconds(5));
        });
    }
    // Opening comes before the hook is removed, so a thread still waiting in it is let go.
    ~ReaderGate()
    {
        open();
        RowsLoader::SetPieceHookForTests({});
    }
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Turns true once the reader has reached a piece and stays true after open(), so it tells that
    // the read got that far, not that it is waiting now.
    bool held()
    {
        const std::lock_guard lock(mutex_);
        return held_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool held_ = false;
};

// Linux lists each thread of the process as a folder here, so two counts taken at different times
// show whether one was left behind.
int ThreadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Maps each name, hidden ones too, to its content, so that comparing two maps shows a file added,
// removed or changed in one check.
QMap<QString, QByteArray> FolderBytes(const QString& path)
{
    QMap<QString, QByteArray> bytes;
    for (const QString& name : QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        bytes[name] = ReadBytes(QDir(path).filePath(name));
    return bytes;
}

// The callers use the result without a null check, so the name has to be the object name of an
// action in the window.
QAction* Command(MainWindow& w, const char* name)
{
    return w.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class LoadBehindTest final : public QObject {
    Q_OBJECT
private slots:
    void windowAnswersBeforeTheRowsAndTheTypedFilterApplies();
    void closingDuringTheLoadEndsItAndWritesNothing();
    void failedLoadSaysWhatTheLoadInPlaceSaysAfterTheWindowIsUp_data();
    void failedLoadSaysWhatTheLoadInPlaceSaysAfterTheWindowIsUp();
    void changeBeforeTheWatchesShows();
};

void LoadBehindTest::windowAnswersBeforeTheRowsAndTheTypedFilterApplies()
{
    QTemporaryDir dir;
    const QString list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), kList);
    WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), Records(30));
    ReaderGate gate;
    MainWindow w({list});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The reader starts on its own thread at its own time. Waiting for it to be held makes sure
    // the checks below see a window whose rows are still missing.
    QTRY_VERIFY(gate.held());

    ListView* view = w.view();
    QVERIFY(view->loading());
    auto* note = view->findChild<QLabel*>(QStringLiteral("loadingNote"));
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Liste wird geladen …"));
    QCOMPARE(view->shownIds(), std::vector<int32_t>{});
    QVERIFY(!Command(w, "addRecordItem")->isEnabled());
    QVERIFY(!Command(w, "deleteItem")->isEnabled());
    QVERIFY(Command(w, "openListItem")->isEnabled());
    QCOMPARE(w.windowTitle(), QStringLiteral("Serien-Nummern (Laden)"));

    // Typing while the rows come: the box takes it at once.
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(view->quickFilter(), QStringLiteral("Hersteller 2"));
    QCOMPARE(view->quickFilter()->text(), QStringLiteral("Hersteller 2"));

    gate.open();
    QTRY_VERIFY(!view->loading());
    // The filter finds text anywhere in a cell: of 30 records "Hersteller 2" is in number 2 and in
    // 20 to 29, but not in "Hersteller 12", where a 1 follows the blank.
    QCOMPARE(view->shownIds(), (std::vector<int32_t>{2, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}));
    QVERIFY(!note->isVisible());
    QVERIFY(Command(w, "addRecordItem")->isEnabled());
    QVERIFY(Command(w, "deleteItem")->isEnabled());
}

void LoadBehindTest::closingDuringTheLoadEndsItAndWritesNothing()
{
    QTemporaryDir dir;
    const QString list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), kList);
    WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), Records(30));
    // A backup of an earlier change, which a close after the load removes.
    WriteBytes(dir.filePath(QStringLiteral("keylist.tmp")), Records(3));
    const QMap<QString, QByteArray> before = FolderBytes(dir.path());
    // Counted before the window exists, so a reading thread that outlives the close would show as
    // one more.
    const int threadsBefore = ThreadCount();
    {
        ReaderGate gate;
        auto w = std::make_unique<MainWindow>(QStringList{list});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(gate.held());
        // Columns dragged meanwhile are not written into the list file either.
        w->view()->grid()->setColumnWidth(2, 333);
        // The gate is still shut here, so the held reader can leave its loop through the ending
        // flag alone. The thread count below is read without waiting, so the thread has to be gone
        // when close() returns.
        QVERIFY(w->close());
        QVERIFY(!w->view()->loading());
        QCOMPARE(ThreadCount(), threadsBefore);
        // Gives the event loop time to deliver anything the ended read may have queued; no row may
        // appear from it.
        QTest::qWait(50);
        QCOMPARE(w->view()->shownIds(), std::vector<int32_t>{});
    }
    QCOMPARE(FolderBytes(dir.path()), before);
}

void LoadBehindTest::failedLoadSaysWhatTheLoadInPlaceSaysAfterTheWindowIsUp_data()
{
    QTest::addColumn<QByteArray>("listFile");
    QTest::addColumn<QByteArray>("keys");   // empty: a folder in the key file's place
    QTest::newRow("folder in the key file's place") << kList << QByteArray();
    // With a group in the list the view opens on that group's tab and has to read each record's
    // group number, which is where the "x" of record 2 fails.
    const QByteArray groups =
        "[Gruppen]\r\n1=Eins\r\n[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=90\r\n[Optionen]\r\nTitel=Laden\r\n[Datei]\r\n1=keylist.txt\r\n";
    QTest::newRow("group that is no number") << groups << QByteArray(kHeader + "1;1;A;B;K1;;\r\n2;x;A;B;K2;;\r\n");
}

void LoadBehindTest::failedLoadSaysWhatTheLoadInPlaceSaysAfterTheWindowIsUp()
{
    QFETCH(QByteArray, listFile);
    QFETCH(QByteArray, keys);
    QTemporaryDir dir;
    const QString list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), listFile);
    if (keys.isEmpty())
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("keylist.txt")));
    else
        WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), keys);

    // Opens the list in one of the two ways and returns the text of the first message box. The
    // window pointer is declared ahead of the handler because the box may come while the
    // constructor still runs; it is null then, and the window counts as not up.
    const auto firstBox = [&list](bool inPlace, bool* windowUp) {
        QString text;
        std::unique_ptr<MainWindow> w;
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            text = MessageBoxText(box);
            if (windowUp)
                *windowUp = w && w->isVisible();
            box->accept();
        });
        MainWindow::OpenListsInPlace(inPlace);
        w = std::make_unique<MainWindow>(QStringList{list});
        MainWindow::OpenListsInPlace(false);
        w->show();
        // QTRY_VERIFY leaves its function with a plain return, which a lambda returning a QString
        // cannot have, so it gets a void lambda of its own. After a timeout the outer one goes on
        // and returns an empty text.
        [&] { QTRY_VERIFY(ModalSeen()); }();
        return text;
    };
    const QString inPlace = firstBox(true, nullptr);
    // Without this check two missing boxes would compare as equal empty texts.
    QVERIFY(!inPlace.isEmpty());
    bool windowUp = false;
    QCOMPARE(firstBox(false, &windowUp), inPlace);
    QVERIFY(windowUp);
}

void LoadBehindTest::changeBeforeTheWatchesShows()
{
    QTemporaryDir dir;
    const QString list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), kList);
    const QString keys = WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), Records(5));
    MainWindow w({list});
    // Not shown, so not painted: the rows come, the watches wait.
    QTRY_VERIFY(!w.view()->loading());
    QCOMPARE(w.view()->shownIds().size(), size_t{5});
    QFile file(keys);
    QVERIFY(file.open(QIODevice::Append));
    file.write("6;0;Neu;Programm;K6;;\r\n");
    file.close();
    QTest::qWait(100);
    QCOMPARE(w.view()->shownIds().size(), size_t{5});
    w.show();
    // Showing the window lets it paint, which arms the watches; the record appended before that
    // has to be noticed then, with no further change to the file.
    QTRY_COMPARE(w.view()->shownIds().size(), size_t{6});
}

QTEST_MAIN(LoadBehindTest)
#include "tst_loadbehind.moc"
