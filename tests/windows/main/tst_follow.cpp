// The main window follows its list's files: what another process writes shows
// within a second with the tab, the selected records, the scroll position and
// the quick filter kept; its own changes are not shown twice; an open dialog
// is never changed under the user's hands; conflict copies of sync engines
// show in the bar above the table and are merged and taken back from there.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "windowkit/Cp1252.h"
#include "windows/sync/ConflictBar.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/sync/MergeDialog.h"
#include "tests/support/GuiTestSupport.h"

class FollowTest final : public QObject {
    Q_OBJECT
private slots:
    void init();
    void changeByAnotherProcessShowsWithinASecondKeepingTheView_data();
    void changeByAnotherProcessShowsWithinASecondKeepingTheView();
    void listFileChangeBringsNewGroupsAndTitle();
    void ownChangeIsShownOnce();
    void openDialogIsNotChangedUnderTheUser();
    void conflictCopyAtOpenIsMergedWithDefaultsAndTakenBack();
    void conflictCopyAppearingShowsTheBarAndLaterPutsItOff();
    void keyFileCopyRecordsFollowTheirGroupsThroughTheListFileCopy();
    void copyLinesThatAreNoRecordsStayInTheCopy();
};

namespace {

constexpr int kWithinMs = 1000;
constexpr int kRecords = 300;
const QByteArray kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFC" "ssel;Bemerkung\r\n";

QByteArray ListFile(const QByteArray& groups, const QByteArray& title)
{
    return "[Gruppen]\r\n" + groups + "[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=90\r\n[Optionen]\r\nTitel=" + title + "\r\n[Datei]\r\n1=\r\n";
}

// Records 1..kRecords in group 1, manufacturer "Hersteller n", program "Programm n".
QByteArray Records()
{
    QByteArray bytes = kHeader;
    for (int id = 1; id <= kRecords; ++id)
        bytes += QByteArray::number(id) + ";1;Hersteller " + QByteArray::number(id) + ";Programm " +
                 QByteArray::number(id) + ";K" + QByteArray::number(id) + ";;\r\n";
    return bytes;
}

QByteArray Line(int id, const QByteArray& manufacturer)
{
    return QByteArray::number(id) + ";1;" + manufacturer + ";Programm;KEY;;\r\n";
}

void AppendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(bytes), bytes.size());
}

void ReplaceByRename(const QString& path, const QByteArray& bytes)
{
    const QString temp = WriteBytes(path + QStringLiteral(".part"), bytes);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(temp, path));
}

// Written in place by another process, as a plain copy does it.
void CopyOverByProcess(const QString& path, const QByteArray& bytes)
{
    const QString cp = QStandardPaths::findExecutable(QStringLiteral("cp"));
    if (cp.isEmpty())
        QSKIP("no cp program");
    const QString source = WriteBytes(path + QStringLiteral(".src"), bytes);
    QCOMPARE(QProcess::execute(cp, {source, path}), 0);
}

struct Fixture {
    QTemporaryDir dir;
    QString list;
    QString keys;
    std::unique_ptr<MainWindow> window;

    Fixture(const QByteArray& records = Records())
    {
        SetProgramFolder(dir.path());
        list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")),
                          ListFile("1=Eins\r\n2=Zwei\r\n", "Vorher"));
        keys = WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), records);
    }
    MainWindow& open()
    {
        window = std::make_unique<MainWindow>(QStringList{list});
        window->resize(800, 500);
        window->show();
        return *window;
    }
};

// Ids of the selected rows, ascending.
QList<int> SelectedIds(const MainWindow& w)
{
    QList<int> ids;
    for (int row : w.view()->selectedRows())
        ids << w.view()->cellText(row, RecordColumn::Id).toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool Shows(const MainWindow& w, const QString& text)
{
    for (int row = 0; row < w.list().Table().RowCount(); ++row)
        if (w.view()->cellText(row, RecordColumn::Manufacturer) == text)
            return true;
    return false;
}

} // namespace

void FollowTest::init()
{
    StopWaitingForModal();
}

using Write = std::function<void(const QString& keys)>;
Q_DECLARE_METATYPE(Write)

