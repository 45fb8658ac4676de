// Edit, delete and move of records that another writer changed or removed
// while the window showed them: nothing is written unasked, the question names
// the fields that differ, "Neu laden" (the default) shows the other change and
// keeps what was typed on top of it, and the next save is checked against it;
// "Trotzdem speichern" writes over it, "Abbrechen" (Escape) writes nothing and
// keeps the dialog, and an edited record that is gone comes back as a new record.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "windowkit/Cp1252.h"
#include "windows/entry/EntryDialog.h"
#include "windows/main/FileWatcher.h"
#include "windows/main/ListFollower.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/common/StaleQuestion.h"
#include "tests/support/GuiTestSupport.h"

// Each test lets a second writer alter record 3 between the moment the window shows it and the
// moment the user saves, deletes or moves it. Handlers for modal windows are armed in advance,
// because the calls that open those windows block.
class StaleEditTest final : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so a handler left armed by a failed row
    // cannot answer a box of the next one.
    void init();
    void editOfAChangedRecord_data();
    void editOfAChangedRecord();
    void deleteAndMoveOfAChangedRecord_data();
    void deleteAndMoveOfAChangedRecord();
    void questionDefaultsToReload_data();
    void questionDefaultsToReload();
    void reloadTakesInTheStoredRecord_data();
    void reloadTakesInTheStoredRecord();
    void aSaveAfterReloadIsCheckedAgain();
    void escapeOnTheQuestionWritesNothing();
};

namespace {

// Two groups are needed so that a record can be moved from Eins to Zwei, and so that the group
// names can appear in the question's details.
const QByteArray kList = "[Gruppen]\r\n1=Eins\r\n2=Zwei\r\n[Optionen]\r\nTitel=Liste\r\n[Datei]\r\n1=\r\n";
// The byte FC is the ü of Windows-1252, the encoding in which the tests also store typed keys
// through ToCp1252.
const QByteArray kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFC" "ssel;Bemerkung\r\n";

// Builds one line of the key file exactly as it is stored: Line(3, 1, "Hersteller 3") gives
// 3;1;Hersteller 3;Programm;KEY3;; and a CRLF. The replacements in the tests search for these
// bytes, so the format has to match what the program writes.
QByteArray Line(int id, int group, const QByteArray& manufacturer)
{
    return QByteArray::number(id) + ";" + QByteArray::number(group) + ";" + manufacturer + ";Programm;KEY" +
           QByteArray::number(id) + ";;\r\n";
}

// Five records with the numbers 1 to 5, all in group 1. Number 6 is therefore the one expected for
// a record that is added again.
QByteArray Records()
{
    QByteArray bytes = kHeader;
    for (int id = 1; id <= 5; ++id)
        bytes += Line(id, 1, "Hersteller " + QByteArray::number(id));
    return bytes;
}

// What another writer does to record 3 meanwhile.
enum class Elsewhere { Changed, Gone };

void ChangeRecord3(const QString& keys, Elsewhere how)
{
    // Starts from the original records and not from the current file, so anything saved in between
    // would be lost. OtherWindowEdits is the way to change a file that was already modified.
    QByteArray bytes = Records();
    // Replacing the line with an empty array removes the record altogether, line end included.
    bytes.replace(Line(3, 1, "Hersteller 3"), how == Elsewhere::Changed ? Line(3, 1, "Dort 3") : QByteArray());
    const QString temp = WriteBytes(keys + QStringLiteral(".part"), bytes);
    // The rename swaps the finished file in as a whole, so the window sees either the old or the
    // new content and never a half-written one.
    QVERIFY(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(keys).constData()) == 0);
}

// One list in its own folder with a window open on it. Members are destroyed in reverse order, so
// the window goes before the folder that holds its files.
struct Fixture {
    QTemporaryDir dir;
    QString list;
    QString keys;
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        // The program folder is set before the window is constructed, so the window already starts
        // with the temporary folder in place.
        SetProgramFolder(dir.path());
        list = WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), kList);
        keys = WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), Records());
        window = std::make_unique<MainWindow>(QStringList{list});
        window->show();
        window->view()->selectRow(3);
        // The tests rely on row 3 showing record 3, so that is checked here once for all of them.
        QCOMPARE(window->view()->cellText(3, RecordColumn::Id), QStringLiteral("3"));
    }
    // Looks at the cells the view displays and not at the file, so it tells whether the window has
    // caught up with a change.
    bool shows(const QString& manufacturer) const
    {
        for (int row = 0; row < window->list().Table().RowCount(); ++row)
            if (window->view()->cellText(row, RecordColumn::Manufacturer) == manufacturer)
                return true;
        return false;
    }
};

