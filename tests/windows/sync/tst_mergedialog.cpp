// The merge dialog as the user opens it: the two versions of a record one
// above the other with the fields that differ marked, the choice visible at
// its opening size without scrolling, nothing cut at the font DPI desktops set
// for large text (ctest runs it at QT_FONT_DPI 144, scaling off), counts in
// the singular where there is one, and the answers handed back per record.
// With KEYHOARDS_SHOTS set, the dialog is saved there as merge-dialog-144dpi.png.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "windows/sync/MergeDialog.h"
#include "tests/support/TextFaults.h"

// Opens the merge dialog on hand-made plans and checks its layout, the marking of differences, the
// wording of counts and the choices it returns. Record() and Plan() supply the data, and each test
// builds its own dialogs and reads their widgets directly, so nothing passes from one test to the
// next. A differing record takes two table rows, the list's version above the copy's: record i,
// counted from 0, is on rows 2i and 2i+1. The layout test alone shows its dialog, and it needs the
// font DPI and screen size it checks first.
class MergeDialogTest final : public QObject {
    Q_OBJECT
private slots:
    void decisionShowsAtOpeningAndNothingIsCut();
    void differingFieldsAreMarked();
    void countsSayOneOrMany_data();
    void countsSayOneOrMany();
    void choicesComeBackPerRecord();
};

namespace {

// Stamp and device repeat the parts of the file name. OfListFile is not set here, so this stands
// for a copy of the key file; countsSayOneOrMany() sets it for the other kind.
const ConflictCopy kKeyCopy{"/daten/keylist.sync-conflict-20261217-144030-IEEEPWP.txt", SyncEngine::Syncthing,
                            "20261217-144030", "IEEEPWP"};

KeyRecord Record(int32_t group, const char* key, const char* remark)
{
    // The literal is split because "d" is a hex digit and would otherwise become part of the
    // escape \xFC. Records hold single-byte text, which the dialog shows as "Südwind".
    return KeyRecord{group, "S\xFC" "dwind Software", "Textmeister 2024", key, remark};
}

// A key file copy's plan with `onlyInCopy` new records, `differing` records of
// one id and other content (ids 1, 2, ...), and `onlyInList` records kept.
MergePlan Plan(size_t onlyInCopy, size_t differing, size_t onlyInList)
{
    MergePlan plan;
    // These numbers start at 100, away from the differing records, which count from 1.
    for (size_t i = 0; i < onlyInCopy; ++i)
        plan.OnlyInCopy.push_back({int32_t(100 + i), Record(1, "NEW24-8K3LQ-PW7ZD-M2NFA-44XRT", "Laptop")});
    // The key differs in every pair. The group differs from the second pair on: with i = 0 both
    // versions have group 1, after that the copy has group 2. That lets differingFieldsAreMarked()
    // tell a marked group from an unmarked one.
    for (size_t i = 0; i < differing; ++i)
        plan.Differing.push_back({int32_t(i + 1), Record(1, "TXM24-8K3LQ-PW7ZD-M2NFA-44XRT", "Einzelplatz, Rechnung M\xE4rz"),
                                  Record(i == 0 ? 1 : 2, "TXM24-9Z9ZZ-PW7ZD-M2NFA-44XRT", "Einzelplatz, Rechnung M\xE4rz")});
    // The plan carries only a count for these, not the records.
    plan.OnlyInList = onlyInList;
    return plan;
}

} // namespace