void FollowTest::changeByAnotherProcessShowsWithinASecondKeepingTheView_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("gone");
    QTest::newRow("appended") << Write([](const QString& k) { AppendBytes(k, Line(kRecords + 1, "Neu 1")); })
                              << QStringLiteral("Neu 1") << QString();
    // Record 2 (not selected) is removed and a record is changed: a whole reload.
    QTest::newRow("replaced by rename") << Write([](const QString& k) {
        QByteArray bytes = Records();
        bytes.replace("2;1;Hersteller 2;Programm 2;K2;;\r\n", "");
        bytes.replace("Hersteller 7;", "Hersteller 7 neu;");
        ReplaceByRename(k, bytes);
    }) << QStringLiteral("Hersteller 7 neu") << QStringLiteral("Hersteller 2");
    QTest::newRow("copied over by another process") << Write([](const QString& k) {
        CopyOverByProcess(k, Records() + Line(kRecords + 1, "Neu 2"));
    }) << QStringLiteral("Neu 2") << QString();
}

void FollowTest::changeByAnotherProcessShowsWithinASecondKeepingTheView()
{
    QFETCH(Write, write);
    QFETCH(QString, shown);
    QFETCH(QString, gone);
    Fixture f;
    MainWindow& w = f.open();
    QCOMPARE(w.view()->currentTab(), 1);
    // Every record matches "Hersteller"; the filter must stay applied after the reload.
    w.view()->quickFilter()->setText(QStringLiteral("ersteller"));
    // Two records far down selected, the table scrolled to them.
    w.view()->selectRow(250);
    w.view()->grid()->selectionModel()->select(w.view()->grid()->model()->index(259, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<int> selected = SelectedIds(w);
    QCOMPARE(selected, (QList<int>{250, 260}));
    const int top = w.view()->grid()->verticalScrollBar()->value();
    QVERIFY(top > 0);
    const QString currentText = w.view()->cellText(w.view()->selectedRow(), RecordColumn::Manufacturer);

    QElapsedTimer clock;
    clock.start();
    write(f.keys);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(w, shown), kWithinMs);
    qInfo("shown after %lld ms", static_cast<long long>(clock.elapsed()));
    if (!gone.isEmpty())
        QVERIFY(!Shows(w, gone));
    QCOMPARE(w.view()->currentTab(), 1);
    QCOMPARE(w.view()->quickFilter()->text(), QStringLiteral("ersteller"));
    QCOMPARE(SelectedIds(w), selected);
    QCOMPARE(w.view()->cellText(w.view()->selectedRow(), RecordColumn::Manufacturer), currentText);
    QCOMPARE(w.view()->grid()->verticalScrollBar()->value(), top);
}

void FollowTest::listFileChangeBringsNewGroupsAndTitle()
{
    Fixture f;
    MainWindow& w = f.open();
    w.view()->tabs()->setCurrentIndex(2);
    QCOMPARE(w.view()->groupTabCaptions(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei")}));

    ReplaceByRename(f.list, ListFile("1=Eins\r\n2=Zwei\r\n3=Dr\xE4i\r\n", "Nachher"));
    QTRY_COMPARE_WITH_TIMEOUT(w.view()->groupTabCaptions(),
                              (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Dräi")}),
                              kWithinMs);
    QVERIFY2(w.windowTitle().contains(QStringLiteral("Nachher")), qPrintable(w.windowTitle()));
    QCOMPARE(w.view()->currentTab(), 2);
}

void FollowTest::ownChangeIsShownOnce()
{
    Fixture f;
    MainWindow& w = f.open();
    QSignalSpy resets(w.view()->grid()->model(), &QAbstractItemModel::modelReset);
    w.view()->selectRow(3);
    WhenModal([](QWidget* box) { PressMessageBoxButton(box, QStringLiteral("Ja")); });
    w.deleteRecords();
    QVERIFY(ModalSeen());
    QVERIFY(!Shows(w, QStringLiteral("Hersteller 3")));
    // The watcher hears the rewrite too; the window must not load it again.
    QTest::qWait(kWithinMs);
    QCOMPARE(resets.size(), 1);
}

void FollowTest::openDialogIsNotChangedUnderTheUser()
{
    Fixture f;
    MainWindow& w = f.open();
    QSignalSpy resets(w.view()->grid()->model(), &QAbstractItemModel::modelReset);
    QDialog dialog(&w);
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);

    AppendBytes(f.keys, Line(kRecords + 1, "W\xE4hrend"));
    QTest::qWait(kWithinMs);
    QVERIFY2(resets.isEmpty() && !Shows(w, QStringLiteral("Während")), "the table changed under an open dialog");

    dialog.close();
    QTRY_VERIFY_WITH_TIMEOUT(Shows(w, QStringLiteral("Während")), kWithinMs);
}

void FollowTest::conflictCopyAtOpenIsMergedWithDefaultsAndTakenBack()
{
    // The copy has record 1 changed, record 300 gone and a record 301 of its own.
    QByteArray copyBytes = Records();
    copyBytes.replace("1;1;Hersteller 1;", "1;1;Hersteller 1 dort;");
    copyBytes.replace("300;1;Hersteller 300;Programm 300;K300;;\r\n", "");
    copyBytes += Line(kRecords + 1, "Nur dort");
    Fixture f;
    const QString copy =
        WriteBytes(f.dir.filePath(QStringLiteral("keylist.sync-conflict-20261217-144030-IEEEPWP.txt")), copyBytes);
    const QByteArray before = ReadBytes(f.keys);
    MainWindow& w = f.open();

    ConflictBar* bar = w.conflictBar();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY2(bar->text().contains(QStringLiteral("Syncthing")) &&
                 bar->text().contains(QStringLiteral("keylist.sync-conflict-20261217-144030-IEEEPWP.txt")) &&
                 bar->text().contains(QStringLiteral("17.12.2026 14:40:30")),
             qPrintable(bar->text()));

    bool defaults = false;
    WhenModalOf<MergeDialog>([&](MergeDialog* dialog) {
        QVERIFY(dialog->takeOnlyInCopyCheck && dialog->takeOnlyInCopyCheck->isChecked());
        QVERIFY(dialog->differingTable);
        // The list's version above the copy's.
        QCOMPARE(dialog->differingTable->rowCount(), 2);
        QCOMPARE(dialog->differingTable->item(0, MergeDialog::NumberColumn)->text(), QStringLiteral("1"));
        QCOMPARE(dialog->differingTable->item(1, MergeDialog::FirstFieldColumn)->text(),
                 QStringLiteral("Hersteller 1 dort"));
        QCOMPARE(dialog->differingChoice(0)->currentText(), QStringLiteral("beide"));
        defaults = true;
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("mergeButton")), Qt::LeftButton);
    });
    QTest::mouseClick(bar->mergeButton(), Qt::LeftButton);
    QTRY_VERIFY(ModalSeen());
    QVERIFY(defaults);

    // Nothing lost: both versions of record 1, record 300 kept, the copy's own record taken.
    w.view()->tabs()->setCurrentIndex(0);
    for (const char* text : {"Hersteller 1", "Hersteller 1 dort", "Hersteller 300", "Nur dort"})
        QVERIFY2(Shows(w, QString::fromLatin1(text)), text);
    QVERIFY(!QFile::exists(copy));
    QVERIFY(bar->isVisible());
    QVERIFY(bar->undoButton()->isVisible());

    QTest::mouseClick(bar->undoButton(), Qt::LeftButton);
    QCOMPARE(ReadBytes(f.keys), before);
    QCOMPARE(ReadBytes(copy), copyBytes);
    QVERIFY(!Shows(w, QStringLiteral("Nur dort")));
}

void FollowTest::conflictCopyAppearingShowsTheBarAndLaterPutsItOff()
{
    Fixture f;
    MainWindow& w = f.open();
    ConflictBar* bar = w.conflictBar();
    QVERIFY(!bar->isVisible());

    WriteBytes(f.dir.filePath(QStringLiteral("keylist (conflicted copy 2026-12-17 144030).txt")), Records());
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kWithinMs);
    QVERIFY2(bar->text().contains(QStringLiteral("Nextcloud")), qPrintable(bar->text()));

    QTest::mouseClick(bar->laterButton(), Qt::LeftButton);
    QVERIFY(!bar->isVisible());
    // The same copy does not bring it back; another one does.
    AppendBytes(f.keys, Line(kRecords + 1, "Sp\xE4ter"));
    QTRY_VERIFY_WITH_TIMEOUT(Shows(w, QStringLiteral("Später")), kWithinMs);
    QVERIFY(!bar->isVisible());
    WriteBytes(f.dir.filePath(QStringLiteral("keylist (Anna's conflicted copy 2026-12-18).txt")), Records());
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kWithinMs);
    QVERIFY2(bar->text().contains(QStringLiteral("Dropbox")), qPrintable(bar->text()));
}

