// Edit, delete and move of records that another writer changed or removed
// while the window showed them: nothing is written unasked, "Neu laden" (the
// default) shows the other change and keeps what was typed, "Trotzdem
// speichern" writes over it, and an edited record that is gone comes back as
// a new record.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "windowkit/Cp1252.h"
#include "windows/EntryDialog.h"
#include "windows/FileWatcher.h"
#include "windows/ListFollower.h"
#include "app/ProgramFolder.h"
#include "windows/ListView.h"
#include "windows/MainWindow.h"
#include "windows/StaleQuestion.h"
#include "tests/support/GuiTestSupport.h"

// Each case builds a Fixture, a temporary folder with a list of five records and a shown main
// window on it, then swaps the key file on disk behind the window's back. Data functions spell out
// the whole expected key file, so an unwanted change to a neighbouring record fails a case as
// well. Modal dialogs block the call that opens them, so the handler answering a dialog has to be
// registered before that call. Handlers nest where one dialog leads to the next. Results are
// carried out of them in local variables and checked after the call has returned.
class StaleEditTest final : public QObject {
    Q_OBJECT
private slots:
    void init();
    void editOfAChangedRecord_data();
    void editOfAChangedRecord();
    void deleteAndMoveOfAChangedRecord_data();
    void deleteAndMoveOfAChangedRecord();
    void questionDefaultsToReload();
};

namespace {

// All records start in group 1; group 2 exists so that the move case has a target.
const QByteArray kList = "[Gruppen]\r\n1=Eins\r\n2=Zwei\r\n[Optionen]\r\nTitel=Liste\r\n[Datei]\r\n1=\r\n";
const QByteArray kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFC" "ssel;Bemerkung\r\n";

// One record as it stands in the key file: Line(3, 1, "Dort 3") gives "3;1;Dort 3;Programm;KEY3;;"
// and a line end. The cases also use it as the search text for replace, so it must match the
// stored bytes exactly.
QByteArray Line(int id, int group, const QByteArray& manufacturer)
{
    return QByteArray::number(id) + ";" + QByteArray::number(group) + ";" + manufacturer + ";Programm;KEY" +
           QByteArray::number(id) + ";;\r\n";
}

QByteArray Records()
{
    QByteArray bytes = kHeader;
    for (int id = 1; id <= 5; ++id)
        bytes += Line(id, 1, "Hersteller " + QByteArray::number(id));
    return bytes;
}

// What another writer does to record 3 meanwhile.
enum class Elsewhere { Changed, Gone };

// Starts from a fresh Records(), so the result does not depend on what the window has done. The
// new content goes to a ".part" file that is renamed over the key file: a reader finds the old
// file or the complete new one, never half of it. Gone replaces the line with nothing, so ids 1,
// 2, 4 and 5 remain.
void ChangeRecord3(const QString& keys, Elsewhere how)
{
    QByteArray bytes = Records();
    bytes.replace(Line(3, 1, "Hersteller 3"), how == Elsewhere::Changed ? Line(3, 1, "Dort 3") : QByteArray());
    const QString temp = WriteBytes(keys + QStringLiteral(".part"), bytes);
    QVERIFY(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(keys).constData()) == 0);
}

// Members are destroyed in reverse order, so the window goes before the temporary folder that
// holds its files.
struct Fixture {
    QTemporaryDir dir;
    QString keys;
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        SetProgramFolder(dir.path());
        const QString list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), kList);
        keys = WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), Records());
        window = std::make_unique<MainWindow>(QStringList{list});
        window->show();
        window->view()->selectRow(3);
        // Row 3 holds id 3, so the row numbers used by the cases equal the record ids. The cases
        // rely on this when they select row 3 and then change record 3.
        QCOMPARE(window->view()->cellText(3, RecordColumn::Id), QStringLiteral("3"));
    }
    bool shows(const QString& manufacturer) const
    {
        // The comparison is for the whole cell, so a header cell reading "Hersteller" is not taken
        // for "Hersteller 3".
        for (int row = 0; row < window->list().Table().RowCount(); ++row)
            if (window->view()->cellText(row, RecordColumn::Manufacturer) == manufacturer)
                return true;
        return false;
    }
};

// Answers the stale question with `button` and notes what it said.
void AnswerStale(const QString& button, QString* said)
{
    // Captures by value because the question opens after this function has returned. The string
    // behind said must still exist then.
    WhenModalOf<QMessageBox>([=](QMessageBox* box) {
        *said = box->text();
        PressMessageBoxButton(box, button);
    });
}

} // namespace

void StaleEditTest::init()
{
    // Runs before each data row too, so a handler still waiting from a case that failed cannot
    // answer a dialog of the next one.
    StopWaitingForModal();
}

void StaleEditTest::editOfAChangedRecord_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("expected");   // the key file afterwards
    QTest::addColumn<bool>("dialogStays");
    const QByteArray typed = Line(3, 1, "Getippt");
    QByteArray changed = Records();
    changed.replace(Line(3, 1, "Hersteller 3"), Line(3, 1, "Dort 3"));
    QByteArray gone = Records();
    gone.replace(Line(3, 1, "Hersteller 3"), QByteArray());
    QByteArray overwritten = Records();
    // Saving anyway rewrites record 3 in its old place, with its id kept and the other writer's
    // "Dort 3" lost.
    overwritten.replace(Line(3, 1, "Hersteller 3"), typed);
    // The deleted id 3 is not used again: the record is appended as 6, one above the highest id 5,
    // but keeps its old key. The line is therefore "6;1;Getippt;Programm;KEY3;;".
    QByteArray addedAgain = gone + Line(6, 1, "Getippt").replace("KEY6", "KEY3");

    QTest::newRow("changed, reload") << int(Elsewhere::Changed) << kReloadCaption << changed << true;
    QTest::newRow("changed, save anyway") << int(Elsewhere::Changed) << kWriteAnywayCaption << overwritten << false;
    QTest::newRow("gone, reload") << int(Elsewhere::Gone) << kReloadCaption << gone << true;
    // Two windows, one list: the other deleted what this one edits.
    QTest::newRow("gone, save anyway adds it again") << int(Elsewhere::Gone) << kWriteAnywayCaption << addedAgain
                                                     << false;
}