void MergeDialogTest::decisionShowsAtOpeningAndNothingIsCut()
{
    // Three differing records make six table rows, more than the checks below ask to see without
    // scrolling.
    MergePlan plan = Plan(2, 3, 4);
    plan.NotRecords = 3;
    MergeDialog dialog(nullptr, kKeyCopy, plan);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // The designed room: a 1280x720 screen, and whatever screen the dialog is on.
    QCOMPARE(dialog.logicalDpiY(), 144);
    // A precondition like the DPI above: on another screen the sizes measured below would say
    // nothing about the intended room.
    QCOMPARE(dialog.screen()->size(), QSize(1280, 720));
    // The frame counts too, so this is measured only once the window is exposed.
    const QSize outer = dialog.frameGeometry().size();
    QVERIFY2(outer.width() <= 1280 && outer.height() <= 720, qPrintable(QStringLiteral("%1x%2").arg(outer.width()).arg(outer.height())));
    QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
    // Comes back empty when no text is cut; otherwise its entries become the failure message.
    const QStringList faults = TextFaults(&dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    QTableWidget* table = dialog.differingTable;
    QVERIFY(table);
    // The visible part of the table, in the viewport coordinates that visualRect() uses as well.
    const QRect seen = table->viewport()->rect();
    for (int row = 0; row < table->rowCount(); ++row) {
        // The choice and both versions' captions show without scrolling, and whole.
        QComboBox* choice = dialog.differingChoice(row);
        // The box's position is relative to its own parent, so it is mapped to the viewport before
        // it is compared with `seen`.
        const QRect choiceAt(choice->mapTo(table->viewport(), QPoint(0, 0)), choice->size());
        // Only the first record, rows 0 and 1, has to be visible at opening. The width check
        // further down holds for every row.
        if (row < 2) {
            QVERIFY2(seen.contains(choiceAt), qPrintable(QStringLiteral("choice of row %1 at x %2, width %3 of %4")
                                                             .arg(row).arg(choiceAt.x()).arg(choiceAt.width()).arg(seen.width())));
            QVERIFY(seen.contains(table->visualRect(table->model()->index(row, MergeDialog::VersionColumn))));
        }
        QVERIFY2(choice->width() >= choice->sizeHint().width(),
                 qPrintable(QStringLiteral("\"%1\" gets %2 pixels, needs %3")
                                .arg(choice->currentText()).arg(choice->width()).arg(choice->sizeHint().width())));
    }
    // The cast is needed because QTableView makes sizeHintForColumn() protected, while the base
    // class has it public.
    for (const int column : {int(MergeDialog::NumberColumn), int(MergeDialog::VersionColumn), int(MergeDialog::GroupColumn)})
        QVERIFY2(table->columnWidth(column) >= static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column),
                 qPrintable(table->horizontalHeaderItem(column)->text()));
    // Confirms that the table has not scrolled sideways, so the positions checked here are those
    // the user sees first.
    QCOMPARE(table->horizontalScrollBar()->value(), 0);
    // So does the field that tells the two versions of the first record apart.
    for (const int row : {0, 1})
        QVERIFY(seen.contains(table->visualRect(table->model()->index(row, MergeDialog::FirstFieldColumn + 2))));

    const QString shots = qEnvironmentVariable("KEYHOARDS_SHOTS");
    if (!shots.isEmpty())
        QVERIFY(dialog.grab().save(QDir(shots).filePath(QStringLiteral("merge-dialog-144dpi.png"))));
}

void MergeDialogTest::differingFieldsAreMarked()
{
    MergeDialog dialog(nullptr, kKeyCopy, Plan(0, 2, 0));
    QTableWidget* table = dialog.differingTable;
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 4);
    // Bold type stands for the mark. The cell must have an item, since the pointer is used
    // unchecked.
    const auto marked = [&](int row, int column) { return table->item(row, column)->font().bold(); };
    // The fields follow the order of the record: manufacturer, program, key, remark, so the key is
    // at offset 2 and the remark at 3.
    const int key = MergeDialog::FirstFieldColumn + 2;
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(table->item(row, MergeDialog::VersionColumn)->text(),
                 row % 2 == 0 ? QStringLiteral("In der Liste") : QStringLiteral("In der Kopie"));
        QVERIFY2(marked(row, key), qPrintable(QString::number(row)));
        // Manufacturer and remark are the same in both versions, so neither may be marked.
        QVERIFY(!marked(row, MergeDialog::FirstFieldColumn));
        QVERIFY(!marked(row, MergeDialog::FirstFieldColumn + 3));
    }
    // Row 1 is the copy's version of the first record, so it shows the copy's key.
    QCOMPARE(table->item(1, key)->text(), QStringLiteral("TXM24-9Z9ZZ-PW7ZD-M2NFA-44XRT"));
    QCOMPARE(table->item(1, MergeDialog::FirstFieldColumn)->text(), QStringLiteral("Südwind Software"));
    // The group only of the second record.
    QVERIFY(!marked(0, MergeDialog::GroupColumn) && !marked(1, MergeDialog::GroupColumn));
    QVERIFY(marked(2, MergeDialog::GroupColumn) && marked(3, MergeDialog::GroupColumn));
    // The mark is more than bold type: the background has to differ from that of an unmarked cell
    // in the same row.
    QVERIFY(table->item(0, key)->background() != table->item(0, MergeDialog::FirstFieldColumn)->background());
}