// A copy with lines that are no records beside one record, and one of bytes
// only: the dialog names the lines and merges only the record, the copy
// stays; the bytes are named and left alone without a dialog; neither is
// offered in the bar again.
void FollowTest::copyLinesThatAreNoRecordsStayInTheCopy()
{
    Fixture f;
    const QByteArray mixed = kHeader + "kaputte Zeile ohne Nummer\r\nx;y;z\r\n" + Line(kRecords + 1, "Nur dort");
    const QString mixedCopy =
        WriteBytes(f.dir.filePath(QStringLiteral("keylist (conflicted copy 2026-12-16 080000).txt")), mixed);
    QByteArray bytes;
    for (int i = 0; i < 1842; ++i)
        bytes += static_cast<char>((i * 7919 + 13) % 256);
    const QString binaryCopy =
        WriteBytes(f.dir.filePath(QStringLiteral("keylist.sync-conflict-20261217-144030-IEEEPWP.txt")), bytes);
    const QByteArray before = ReadBytes(f.keys);
    MainWindow& w = f.open();
    QTRY_VERIFY(w.conflictBar()->isVisible());

    int dialogs = 0;
    WhenModalOf<MergeDialog>([&](MergeDialog* dialog) {
        ++dialogs;
        QVERIFY(dialog->notRecordsLabel);
        QCOMPARE(dialog->notRecordsLabel->text(),
                 QStringLiteral("2 Zeilen der Kopie sind keine Einträge und bleiben in der Kopie."));
        QCOMPARE(dialog->findChild<QTableWidget*>(QStringLiteral("onlyInCopyTable"))->rowCount(), 1);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("mergeButton")), Qt::LeftButton);
    });
    QTest::mouseClick(w.conflictBar()->mergeButton(), Qt::LeftButton);
    QTRY_VERIFY(ModalSeen());
    QCOMPARE(dialogs, 1);

    QCOMPARE(ReadBytes(f.keys), before + Line(kRecords + 1, "Nur dort"));
    QCOMPARE(ReadBytes(mixedCopy), mixed);
    QCOMPARE(ReadBytes(binaryCopy), bytes);
    const QString said = w.conflictBar()->text();
    QVERIFY2(said.contains(QStringLiteral("2 Zeilen der Kopie sind keine Einträge und bleiben in der Kopie")) &&
                 said.contains(QStringLiteral("keylist.sync-conflict-20261217-144030-IEEEPWP.txt enthält keinen Eintrag")),
             qPrintable(said));
    QVERIFY(w.conflictBar()->undoButton()->isVisible());
    QVERIFY(!Shows(w, QStringLiteral("kaputte Zeile ohne Nummer")));

    // The folder changes again: the copies left on disk are not offered anew.
    WriteBytes(f.dir.filePath(QStringLiteral("unrelated.txt")), "x");
    QTest::mouseClick(w.conflictBar()->laterButton(), Qt::LeftButton);
    QTest::qWait(kWithinMs);
    QVERIFY(!w.conflictBar()->isVisible());
}

