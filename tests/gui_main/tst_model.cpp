// The grid's model over a loaded key table, checked by the toolkit's own model
// tester through loads, filters and column changes.

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "windows/KeyTableModel.h"
#include "store/KeyList.h"
#include "tests/support/GuiTestSupport.h"

class KeyTableModelTest final : public QObject {
    Q_OBJECT
private slots:
    void staysConsistentThroughReloads();
};

void KeyTableModelTest::staysConsistentThroughReloads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = WriteBytes(dir.filePath(QStringLiteral("list.ini")),
                                    "[Gruppen]\r\n1=Eins\r\n2=Zwei\r\n[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=100\r\n"
                                    "4=100\r\n5=100\r\n");
    QByteArray keys = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
    for (int id = 1; id <= 40; ++id)
        keys += QByteArray::number(id) + ';' + QByteArray::number(id % 3) + ";H;P;K" + QByteArray::number(id) + ";;\r\n";
    WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), keys);

    KeyList keyList;
    keyList.Open(QFile::encodeName(list).toStdString());
    KeyTableModel model(keyList.Table());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    model.setColumns(5);
    struct Step {
        int filter;
        int rows;   // model rows: the header row is not one
    };
    // 40 records: 14 in group 1, 13 in group 2, 13 without; an empty group still shows one empty row.
    const Step steps[] = {{0, 40}, {1, 14}, {2, 13}, {7, 1}, {0, 40}};
    for (const Step& step : steps) {
        model.beginReload();
        keyList.Load(step.filter);
        model.endReload();
        QCOMPARE(model.rowCount(), step.rows);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Hersteller"));
    }
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("K1"));
    model.setColumns(3);
    QCOMPARE(model.columnCount(), 3);
    model.setColumns(6);
    QCOMPARE(model.columnCount(), 6);
}

QTEST_MAIN(KeyTableModelTest)
#include "tst_model.moc"
