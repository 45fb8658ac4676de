// Opening a list whose key file was lost by a cut-short rewrite of an earlier
// version: the window says where the records are and never deletes them.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utime.h>

#include "windowkit/Cp1252.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/MainWindow.h"
#include "tests/support/GuiTestSupport.h"

class RecoveryWindowTest final : public QObject {
    Q_OBJECT
private slots:
    void missingKeyFileIsReportedAndItsBackupSurvivesClosing();
    void keyFileThatIsAFolderShowsTheFileError();
    void openingTidiesOurLeftoversAndNothingElse();
};

namespace {

const QByteArray kList = "[Optionen]\r\nTitel=Liste\r\n[Gruppen]\r\nA\r\n";
const QByteArray kKeys = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n1;1;a;b;K;;\r\n";

// Starts the main window on list and returns it with the text of the first
// message box it showed, which is closed.
std::unique_ptr<MainWindow> StartCatchingBox(const QString& list, QString* shown)
{
    WhenModal([shown](QWidget* box) {
        *shown = MessageBoxText(box);
        box->close();
    });
    auto w = std::make_unique<MainWindow>(QStringList{list});
    w->show();
    return w;
}

} // namespace

void RecoveryWindowTest::missingKeyFileIsReportedAndItsBackupSurvivesClosing()
{
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    const QString list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), kList);
    const QString backup = WriteBytes(dir.filePath(QStringLiteral("keylist.tmp")), kKeys);

    QString shown;
    auto w = StartCatchingBox(list, &shown);
    QTRY_VERIFY(!shown.isEmpty());
    QVERIFY2(shown.contains(dir.filePath(QStringLiteral("keylist.txt"))), qPrintable(shown));
    QVERIFY2(shown.contains(backup), qPrintable(shown));

    w->close(); // the close handling deletes a ".tmp" backup where the key file exists
    w.reset();
    QCOMPARE(ReadBytes(backup), kKeys);
    SetProgramFolder(QString());
}

void RecoveryWindowTest::keyFileThatIsAFolderShowsTheFileError()
{
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    const QString list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), kList);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("keylist.txt")));

    QString shown;
    auto w = StartCatchingBox(list, &shown);
    QTRY_COMPARE(shown, QStringLiteral("Dateizugriff verweigert: An dieser Stelle steht ein Ordner, keine Datei (%1)")
                            .arg(dir.filePath(QStringLiteral("keylist.txt"))));
    w.reset();
    SetProgramFolder(QString());
}


// Opening a list through the window, as the user does, removes what a killed
// rewrite of ours left beside the key file (a full copy of the keys each) and
// nothing that only looks alike.
void RecoveryWindowTest::openingTidiesOurLeftoversAndNothingElse()
{
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    const QString list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), kList);
    WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), kKeys);
    const QStringList ours = {QStringLiteral("keylist.txt.~khAbC123"), QStringLiteral("keylist.txt.~khzzzzzz"),
                              QStringLiteral("keylist.tmp.~khQwErTy"), QStringLiteral("keylist.old.~kh000000")};
    const QStringList strangers = {QStringLiteral("keylist.txt.~khABC"), QStringLiteral("keylist.txt.~khabcdefg"),
                                   QStringLiteral("other.txt.~khabcdef"), QStringLiteral("keylist.tmp"),
                                   QStringLiteral("keylist.txt.lock")};
    const utimbuf longAgo{1000000000, 1000000000};
    for (const QString& name : ours + strangers) {
        const QString path = WriteBytes(dir.filePath(name), kKeys);
        QVERIFY(::utime(QFile::encodeName(path).constData(), &longAgo) == 0);
    }
    // One of ours that is not stale: a rewrite of another window under way.
    WriteBytes(dir.filePath(QStringLiteral("keylist.txt.~khNeWnEw")), kKeys);

    auto w = std::make_unique<MainWindow>(QStringList{list});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    QStringList expected = strangers;
    expected << QStringLiteral("keyhoard.ini") << QStringLiteral("keylist.txt") << QStringLiteral("keylist.txt.~khNeWnEw");
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    w.reset();
    SetProgramFolder(QString());
}

QTEST_MAIN(RecoveryWindowTest)
#include "tst_recovery.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();
