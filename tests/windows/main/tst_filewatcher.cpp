// The file watcher with real files: every way another program changes a file
// (in place, replaced by rename, deleted, re-created, its folder renamed) is
// reported within a second, and keeps being reported afterwards.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/support/GuiTestSupport.h"
#include "windows/main/FileWatcher.h"

class FileWatcherTest final : public QObject {
    Q_OBJECT
private slots:
    void changeIsReportedWithinASecondAndWatchingGoesOn_data();
    void changeIsReportedWithinASecondAndWatchingGoesOn();
    void ownChangeAcceptedIsNotReported();
    void heldChangesComeWhenReleased();
    void pollingSeesChangesWithoutKernelEvents();
    void networkFileSystemTypes_data();
    void networkFileSystemTypes();
};

namespace {

constexpr int kWithinMs = 1000;

void Append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Writes a new file beside `path` and renames it over, as editors, sync
// engines and keyhoards itself do.
void ReplaceByRename(const QString& path, const QByteArray& bytes)
{
    const QString temp = path + QStringLiteral(".new");
    WriteBytes(temp, bytes);
    QVERIFY(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0);
}

// Waits for the next report of `file` and gives back how long it took; -1 when none came in time.
qint64 WaitForReport(QSignalSpy& spy, const QString& file, int timeoutMs = kWithinMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= timeoutMs) {
        for (const QList<QVariant>& report : std::as_const(spy))
            if (report.at(0).toString() == file)
                return clock.elapsed();
        QTest::qWait(20);
    }
    return -1;
}

} // namespace

using Step = std::function<void(const QString& dir, const QString& file)>;
Q_DECLARE_METATYPE(Step)

void FileWatcherTest::changeIsReportedWithinASecondAndWatchingGoesOn_data()
{
    QTest::addColumn<Step>("change");
    QTest::addColumn<Step>("after");
    const auto keys = [](const QString&, const QString& f) { ReplaceByRename(f, "a\r\nb\r\n"); };
    QTest::newRow("append in place") << Step([](const QString&, const QString& f) { Append(f, "x\r\n"); })
                                     << Step([](const QString&, const QString& f) { Append(f, "y\r\n"); });
    // After the rename the old inode is gone: an append to the new file must still be seen.
    QTest::newRow("replace by rename") << Step(keys)
                                       << Step([](const QString&, const QString& f) { Append(f, "c\r\n"); });
    // A reader holding the old file open keeps its inode alive, so the kernel
    // never says it was deleted: the new file must be watched all the same.
    auto reader = std::make_shared<QFile>();
    QTest::newRow("replace by rename while a reader holds the old file")
        << Step([reader](const QString&, const QString& f) {
               reader->setFileName(f);
               QVERIFY(reader->open(QIODevice::ReadOnly));
               ReplaceByRename(f, "a\r\nb\r\n");
           })
        << Step([](const QString&, const QString& f) { Append(f, "c\r\n"); });
    QTest::newRow("delete, then re-create")
        << Step([](const QString&, const QString& f) { QVERIFY(QFile::remove(f)); })
        << Step([](const QString&, const QString& f) { WriteBytes(f, "new\r\n"); });
    QTest::newRow("re-create, then append")
        << Step([](const QString&, const QString& f) {
               QVERIFY(QFile::remove(f));
               WriteBytes(f, "again\r\n");
           })
        << Step([](const QString&, const QString& f) { Append(f, "more\r\n"); });
    QTest::newRow("folder renamed away, then back")
        << Step([](const QString& d, const QString&) { QVERIFY(QDir().rename(d + "/list", d + "/away")); })
        << Step([](const QString& d, const QString&) { QVERIFY(QDir().rename(d + "/away", d + "/list")); });
    QTest::newRow("folder removed, then made anew with the file")
        << Step([](const QString& d, const QString&) { QVERIFY(QDir(d + "/list").removeRecursively()); })
        << Step([](const QString& d, const QString& f) {
               QVERIFY(QDir(d).mkdir(QStringLiteral("list")));
               WriteBytes(f, "back\r\n");
           });
}