// Another window on the same list changes record 3 and saves it.
void OtherWindowEdits(const Fixture& f, const std::function<void(KeyRecord&)>& change)
{
    // Works through a KeyList of its own, which reads the file as it is now and saves one changed
    // record. Earlier changes by either side are kept, unlike with ChangeRecord3.
    KeyList other;
    other.Open(ToPath(f.list));
    other.Load(0);
    KeyRecord record = other.Record(3).value();
    change(record);
    other.Replace(3, record);
}

// The line of record 3 in the key file.
QByteArray Line3(const Fixture& f)
{
    // Splitting at the line feed leaves the carriage return on the line, so adding the line feed
    // back restores the stored bytes. The result is empty when record 3 is gone.
    for (const QByteArray& line : ReadBytes(f.keys).split('\n'))
        if (line.startsWith("3;"))
            return line + "\n";
    return {};
}

const QString kStaleText = QStringLiteral("Der Eintrag wurde inzwischen an anderer Stelle geändert.");

// Answers the stale question with `button` and notes what it said.
void AnswerStale(const QString& button, QString* said)
{
    // Only arms the answer, so it must be called before the click that raises the question. The
    // captures are copies because the handler runs after this function has returned; the string
    // behind said has to live until then.
    WhenModalOf<QMessageBox>([=](QMessageBox* box) {
        *said = box->text();
        PressMessageBoxButton(box, button);
    });
}

} // namespace

void StaleEditTest::init()
{
    StopWaitingForModal();
}

void StaleEditTest::editOfAChangedRecord_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("expected");   // the key file afterwards
    QTest::addColumn<bool>("dialogStays");
    // What a save over the other change must leave behind: the typed manufacturer and the record's
    // other fields as the dialog had them.
    const QByteArray typed = Line(3, 1, "Getippt");
    QByteArray changed = Records();
    changed.replace(Line(3, 1, "Hersteller 3"), Line(3, 1, "Dort 3"));
    QByteArray gone = Records();
    gone.replace(Line(3, 1, "Hersteller 3"), QByteArray());
    QByteArray overwritten = Records();
    overwritten.replace(Line(3, 1, "Hersteller 3"), typed);
    // The record comes back at the end under the new number 6, not under its old 3. Line would
    // give it KEY6, so the key is put back to KEY3, which the dialog still holds.
    QByteArray addedAgain = gone + Line(6, 1, "Getippt").replace("KEY6", "KEY3");

    // After a reload the file is exactly what the other writer left, and the dialog stays open
    // with the typed text.
    QTest::newRow("changed, reload") << int(Elsewhere::Changed) << ReloadCaption() << changed << true;
    QTest::newRow("changed, save anyway") << int(Elsewhere::Changed) << WriteAnywayCaption() << overwritten << false;
    QTest::newRow("gone, reload") << int(Elsewhere::Gone) << ReloadCaption() << gone << true;
    // Two windows, one list: the other deleted what this one edits.
    QTest::newRow("gone, save anyway adds it again") << int(Elsewhere::Gone) << WriteAnywayCaption() << addedAgain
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
    // Armed before editRecord, which does not return until the dialog is closed. Whatever is
    // checked about the dialog has to be noted in here.
    WhenModalOf<EntryDialog>([&](EntryDialog* dialog) {
        dialog->manufacturerBox->setEditText(QStringLiteral("Getippt"));
        // The change comes after the dialog has loaded the record and before the save, which is
        // the case the question exists for.
        ChangeRecord3(f.keys, static_cast<Elsewhere>(how));
        AnswerStale(answer, &said);
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        stayed = dialog->isVisible();
        keptText = dialog->manufacturerBox->currentText();
        // Ends the dialog in the rows where it stays open, since editRecord would otherwise go on
        // waiting.
        dialog->reject();
    });
    w.editRecord();
    QVERIFY(ModalSeen());
    QVERIFY2(said.startsWith(QStringLiteral("Der Eintrag wurde inzwischen an anderer Stelle geändert.")),
             qPrintable(said));
    // Only for a vanished record does the question say that saving creates a new entry.
    QCOMPARE(said.contains(QStringLiteral("neuen Eintrag")), how == int(Elsewhere::Gone));
    QCOMPARE(ReadBytes(f.keys), expected);
    QCOMPARE(stayed, dialogStays);
    if (dialogStays) {
        QCOMPARE(keptText, QStringLiteral("Getippt"));
        // The window shows the other writer's version.
        QCOMPARE(f.shows(QStringLiteral("Dort 3")), how == int(Elsewhere::Changed));
        // The old version must be gone from the view in both cases: replaced by the other writer's
        // text, or removed with the record.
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
    // Derived from the other writer's version, because the deletion takes effect on the file as it
    // is now.
    QByteArray deleted = changed;
    deleted.replace(Line(3, 1, "Dort 3"), QByteArray());
    QByteArray moved = changed;
    // Only the group number changes, from 1 to 2. The manufacturer Dort 3 survives, whereas an
    // edit saved anyway writes the whole record over it.
    moved.replace(Line(3, 1, "Dort 3"), Line(3, 2, "Dort 3"));
    QTest::newRow("delete, reload") << true << ReloadCaption() << changed;
    QTest::newRow("delete, save anyway") << true << WriteAnywayCaption() << deleted;
    QTest::newRow("move, reload") << false << ReloadCaption() << changed;
    QTest::newRow("move, save anyway") << false << WriteAnywayCaption() << moved;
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
        // Deleting first asks for confirmation. The answer to the stale question is armed before
        // "Ja" is pressed, because that question follows from the press. A move has no
        // confirmation, so it arms the stale answer directly.
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            AnswerStale(answer, &said);
            PressMessageBoxButton(box, QStringLiteral("Ja"));
        });
        w.deleteRecords();
    } else {
        AnswerStale(answer, &said);
        w.moveToGroup(2);
    }
    // Lets the watcher report again, so the window can pick up the file's final state for the
    // checks below.
    w.follower()->watcher().hold(false);
    QVERIFY2(said.startsWith(QStringLiteral("Der Eintrag wurde inzwischen an anderer Stelle geändert.")),
             qPrintable(said));
    QCOMPARE(ReadBytes(f.keys), expected);
    // Either way the window now shows the file as it is.
    QTRY_COMPARE(f.shows(QStringLiteral("Dort 3")), answer == ReloadCaption() || !deleting);
    QVERIFY(!f.shows(QStringLiteral("Hersteller 3")));
}

