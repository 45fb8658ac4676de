// What the main window shows after a CSV import: the new records join the
// rows of "Alle" as another writer's append does (inserted, the model not
// reset, no second read at the next look at the files), selected as one
// range; a long import shows its progress.

#include <QAbstractItemModel>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "tests/support/ListFixture.h"
#include "windows/main/CommandProgress.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "store/exchange/CsvPreview.h"
#include "store/base/Errors.h"
#include "tests/support/GuiTestSupport.h"

namespace {

constexpr int kRows = 300;

// kRows rows in groups A and B (by name), keys NEU-1 to NEU-300; UTF-8.
QByteArray CsvRows()
{
    QByteArray bytes = "\xEF\xBB\xBFGruppe;Hersteller;Programm;Schl\xC3\xBCssel;Bemerkung\r\n";
    for (int i = 1; i <= kRows; ++i)
        bytes += QByteArray(i % 2 ? "A" : "B") + ";Hersteller;Programm " + QByteArray::number(i) + ";NEU-"
                 + QByteArray::number(i) + ";\r\n";
    return bytes;
}

// The ids of the selected rows, as the grid's first column reads them.
QStringList SelectedIds(QTableView* grid)
{
    QStringList ids;
    QModelIndexList rows = grid->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& row : rows)
        ids << row.data().toString();
    return ids;
}

} // namespace

class CsvImportShownTest final : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        CommandProgress::SetDelayForTests(CommandProgress::kDelayMs);
        list_.reset();
    }
    void newRecordsAreInsertedAndSelectedAsOneRange_data();
    void newRecordsAreInsertedAndSelectedAsOneRange();
    void scatteredIdsAreSelectedRunByRun();
    void longImportShowsItsSteps();

private:
    CsvImportOptions options() const
    {
        const QString file = WriteBytes(list_->path(QStringLiteral("neu.csv")), CsvRows());
        CsvImportOptions o;
        o.FileName = QFile::encodeName(file).toStdString();
        o.Format = GuessCsvFormat(o.FileName);
        return o;
    }
    std::unique_ptr<ListFixture> list_;
};

void CsvImportShownTest::newRecordsAreInsertedAndSelectedAsOneRange_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("inserted");   // on "Alle" the rows join; another tab is left for "Alle"
    QTest::addColumn<int>("shownNew");
    QTest::addRow("on Alle") << 0 << QString() << true << kRows;
    // NEU-1, NEU-10 to 19 and NEU-100 to 199: the shown new rows follow one another.
    QTest::addRow("on Alle, filtered") << 0 << QStringLiteral("neu-1") << true << 111;
    QTest::addRow("on a group tab") << 1 << QString() << false << kRows;
}

void CsvImportShownTest::newRecordsAreInsertedAndSelectedAsOneRange()
{
    QFETCH(int, tab);
    QFETCH(QString, filter);
    QFETCH(bool, inserted);
    QFETCH(int, shownNew);
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    MainWindow* main = list_->main();
    ListView* view = main->view();
    view->setCurrentTab(tab);
    view->quickFilter()->setText(filter);
    QTableView* grid = view->grid();
    QAbstractItemModel* model = grid->model();
    const int before = model->rowCount();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy insertions(model, &QAbstractItemModel::rowsInserted);

    CsvOutcome outcome;
    try {
        outcome = main->importCsv(options());
    } catch (const AppError& e) {
        QFAIL(e.text().c_str());
    }

    QCOMPARE(outcome.Records, size_t(kRows));
    QCOMPARE(view->currentTab(), 0);
    QCOMPARE(model->rowCount(), (inserted ? before : filter.isEmpty() ? 10 : 0) + shownNew);
    if (inserted) {
        QCOMPARE(resets.count(), 0);
        QCOMPARE(insertions.count(), 1);
        QCOMPARE(insertions.at(0).at(1).toInt(), before);
        QCOMPARE(insertions.at(0).at(2).toInt(), before + shownNew - 1);
    }
    // One range for the rows that follow one another, however many they are.
    QCOMPARE(grid->selectionModel()->selection().size(), 1);
    const QStringList selected = SelectedIds(grid);
    QCOMPARE(selected.size(), shownNew);
    QCOMPARE(selected.front(), QStringLiteral("11"));
    QCOMPARE(grid->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("11"));
    QCOMPARE(model->index(model->rowCount() - 1, 0).data().toString(),
             filter.isEmpty() ? QStringLiteral("310") : QStringLiteral("209"));

    // What the import wrote counts as read: the next look at the files reads nothing anew.
    resets.clear();
    QCOMPARE(view->follow().KeyFile, KeyList::RefreshResult::Kind::Unchanged);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(SelectedIds(grid), selected);
}

void CsvImportShownTest::scatteredIdsAreSelectedRunByRun()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    ListView* view = list_->main()->view();
    view->setCurrentTab(0);
    view->selectIds({2, 3, 4, 7, 8, 10}, 7);
    const QItemSelection selection = view->grid()->selectionModel()->selection();
    QCOMPARE(selection.size(), 3);
    QCOMPARE(selection.at(0).top(), 1);
    QCOMPARE(selection.at(0).bottom(), 3);
    QCOMPARE(selection.at(1).top(), 6);
    QCOMPARE(selection.at(1).bottom(), 7);
    QCOMPARE(selection.at(2).top(), 9);
    QCOMPARE(selection.at(2).bottom(), 9);
    QCOMPARE(view->selectedIds(), (std::vector<int32_t>{2, 3, 4, 7, 8, 10}));
    QCOMPARE(view->grid()->currentIndex().row(), 6);
}

void CsvImportShownTest::longImportShowsItsSteps()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    MainWindow* main = list_->main();
    CommandProgress::SetDelayForTests(0);
    // Looks at every pass of the event loop that the import lets run.
    QStringList seen;
    QTimer look;
    look.setInterval(0);
    connect(&look, &QTimer::timeout, [&] {
        const auto* progress = main->findChild<QProgressDialog*>(QStringLiteral("commandProgress"));
        if (progress && progress->isVisible() && !seen.contains(progress->labelText()))
            seen << progress->labelText();
    });
    look.start();
    main->importCsv(options());
    look.stop();
    QCOMPARE(seen, (QStringList{QString::fromUtf8("Die Einträge werden importiert …"),
                                QString::fromUtf8("Die neuen Einträge werden angezeigt …")}));
    QVERIFY(!main->findChild<QProgressDialog*>(QStringLiteral("commandProgress")));
}

QTEST_MAIN(CsvImportShownTest)
#include "tst_csvimportshown.moc"
