// The grid's model over a loaded key table: consistent under the toolkit's
// model tester, and it keeps the cells of the last row it was asked for, so
// cases change the table under it and check that no cell of before is shown.

#include <QAbstractItemModelTester>
#include <QFile>
#include <QtTest>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "windows/main/KeyTableModel.h"
#include "store/keyfile/KeyFile.h"
#include "store/KeyList.h"
#include "store/keyfile/KeyTable.h"
#include "tests/support/GuiTestSupport.h"

class KeyTableModelTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::string keyFile() const { return dir.filePath(QStringLiteral("keylist.txt")).toStdString(); }
    void write(const std::string& bytes) const
    {
        std::ofstream out(keyFile(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static QString cell(const KeyTableModel& model, int row, int col)
    {
        return model.data(model.index(row, col)).toString();
    }

private slots:
    void reloadShowsTheNewCells()
    {
        // Same sizes, so the second file lands in the first one's storage.
        const std::string first = "id;Gruppe;H;P\r\n1;1;Alpha;Beta;\r\n2;1;Gamma;Delta;\r\n";
        const std::string second = "id;Gruppe;H;P\r\n1;1;\xC4pfel;Birne;\r\n2;1;Kirsc;Pflaume;\r\n";
        ListState state;
        state.KeyFileName = keyFile();
        KeyTable table;
        KeyTableModel model(table);
        model.setColumns(3);
        write(first);
        LoadRows(state, table, 0);
        QCOMPARE(cell(model, 0, 1), QStringLiteral("Alpha"));
        QCOMPARE(cell(model, 1, 2), QStringLiteral("Delta"));
        write(second);
        model.beginReload();
        LoadRows(state, table, 0);
        model.endReload();
        QCOMPARE(cell(model, 1, 2), QStringLiteral("Pflaume"));
        QCOMPARE(cell(model, 1, 1), QStringLiteral("Kirsc"));
        // Even a change that no reload brackets is seen.
        write(first);
        LoadRows(state, table, 0);
        QCOMPARE(cell(model, 1, 1), QStringLiteral("Gamma"));
        QCOMPARE(cell(model, 0, 1), QStringLiteral("Alpha"));
        QCOMPARE(cell(model, 0, 2), QStringLiteral("Beta"));
    }

    void cellsWrittenOneByOneAndFarColumns()
    {
        ListState state;
        state.KeyFileName = keyFile();
        std::string line = "1;1";
        for (int c = 1; c <= 20; ++c)
            line += ";f" + std::to_string(c);
        write("id;Gruppe;H\r\n" + line + "\r\n");
        KeyTable table;
        KeyTableModel model(table);
        model.setColumns(21);
        LoadRows(state, table, 0);
        QCOMPARE(cell(model, 0, 3), QStringLiteral("f3"));
        QCOMPARE(cell(model, 0, 20), QStringLiteral("f20"));
        QCOMPARE(cell(model, 0, 0), QStringLiteral("1"));
        table.AssignCell(1, RecordColumn::Key, "neu");
        QCOMPARE(cell(model, 0, 3), QStringLiteral("neu"));
        QCOMPARE(cell(model, 0, 4), QStringLiteral("f4"));
    }

    // Checked by the toolkit's own model tester through loads, filters and column changes.
    void staysConsistentThroughReloads()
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
};

QTEST_MAIN(KeyTableModelTest)
#include "tst_keytablemodel.moc"