// Enter takes the default button and Escape the escape button. They must lead to different
// choices, and neither of them writes over the other change.
void StaleEditTest::questionDefaultsToReload_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(StaleChoice::Reload);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(StaleChoice::Cancel);
}

void StaleEditTest::questionDefaultsToReload()
{
    QFETCH(int, key);
    QFETCH(int, expected);
    Fixture f;
    QString defaultButton;
    QString escapeButton;
    WhenModalOf<QMessageBox>([&](QMessageBox* box) {
        // Both buttons are read while the box is open, and a missing one gives an empty caption
        // that fails the comparison instead of crashing.
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        QTest::keyClick(box, Qt::Key(key));
    });
    // The question is asked directly with a made-up change of record 3, so no file has to be
    // altered for this test.
    const StaleChoice choice = AskAboutStale(f.window.get(), RecordChangedElsewhere({3}, {}));
    QCOMPARE(defaultButton, ReloadCaption());
    QCOMPARE(escapeButton, StaleCancelCaption());
    QCOMPARE(int(choice), expected);
}

// Each row combines what the other window stores with what the user typed. A field only they
// changed is taken in, a field only the user changed keeps the typed text, and a field both
// changed differently keeps the typed text and is marked.
void StaleEditTest::reloadTakesInTheStoredRecord_data()
{
    QTest::addColumn<QString>("theirKey");   // empty: left as it was
    QTest::addColumn<int>("theirGroup");     // 0: left as it was
    QTest::addColumn<QString>("typedKey");   // empty: left as it was
    QTest::addColumn<QString>("typedRemark");
    QTest::addColumn<QString>("details");    // the question's lines below its sentence
    QTest::addColumn<QString>("shownKey");   // the dialog after "Neu laden"
    QTest::addColumn<int>("shownGroup");
    QTest::addColumn<QString>("keyMark");    // the key field's note, empty when unmarked
    QTest::addColumn<QByteArray>("saved");   // record 3's line after the next save

    // The texts contain umlauts and a dash outside ASCII, so they are decoded from UTF-8
    // explicitly.
    const auto t = [](const char* text) { return QString::fromUtf8(text); };
    // The details compare the dialog with the stored record, so the key is listed although the
    // user never touched it. After the reload the key is XYZ, the remark is still mein, and the
    // next save stores both.
    QTest::newRow("their key, my remark")
        << t("XYZ") << 0 << QString() << t("mein")
        << t("Schlüssel: hier KEY3 – dort XYZ\nBemerkung: hier mein – dort (leer)") << t("XYZ") << 1 << QString()
        << QByteArray("3;1;Hersteller 3;Programm;XYZ;mein;\r\n");
    // Both sides changed KEY3, to ABC here and XYZ there. The dialog keeps ABC and notes XYZ as
    // the stored value, and the next save writes ABC.
    QTest::newRow("both the key, otherwise")
        << t("XYZ") << 0 << t("ABC") << QString() << t("Schlüssel: hier ABC – dort XYZ") << t("ABC") << 1
        << t("gespeichert: XYZ") << QByteArray("3;1;Hersteller 3;Programm;ABC;;\r\n");
    // The question still comes, since the record did change, but it has no detail lines: typed and
    // stored values agree. For the same reason nothing is marked.
    QTest::newRow("both the key, alike")
        << t("XYZ") << 0 << t("XYZ") << QString() << QString() << t("XYZ") << 1 << QString()
        << QByteArray("3;1;Hersteller 3;Programm;XYZ;;\r\n");
    // Group 2 is taken over because only the other side changed it, while the typed ABC stays
    // unmarked because the stored key is still KEY3.
    QTest::newRow("their group, my key")
        << QString() << 2 << t("ABC") << QString() << t("Schlüssel: hier ABC – dort KEY3\nGruppe: hier Eins – dort Zwei")
        << t("ABC") << 2 << QString() << QByteArray("3;2;Hersteller 3;Programm;ABC;;\r\n");
}

