// The list view on its own, without a main window or any dialog: tabs, the
// ids of rows, the record to edit, the same-keys view and the reload that
// another program's change of the key file needs.

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "windows/main/ListView.h"
#include "store/KeyList.h"
#include "tests/support/GuiTestSupport.h"

namespace {

const QByteArray kList = "[Gruppen]\r\n1=B\xFCro\r\n2=A&B\r\n"
                         "[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=90\r\n"
                         "[Optionen]\r\nTitel=Testliste\r\n";
const QByteArray kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
// Records 1, 3 and 6 share a key (case and blanks aside), 2 and 5 another.
const QByteArray kRecords = "1;1;Alpha;ProgA;AAAAA-BBBBB;r1;\r\n"
                            "2;2;Beta;ProgB;CCCCC-DDDDD;r2;\r\n"
                            "3;1;Gamma;ProgC;aaaaa bbbbb;r3;\r\n"
                            "4;2;Delta;ProgD;EEEEE;r4;\r\n"
                            "5;0;Epsilon;ProgE;ccccc-ddddd;r5;\r\n"
                            "6;2;Zeta;ProgZ;AAAAABBBBB;r6;\r\n";

} // namespace

class ListViewTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<KeyList> list_;
    std::unique_ptr<ListView> view_;

    QString path(const QString& name) const { return dir_->filePath(name); }
    QString keyPath() const { return path(QStringLiteral("keylist.txt")); }

    // The ids the grid shows, in order, as its first column reads.
    QStringList shown() const
    {
        QStringList ids;
        const QAbstractItemModel* model = view_->grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            ids << model->index(row, 0).data().toString();
        return ids;
    }
    void open(const QByteArray& records)
    {
        WriteBytes(keyPath(), kHeader + records);
        list_->Open(QFile::encodeName(path(QStringLiteral("liste.ini"))).toStdString());
        view_->showList();
    }
    void startSameKeys()
    {
        view_->quickFilter()->setText(QStringLiteral("Beta"));
        QCOMPARE(view_->showSameKeys(), 5);
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        WriteBytes(path(QStringLiteral("liste.ini")), kList);
        list_ = std::make_unique<KeyList>();
        view_ = std::make_unique<ListView>(*list_);
        view_->resize(500, 300);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        open(kRecords);
    }
    void cleanup()
    {
        view_.reset();
        list_.reset();
    }

    void tabsShowGroupNamesAsWrittenAndTheFirstGroup()
    {
        QCOMPARE(view_->groupTabCaptions(), (QStringList{QStringLiteral("Büro"), QStringLiteral("A&B")}));
        // "&" is shown, not taken as a mnemonic.
        QCOMPARE(view_->tabs()->tabText(2), QStringLiteral("A&&B"));
        QCOMPARE(view_->currentTab(), 1);
        QCOMPARE(shown(), (QStringList{"1", "3"}));
        QCOMPARE(view_->columnWidths(), (std::vector<int>{30, 100, 110, 170, 90}));
    }

    // Ids come from the id column alone; the header, an empty row and an id
    // that is no number have none, so no command acts on them.
    void idOfRowReadsOnlyRecordIds()
    {
        open(kRecords + "Nr7;1;Kaputt;P;K;;\r\n");
        view_->setCurrentTab(0);
        const KeyTable& table = list_->Table();
        QVERIFY(!view_->idOfRow(0));   // the header "id"
        QCOMPARE(view_->idOfRow(1).value_or(-1), 1);
        QVERIFY(!view_->idOfRow(7));   // "Nr7"
        QVERIFY(!view_->idOfRow(table.RowCount() + 3));
        QCOMPARE(view_->shownIds(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    }

    // The record to edit is the file's, every field whole, with the tab's
    // group, or its own group on "Alle".
    void currentRecordIsWholeWithItsGroup()
    {
        const std::string remark(300, 'r');
        open(kRecords + "7;2;Lang;P;KEY7;" + QByteArray::fromStdString(remark) + ";\r\n");
        view_->setCurrentTab(0);
        view_->selectRow(7);
        KeyRecord record = view_->currentRecord();
        QCOMPARE(record.Remark, remark);
        QCOMPARE(record.Group, 2);
        view_->setCurrentTab(1);
        view_->selectRow(2);
        record = view_->currentRecord();
        QCOMPARE(record.Manufacturer, std::string("Gamma"));
        QCOMPARE(record.Group, 1);
        QCOMPARE(view_->currentKey(), QStringLiteral("aaaaa bbbbb"));
    }

    // The view opens on "Alle" with an old filter text cleared, so no
    // duplicate stays hidden, and says how many records it shows.
    void sameKeysShowEveryDuplicateWithACaption()
    {
        QSignalSpy mode(view_.get(), &ListView::sameKeysShownChanged);
        startSameKeys();
        QCOMPARE(view_->quickFilter()->text(), QString());
        QCOMPARE(view_->currentTab(), 0);
        QCOMPARE(shown(), (QStringList{"1", "3", "6", "2", "5"}));
        auto* caption = view_->findChild<QLabel*>(QStringLiteral("sameKeysCaption"));
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->text(), QStringLiteral("Doppelte Schlüssel: 5 Einträge"));
        QCOMPARE(mode.count(), 1);
        QCOMPARE(mode.at(0).at(0).toBool(), true);
    }

    void sameKeysWithoutDuplicatesLeaveTheViewAlone()
    {
        open("1;1;Alpha;ProgA;AAAAA;r1;\r\n2;2;Beta;ProgB;BBBBB;r2;\r\n");
        QCOMPARE(view_->showSameKeys(), 0);
        QVERIFY(!view_->showsSameKeys());
        QCOMPARE(shown(), (QStringList{"1", "2"}));
        QVERIFY(!view_->findChild<QLabel*>(QStringLiteral("sameKeysCaption"))->isVisible());
    }

    void sameKeysEndByEscTabOrTyping_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("after");   // the ids shown once the view ended
        const QStringList all = {"1", "2", "3", "4", "5", "6"};
        QTest::newRow("Esc") << QStringLiteral("esc") << all;
        QTest::newRow("click on Alle") << QStringLiteral("alle") << all;
        QTest::newRow("another tab") << QStringLiteral("tab2") << QStringList{"2", "4", "6"};
        QTest::newRow("typing a filter") << QStringLiteral("type") << QStringList{"4"};
    }
    void sameKeysEndByEscTabOrTyping()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, after);
        startSameKeys();
        QSignalSpy mode(view_.get(), &ListView::sameKeysShownChanged);
        if (how == QLatin1String("esc")) {
            view_->grid()->setFocus();
            QTest::keyClick(view_->grid(), Qt::Key_Escape);
        } else if (how == QLatin1String("alle") || how == QLatin1String("tab2")) {
            const int tab = how == QLatin1String("alle") ? 0 : 2;
            QTest::mouseClick(view_->tabs(), Qt::LeftButton, {}, view_->tabs()->tabRect(tab).center());
        } else {
            QTest::keyClicks(view_->quickFilter(), QStringLiteral("Delta"));
        }
        QVERIFY(!view_->showsSameKeys());
        QCOMPARE(mode.count(), 1);
        QCOMPARE(mode.at(0).at(0).toBool(), false);
        QVERIFY(!view_->findChild<QLabel*>(QStringLiteral("sameKeysCaption"))->isVisible());
        QCOMPARE(shown(), after);
    }

    // What the file watcher needs: after another program changed the key
    // file, the tab, the filter, the selection and the scroll place stay.
    void reloadKeepingViewKeepsWhatTheUserSees()
    {
        QByteArray many;
        for (int id = 1; id <= 200; ++id)
            many += QByteArray::number(id) + ";2;Hersteller" + QByteArray::number(id) + ";P;K" + QByteArray::number(id)
                    + ";;\r\n";
        open(many);
        view_->setCurrentTab(2);
        view_->quickFilter()->setText(QStringLiteral("Hersteller1"));
        view_->selectRow(view_->grid()->model()->rowCount());   // the last shown
        const std::vector<int32_t> selected = view_->selectedIds();
        QCOMPARE(selected.size(), size_t(1));
        view_->grid()->verticalScrollBar()->setValue(view_->grid()->verticalScrollBar()->maximum());
        const int scroll = view_->grid()->verticalScrollBar()->value();
        QVERIFY(scroll > 0);

        // Another program removes record 10, ahead of the selected one, and
        // adds one at the end: the selected record moves up a row.
        QByteArray changed = kHeader + many + "1000;2;Hersteller1000;P;K;;\r\n";
        changed.replace("10;2;Hersteller10;P;K10;;\r\n", "");
        WriteBytes(keyPath(), changed);
        view_->reloadKeepingView();

        QCOMPARE(view_->currentTab(), 2);
        QCOMPARE(view_->quickFilter()->text(), QStringLiteral("Hersteller1"));
        QVERIFY(!shown().contains(QStringLiteral("10")));
        QCOMPARE(view_->selectedIds(), selected);
        QCOMPARE(view_->idOfRow(view_->selectedRow()).value_or(-1), selected.front());
        QCOMPARE(view_->grid()->verticalScrollBar()->value(), scroll);
    }

    void reloadKeepingViewKeepsTheSameKeysView()
    {
        startSameKeys();
        WriteBytes(keyPath(), kHeader + kRecords + "7;1;Eta;ProgE;EEEEE;;\r\n");
        view_->reloadKeepingView();
        QVERIFY(view_->showsSameKeys());
        QCOMPARE(shown(), (QStringList{"1", "3", "6", "2", "5", "4", "7"}));
        QCOMPARE(view_->findChild<QLabel*>(QStringLiteral("sameKeysCaption"))->text(),
                 QStringLiteral("Doppelte Schlüssel: 7 Einträge"));
    }

    // Records another program appended join the rows the tab and the filter
    // show, after them, without the grid being reset: the selection, the
    // current record and the scroll place do not move.
    void appendedRowsJoinTheShownOnes_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QStringList>("added");
        // Records 1..200: even ids in group 1, odd ids in group 2.
        QTest::newRow("Alle") << 0 << QString() << QByteArray("201;1;Neu;P;K;;\r\n202;2;Neu;P;K;;\r\n")
                              << QStringList{"201", "202"};
        QTest::newRow("a group takes only its own")
            << 1 << QString() << QByteArray("201;2;Neu;P;K;;\r\n202;1;Neu;P;K;;\r\n203;0;Neu;P;K;;\r\n204;1;Neu;P;K;;\r\n")
            << QStringList{"202", "204"};
        QTest::newRow("none for this group") << 2 << QString() << QByteArray("202;1;Neu;P;K;;\r\n") << QStringList{};
        // The filter looks at the shown cells, ignoring case: not at the group
        // number, not across a separator.
        QTest::newRow("filter") << 0 << QStringLiteral("ersteller 1")
                                << QByteArray("201;1;HERSTELLER 1x;P;K;;\r\n202;1;Neu;Hersteller 1;K;;\r\n"
                                              "203;1;Hersteller;1;K;;\r\n204;1;Neu;P;K;;\r\n")
                                << QStringList{"201", "202"};
        QTest::newRow("group and filter")
            << 2 << QStringLiteral("ersteller 1")
            << QByteArray("201;1;Hersteller 1a;P;K;;\r\n203;2;Hersteller 1b;P;K;;\r\n205;2;Andere;P;K;;\r\n")
            << QStringList{"203"};
    }
    void appendedRowsJoinTheShownOnes()
    {
        QFETCH(int, tab);
        QFETCH(QString, filter);
        QFETCH(QByteArray, appended);
        QFETCH(QStringList, added);
        QByteArray many;
        for (int id = 1; id <= 200; ++id)
            many += QByteArray::number(id) + ";" + QByteArray::number(2 - id % 2) + ";Hersteller " +
                    QByteArray::number(id) + ";P;K" + QByteArray::number(id) + ";;\r\n";
        open(many);
        view_->setCurrentTab(tab);
        view_->quickFilter()->setText(filter);
        QAbstractItemModel* model = view_->grid()->model();
        QVERIFY(model->rowCount() > 4);
        // Two records selected in the middle, the current one the later, scrolled
        // so neither the first nor the last rows are in view.
        QItemSelectionModel* selection = view_->grid()->selectionModel();
        selection->setCurrentIndex(model->index(model->rowCount() / 2 + 1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->select(model->index(model->rowCount() / 2 - 2, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view_->grid()->scrollTo(view_->grid()->currentIndex(), QAbstractItemView::PositionAtCenter);
        const std::vector<int32_t> selected = view_->selectedIds();
        QCOMPARE(selected.size(), size_t(2));
        const int32_t current = view_->idOfRow(view_->selectedRow()).value_or(-1);
        const int scroll = view_->grid()->verticalScrollBar()->value();
        QVERIFY(scroll > 0);
        const QStringList before = shown();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);

        QFile file(keyPath());
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write(appended), appended.size());
        file.close();
        QCOMPARE(view_->follow().KeyFile, KeyList::RefreshResult::Kind::Appended);

        QCOMPARE(shown(), before + added);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserts.size(), added.isEmpty() ? 0 : 1);
        QCOMPARE(view_->currentTab(), tab);
        QCOMPARE(view_->quickFilter()->text(), filter);
        QCOMPARE(view_->selectedIds(), selected);
        QCOMPARE(view_->idOfRow(view_->selectedRow()).value_or(-1), current);
        QCOMPARE(view_->grid()->verticalScrollBar()->value(), scroll);
    }

    // A tab without records shows one empty row; what another program
    // appends to it takes that row's place instead of following it.
    void appendedRowsReplaceTheEmptyRowOfAnEmptyTab_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("no filter") << QString();
        QTest::newRow("filter") << QStringLiteral("a");
    }
    void appendedRowsReplaceTheEmptyRowOfAnEmptyTab()
    {
        QFETCH(QString, filter);
        open("1;1;Alpha;P;K1;;\r\n");
        view_->setCurrentTab(2);
        view_->quickFilter()->setText(filter);
        QCOMPARE(shown(), filter.isEmpty() ? QStringList{""} : QStringList{});
        QFile file(keyPath());
        QVERIFY(file.open(QIODevice::Append));
        file.write("2;2;Beta;P;K2;;\r\n3;2;Gamma;P;K3;;\r\n");
        file.close();
        QCOMPARE(view_->follow().KeyFile, KeyList::RefreshResult::Kind::Appended);
        QCOMPARE(shown(), (QStringList{"2", "3"}));
        QCOMPARE(view_->idOfRow(view_->selectedRow()).value_or(-1), 2);
    }

    // In the same-keys view an appended duplicate joins the view.
    void appendedDuplicateJoinsTheSameKeysView()
    {
        startSameKeys();
        QFile file(keyPath());
        QVERIFY(file.open(QIODevice::Append));
        file.write("7;1;Eta;ProgE;EEEEE;;\r\n8;2;Theta;ProgT;aaaaa-bbbbb;;\r\n");
        file.close();
        QCOMPARE(view_->follow().KeyFile, KeyList::RefreshResult::Kind::Appended);
        QVERIFY(view_->showsSameKeys());
        QCOMPARE(shown(), (QStringList{"1", "3", "6", "8", "2", "5", "4", "7"}));
    }
};

QTEST_MAIN(ListViewTest)
#include "tst_listview.moc"