void StaleEditTest::editOfAChangedRecord()
{
    QFETCH(int, how);
    QFETCH(QString, answer);
    QFETCH(QByteArray, expected);
    QFETCH(bool, dialogStays);
    Fixture f;
    MainWindow& w = *f.window;

    QString said;
    bool stayed = false;
    QString keptText;
    // The file is changed while the dialog is already open, so the dialog still stands for the old
    // record when Save is clicked. The question appears inside that mouse click; once it is
    // answered, the click returns and the handler can see whether the dialog stayed.
    WhenModalOf<EntryDialog>([&](EntryDialog* dialog) {
        dialog->manufacturerBox->setEditText(QStringLiteral("Getippt"));
        ChangeRecord3(f.keys, static_cast<Elsewhere>(how));
        AnswerStale(answer, &said);
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        stayed = dialog->isVisible();
        keptText = dialog->manufacturerBox->currentText();
        // After a reload the dialog is still open, and editRecord would not return without this.
        dialog->reject();
    });
    w.editRecord();
    QVERIFY(ModalSeen());
    QVERIFY2(said.startsWith(QStringLiteral("Der Eintrag wurde inzwischen an anderer Stelle geändert.")),
             qPrintable(said));
    // The hint that a new record will be made belongs to the deleted case alone.
    QCOMPARE(said.contains(QStringLiteral("neuen Eintrag")), how == int(Elsewhere::Gone));
    QCOMPARE(ReadBytes(f.keys), expected);
    QCOMPARE(stayed, dialogStays);
    if (dialogStays) {
        QCOMPARE(keptText, QStringLiteral("Getippt"));
        // The window shows the other writer's version.
        QCOMPARE(f.shows(QStringLiteral("Dort 3")), how == int(Elsewhere::Changed));
        QVERIFY(!f.shows(QStringLiteral("Hersteller 3")));
    }
}

void StaleEditTest::deleteAndMoveOfAChangedRecord_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("expected");
    QByteArray changed = Records();
    changed.replace(Line(3, 1, "Hersteller 3"), Line(3, 1, "Dort 3"));
    QByteArray deleted = changed;
    deleted.replace(Line(3, 1, "Dort 3"), QByteArray());
    // A forced move changes the group and nothing else: record 3 becomes "3;2;Dort 3;...", with
    // the other writer's manufacturer kept.
    QByteArray moved = changed;
    moved.replace(Line(3, 1, "Dort 3"), Line(3, 2, "Dort 3"));
    QTest::newRow("delete, reload") << true << kReloadCaption << changed;
    QTest::newRow("delete, save anyway") << true << kWriteAnywayCaption << deleted;
    QTest::newRow("move, reload") << false << kReloadCaption << changed;
    QTest::newRow("move, save anyway") << false << kWriteAnywayCaption << moved;
}

void StaleEditTest::deleteAndMoveOfAChangedRecord()
{
    QFETCH(bool, deleting);
    QFETCH(QString, answer);
    QFETCH(QByteArray, expected);
    Fixture f;
    MainWindow& w = *f.window;
    w.view()->tabs()->setCurrentIndex(0);
    w.view()->selectRow(3);
    // The window has not yet seen the other writer's change when the user acts.
    w.follower()->watcher().hold(true);
    ChangeRecord3(f.keys, Elsewhere::Changed);

    QString said;
    if (deleting) {
        // Deleting asks twice, first for confirmation and then about the stale record, and both
        // are message boxes. The second handler is set from within the first, before "Ja" is
        // pressed, so that each box gets its own answer. A move has no confirmation, so there one
        // handler is enough.
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            AnswerStale(answer, &said);
            PressMessageBoxButton(box, QStringLiteral("Ja"));
        });
        w.deleteRecords();
    } else {
        AnswerStale(answer, &said);
        w.moveToGroup(2);
    }
    w.follower()->watcher().hold(false);
    QVERIFY2(said.startsWith(QStringLiteral("Der Eintrag wurde inzwischen an anderer Stelle geändert.")),
             qPrintable(said));
    QCOMPARE(ReadBytes(f.keys), expected);
    // Either way the window now shows the file as it is.
    QTRY_COMPARE(f.shows(QStringLiteral("Dort 3")), answer == kReloadCaption || !deleting);
    QVERIFY(!f.shows(QStringLiteral("Hersteller 3")));
}

void StaleEditTest::questionDefaultsToReload()
{
    Fixture f;
    QString defaultButton;
    QString escapeButton;
    WhenModalOf<QMessageBox>([&](QMessageBox* box) {
        // A missing button gives an empty text, which fails the comparison below instead of
        // crashing here.
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    const StaleChoice choice = AskAboutStale(f.window.get(), RecordChangedElsewhere({3}, {}));
    QCOMPARE(defaultButton, kReloadCaption);
    QCOMPARE(escapeButton, kReloadCaption);
    QCOMPARE(choice, StaleChoice::Reload);
}

QTEST_MAIN(StaleEditTest)
#include "tst_stale_edit.moc"