void StaleEditTest::reloadTakesInTheStoredRecord()
{
    QFETCH(QString, theirKey);
    QFETCH(int, theirGroup);
    QFETCH(QString, typedKey);
    QFETCH(QString, typedRemark);
    QFETCH(QString, details);
    QFETCH(QString, shownKey);
    QFETCH(int, shownGroup);
    QFETCH(QString, keyMark);
    QFETCH(QByteArray, saved);
    Fixture f;
    QString said;
    bool askedAgain = false;
    bool stayed = true;
    WhenModalOf<EntryDialog>([&](EntryDialog* dialog) {
        if (!typedKey.isEmpty())
            dialog->keyEdit->setText(typedKey);
        // An empty text equals what record 3 already holds, so those rows leave the remark
        // unchanged.
        dialog->remarkEdit->setText(typedRemark);
        OtherWindowEdits(f, [&](KeyRecord& r) {
            if (!theirKey.isEmpty())
                r.Key = ToCp1252(theirKey);
            if (theirGroup != 0)
                r.Group = theirGroup;
        });
        // Taken before the reload, so that the comparison further down shows whether marking the
        // field moved or resized it.
        const QRect keyPlace = dialog->keyEdit->geometry();
        AnswerStale(ReloadCaption(), &said);
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->keyEdit->text(), shownKey);
        QCOMPARE(dialog->remarkEdit->text(), typedRemark);
        QCOMPARE(dialog->manufacturerBox->currentText(), QStringLiteral("Hersteller 3"));
        QCOMPARE(dialog->groupNumber(), shownGroup);
        QCOMPARE(dialog->keyEdit->toolTip(), keyMark);
        // The field carries a style exactly when it is marked, so an unmarked field must have an
        // empty style sheet.
        QCOMPARE(dialog->keyEdit->styleSheet().isEmpty(), keyMark.isEmpty());
        // isVisibleTo tells whether the label itself is hidden within the dialog. It is shown only
        // when there is a stored value to report.
        QCOMPARE(dialog->storedValuesLabel->isVisibleTo(dialog), !keyMark.isEmpty());
        if (!keyMark.isEmpty())
            QCOMPARE(dialog->storedValuesLabel->text(), QStringLiteral("Schlüssel ") + keyMark);
        // The mark keeps the field in its designed place.
        QCOMPARE(dialog->keyEdit->geometry(), keyPlace);
        // Nothing changed since "Neu laden": the save goes through unasked.
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            // Reached only if the second save asks again. The box is then cancelled so that the
            // test fails on the flag and does not hang.
            askedAgain = true;
            PressMessageBoxButton(box, StaleCancelCaption());
        });
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        stayed = dialog->isVisible();
    });
    f.window->editRecord();
    // The last handler waited for a question that should not come, so it is withdrawn before it
    // can catch a later box.
    StopWaitingForModal();
    // The details follow the sentence after a blank line. When the two versions agree, the
    // sentence stands alone.
    QCOMPARE(said, details.isEmpty() ? kStaleText : kStaleText + QStringLiteral("\n\n") + details);
    QVERIFY(!askedAgain);
    QVERIFY(!stayed);
    QCOMPARE(Line3(f), saved);
}

