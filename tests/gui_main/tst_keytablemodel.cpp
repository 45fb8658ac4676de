// The grid's model keeps the cells of the last row it was asked for; these
// cases change the table under it and check that no cell of before is shown.

#include <QtTest>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "windows/KeyTableModel.h"
#include "store/KeyFile.h"
#include "store/KeyTable.h"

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
        table.AssignCell(3, 1, "neu");
        QCOMPARE(cell(model, 0, 3), QStringLiteral("neu"));
        QCOMPARE(cell(model, 0, 4), QStringLiteral("f4"));
    }
};

QTEST_MAIN(KeyTableModelTest)
#include "tst_keytablemodel.moc"