void MergeDialogTest::countsSayOneOrMany_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("onlyInCopy");
    QTest::addColumn<QString>("differing");
    QTest::addColumn<QString>("onlyInList");
    QTest::addColumn<QString>("groups");
    // One and two are the values on either side of the change in wording. The "&" is the mnemonic
    // marker, which text() returns with the rest.
    QTest::newRow("one") << 1 << QStringLiteral("Nur in der Kopie: 1 Eintrag &übernehmen (neue Nummer, wo belegt)")
                         << QStringLiteral("Gleiche Nummer, anderer Inhalt: 1 Eintrag (Unterschiede hervorgehoben)")
                         << QStringLiteral("Nur in der Liste: 1 Eintrag, er bleibt erhalten.")
                         << QStringLiteral("Nur in der Kopie: 1 Gruppe, wird angefügt");
    QTest::newRow("two") << 2 << QStringLiteral("Nur in der Kopie: 2 Einträge &übernehmen (neue Nummer, wo belegt)")
                         << QStringLiteral("Gleiche Nummer, anderer Inhalt: 2 Einträge (Unterschiede hervorgehoben)")
                         << QStringLiteral("Nur in der Liste: 2 Einträge, sie bleiben erhalten.")
                         << QStringLiteral("Nur in der Kopie: 2 Gruppen, werden angefügt");
}

void MergeDialogTest::countsSayOneOrMany()
{
    QFETCH(int, count);
    QFETCH(QString, onlyInCopy);
    QFETCH(QString, differing);
    QFETCH(QString, onlyInList);
    QFETCH(QString, groups);
    const size_t n = static_cast<size_t>(count);
    // The same number goes into all three parts, so a single row checks three texts.
    MergeDialog dialog(nullptr, kKeyCopy, Plan(n, n, n));
    QCOMPARE(dialog.takeOnlyInCopyCheck->text(), onlyInCopy);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("differingLabel"))->text(), differing);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("onlyInListLabel"))->text(), onlyInList);

    // For a copy of the list file the same check box speaks of groups instead of entries, which
    // takes a second dialog with its own plan.
    ConflictCopy listCopy = kKeyCopy;
    listCopy.OfListFile = true;
    MergePlan groupPlan;
    // The name repeats, but it is the number of entries that counts: two of them give "2 Gruppen".
    groupPlan.GroupsOnlyInCopy.assign(n, "Spiele");
    MergeDialog listDialog(nullptr, listCopy, groupPlan);
    QCOMPARE(listDialog.takeOnlyInCopyCheck->text(), groups);
}

void MergeDialogTest::choicesComeBackPerRecord()
{
    MergePlan plan = Plan(1, 3, 0);
    // The second setting, Start1/Programm, is the one taken from the copy below; the first stays
    // untouched.
    plan.Settings = {{"Optionen", "Titel", "Meine", "Unsere"}, {"Start1", "Programm", "/bin/a", "/bin/b"}};
    MergeDialog dialog(nullptr, kKeyCopy, plan);
    // The enum value serves as the index, so the box must list its choices in the order of Take.
    dialog.differingChoice(0)->setCurrentIndex(static_cast<int>(Take::List));
    dialog.differingChoice(3)->setCurrentIndex(static_cast<int>(Take::Copy));   // the second record's lower row
    dialog.takeOnlyInCopyCheck->setChecked(false);
    // The cell holds a container widget, so the box is searched for inside it. Index 1 takes the
    // copy's value.
    dialog.settingsTable->cellWidget(1, MergeDialog::SettingChoiceColumn)->findChild<QComboBox*>()->setCurrentIndex(1);
    const MergeChoices choices = dialog.choices();
    QVERIFY(!choices.TakeOnlyInCopy);
    // Record 3 was never touched, so its Take::Both is the preset choice. Row 3 above belongs to
    // record 2, which shows that the lower row reaches the same choice.
    QCOMPARE(choices.Differing, (std::map<int32_t, Take>{{1, Take::List}, {2, Take::Copy}, {3, Take::Both}}));
    // Holds only the setting switched to the copy; the untouched title must not appear.
    QCOMPARE(choices.SettingsFromCopy, (std::set<std::pair<std::string, std::string>>{{"Start1", "Programm"}}));
}

QTEST_MAIN(MergeDialogTest)
#include "tst_mergedialog.moc"