void FileWatcherTest::changeIsReportedWithinASecondAndWatchingGoesOn()
{
    QFETCH(Step, change);
    QFETCH(Step, after);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("list")));
    const QString file = WriteBytes(dir.filePath(QStringLiteral("list/keylist.txt")), "id;Gruppe\r\n");
    const QString other = WriteBytes(dir.filePath(QStringLiteral("list/keyhoard.ini")), "[Optionen]\r\n");

    FileWatcher watcher;
    watcher.watch({file, other});
    QVERIFY(!watcher.polling());
    QSignalSpy spy(&watcher, &FileWatcher::changed);

    change(dir.path(), file);
    QVERIFY2(WaitForReport(spy, file) >= 0, "the change was not reported within a second");
    spy.clear();
    // The watch survives: the next change is reported too.
    after(dir.path(), file);
    QVERIFY2(WaitForReport(spy, file) >= 0, "the change after it was not reported within a second");
}

void FileWatcherTest::ownChangeAcceptedIsNotReported()
{
    QTemporaryDir dir;
    const QString file = WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), "id\r\n");
    FileWatcher watcher;
    watcher.watch({file});
    QSignalSpy spy(&watcher, &FileWatcher::changed);

    ReplaceByRename(file, "id\r\n1\r\n");
    watcher.acceptCurrent();
    QTest::qWait(FileWatcher::kSettleMs * 3);
    QVERIFY2(spy.isEmpty(), "a change taken as known was reported");

    // The next change by another program still is.
    Append(file, "2\r\n");
    QVERIFY(WaitForReport(spy, file) >= 0);
}

void FileWatcherTest::heldChangesComeWhenReleased()
{
    QTemporaryDir dir;
    const QString file = WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), "id\r\n");
    FileWatcher watcher;
    watcher.watch({file});
    QSignalSpy spy(&watcher, &FileWatcher::changed);

    watcher.hold(true);
    Append(file, "1\r\n");
    QTest::qWait(FileWatcher::kSettleMs * 3);
    QVERIFY2(spy.isEmpty(), "a change was reported while held");
    watcher.hold(false);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), file);
}

void FileWatcherTest::pollingSeesChangesWithoutKernelEvents()
{
    QTemporaryDir dir;
    const QString file = WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), "id\r\n");
    FileWatcher::SetAlwaysPollForTests(true);
    FileWatcher watcher;
    watcher.watch({file});
    FileWatcher::SetAlwaysPollForTests(false);
    QVERIFY(watcher.polling());
    QSignalSpy spy(&watcher, &FileWatcher::changed);

    // Same size, new content and a new inode: only the stamp tells.
    ReplaceByRename(file, "ID\r\n");
    const qint64 took = WaitForReport(spy, file, FileWatcher::kPollMs + 500);
    QVERIFY2(took >= 0, "the poll did not see the replaced file");
    spy.clear();
    QVERIFY(QFile::remove(file));
    QVERIFY2(WaitForReport(spy, file, FileWatcher::kPollMs + 500) >= 0, "the poll did not see the deletion");
}

void FileWatcherTest::networkFileSystemTypes_data()
{
    QTest::addColumn<qlonglong>("type");
    QTest::addColumn<bool>("network");
    QTest::newRow("nfs") << 0x6969LL << true;
    QTest::newRow("smb") << 0x517BLL << true;
    QTest::newRow("cifs") << 0xFF534D42LL << true;
    QTest::newRow("smb2") << 0xFE534D42LL << true;
    QTest::newRow("fuse") << 0x65735546LL << true;
    // statfs gives the type as a signed long: the high bit must not hide CIFS.
    QTest::newRow("cifs as negative long") << static_cast<qlonglong>(static_cast<int32_t>(0xFF534D42U)) << true;
    QTest::newRow("ext4") << 0xEF53LL << false;
    QTest::newRow("tmpfs") << 0x01021994LL << false;
    QTest::newRow("btrfs") << 0x9123683ELL << false;
    QTest::newRow("xfs") << 0x58465342LL << false;
}

void FileWatcherTest::networkFileSystemTypes()
{
    QFETCH(qlonglong, type);
    QFETCH(bool, network);
    QCOMPARE(FileWatcher::IsNetworkFileSystemType(static_cast<long>(type)), network);
}

QTEST_GUILESS_MAIN(FileWatcherTest)
#include "tst_filewatcher.moc"