// Another change after "Neu laden" is asked about again, and "Neu laden"
// then marks a field both sides changed with the value stored.
void StaleEditTest::aSaveAfterReloadIsCheckedAgain()
{
    Fixture f;
    QString said;
    QString saidAgain;
    WhenModalOf<EntryDialog>([&](EntryDialog* dialog) {
        dialog->remarkEdit->setText(QStringLiteral("mein"));
        // First change: only the key, which the user has not touched, so the reload takes XYZ in.
        OtherWindowEdits(f, [](KeyRecord& r) { r.Key = "XYZ"; });
        AnswerStale(ReloadCaption(), &said);
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        QCOMPARE(dialog->keyEdit->text(), QStringLiteral("XYZ"));
        // Second change, made on top of the first: the stored record now has XYZ and wieder, and
        // the remark differs from the typed mein.
        OtherWindowEdits(f, [](KeyRecord& r) { r.Remark = "wieder"; });
        AnswerStale(ReloadCaption(), &saidAgain);
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        // Reloading writes nothing, so the file still holds exactly the other window's record.
        QCOMPARE(Line3(f), QByteArray("3;1;Hersteller 3;Programm;XYZ;wieder;\r\n"));
        QCOMPARE(dialog->remarkEdit->text(), QStringLiteral("mein"));
        QCOMPARE(dialog->remarkEdit->toolTip(), QStringLiteral("gespeichert: wieder"));
        QCOMPARE(dialog->storedValuesLabel->text(), QStringLiteral("Bemerkung gespeichert: wieder"));
        // Dialog and file agree on XYZ since the first reload, so the key is not marked in the
        // second one.
        QVERIFY(dialog->keyEdit->toolTip().isEmpty());
        // No answer is armed here. The file is unchanged since the second reload, so the save must
        // go through and close the dialog without a question.
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    });
    f.window->editRecord();
    // Only the remark is listed. The key taken in by the first reload no longer counts as a
    // difference.
    QCOMPARE(saidAgain, kStaleText + QStringLiteral("\n\nBemerkung: hier mein – dort wieder"));
    QCOMPARE(Line3(f), QByteArray("3;1;Hersteller 3;Programm;XYZ;mein;\r\n"));
}

// Escape on the question is "Abbrechen": nothing written, nothing taken in,
// and a later save is still checked.
void StaleEditTest::escapeOnTheQuestionWritesNothing()
{
    Fixture f;
    QString said;
    WhenModalOf<EntryDialog>([&](EntryDialog* dialog) {
        dialog->remarkEdit->setText(QStringLiteral("mein"));
        OtherWindowEdits(f, [](KeyRecord& r) { r.Key = "XYZ"; });
        // Taken after the other window's change, so the later comparison shows that Escape left
        // that change alone.
        const QByteArray theirs = ReadBytes(f.keys);
        WhenModalOf<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        QVERIFY(ModalSeen());
        QVERIFY(dialog->isVisible());
        QCOMPARE(ReadBytes(f.keys), theirs);
        // The stored XYZ is not taken in. Only a reload brings stored values into the dialog.
        QCOMPARE(dialog->keyEdit->text(), QStringLiteral("KEY3"));
        QCOMPARE(dialog->remarkEdit->text(), QStringLiteral("mein"));
        // Cancelling does not count as having accepted the other version, so the next save has to
        // raise the question again.
        AnswerStale(WriteAnywayCaption(), &said);
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    });
    f.window->editRecord();
    QVERIFY(said.startsWith(kStaleText));
    // Saving anyway writes the dialog's whole record, so the untouched KEY3 replaces the other
    // window's XYZ along with the typed remark.
    QCOMPARE(Line3(f), QByteArray("3;1;Hersteller 3;Programm;KEY3;mein;\r\n"));
}

// Provides main with an application object. The moc file is included after it because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(StaleEditTest)
#include "tst_stale_edit.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // Runs while static objects are initialised, before main, so the setting is in force when the
    // first Fixture creates its window. The returned value only serves to give the constant an
    // initialiser.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