QTEST_MAIN(FollowTest)
// Both machines added a group 3 under another name and a record in it: the
// list file copy is offered first, and the key file copy's record then shows
// in the plan and lands in the group of its own name.
void FollowTest::keyFileCopyRecordsFollowTheirGroupsThroughTheListFileCopy()
{
    Fixture f;
    WriteBytes(f.list, ListFile("1=Eins\r\n2=Zwei\r\n3=Hier\r\n", "Vorher"));
    WriteBytes(f.dir.filePath(QStringLiteral("keyhoard.sync-conflict-20261217-144030-IEEEPWP.ini")),
               ListFile("1=Eins\r\n2=Zwei\r\n3=Dort\r\n", "Vorher"));
    WriteBytes(f.dir.filePath(QStringLiteral("keylist.sync-conflict-20261217-144030-IEEEPWP.txt")),
               Records() + "301;3;Nur dort;Programm;KD;;\r\n");
    MainWindow& w = f.open();
    QTRY_VERIFY(w.conflictBar()->isVisible());

    QStringList offered;   // what each dialog offers as only in the copy
    const auto merge = [&](MergeDialog* dialog) {
        const auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("onlyInCopyTable"));
        offered << (table && table->rowCount() == 1 ? table->item(0, 0)->text() : QStringLiteral("?"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("mergeButton")), Qt::LeftButton);
    };
    WhenModalOf<MergeDialog>([&](MergeDialog* dialog) {
        merge(dialog);
        WhenModalOf<MergeDialog>(merge);
    });
    QTest::mouseClick(w.conflictBar()->mergeButton(), Qt::LeftButton);
    QTRY_VERIFY(ModalSeen());

    QCOMPARE(offered,
             (QStringList{QStringLiteral("Dort"), QStringLiteral("301 – Gruppe 4: Nur dort | Programm | KD | ")}));
    QCOMPARE(w.view()->groupTabCaptions(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"),
                                                         QStringLiteral("Hier"), QStringLiteral("Dort")}));
    w.view()->tabs()->setCurrentIndex(4);
    QVERIFY(Shows(w, QStringLiteral("Nur dort")));
}

#include "tst_follow.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();
