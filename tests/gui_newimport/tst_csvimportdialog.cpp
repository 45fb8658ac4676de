// The CSV import dialog driven through the real main window: open a German
// Excel file, assign a column, see the preview, OK, the records selected, undo.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "ListFixture.h"
#include "windows/CsvImportDialog.h"
#include "windows/ListView.h"
#include "windows/MainWindow.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// Saved by German Excel as "CSV (Trennzeichen-getrennt)": ";", Windows-1252,
// a line break inside a quoted cell, an unknown caption for the manufacturer.
const QByteArray kExcelFile = QByteArrayLiteral(
    "Anbieter;Produkt;Lizenzschl\xFCssel;Bemerkung;Gruppe\r\n"
    "Microsoft;Office 2019;abcde-fghij-klmno-pqrst-uvw12;\"Gekauft 2019\r\nRechnung 12\";A\r\n"
    "M\xFCller GmbH;Stra\xDF" "enplan 5;XY12-3456;;Neu\r\n"
    "Corel;Draw;KEY-3;doppelt;B\r\n");

// Chooses by keyboard as a user would: Home goes to the first entry, then one Down for each step.
// Index 0 stays on the first entry.
void pickItem(QComboBox* box, int index)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// Enters a path in the file name field and confirms it with Return, so no file chooser has to be
// driven.
void openTyped(CsvImportDialog* dlg, const QString& path)
{
    dlg->fileNameEdit->setFocus();
    dlg->fileNameEdit->setText(path);
    QTest::keyClick(dlg->fileNameEdit, Qt::Key_Return);
}

} // namespace

// Each case builds its own ListFixture with two groups and ten keys and writes the file to import
// into the fixture's folder. The first case goes through the menu and the modal dialog; the other
// two construct the dialog directly and show it without blocking, so they can work on it step by
// step.
class TestCsvImport final : public QObject {
    Q_OBJECT
private slots:
    // Runs after a failed case too, so the next one never meets an old window or its files.
    void cleanup() { list_.reset(); }
    void wholeRoadFromFileToUndo();
    void emptyFileKeepsTheDialogOpen();
    void largerFontCutsNoText();

private:
    std::unique_ptr<ListFixture> list_;
};

void TestCsvImport::wholeRoadFromFileToUndo()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    MainWindow* main = list_->main();
    const QString file = WriteBytes(list_->path(QStringLiteral("excel.csv")), kExcelFile);
    QString shown;
    QString counts;
    // Registered before the menu action is triggered, because that call returns only when the
    // dialog has closed. The message box that follows OK gets its own handler inside this one.
    WhenModalOf<CsvImportDialog>([&](CsvImportDialog* dlg) {
        openTyped(dlg, file);
        QCOMPARE(dlg->separatorBox->currentText(), QStringLiteral("Semikolon"));
        QCOMPARE(dlg->encodingBox->currentText(), QStringLiteral("Windows-1252"));
        QVERIFY(dlg->captionsCheck->isChecked());
        // Three records: the caption row is not counted, and the line break inside the quoted cell
        // does not start a new row.
        QCOMPARE(dlg->previewTable->rowCount(), 3);
        QCOMPARE(dlg->previewTable->item(1, 0)->text(), QString::fromUtf8("Müller GmbH"));
        // The preview shows the cell as it is in the file, with its line break. The import stores
        // a space there, as the check of the key file below shows.
        QCOMPARE(dlg->previewTable->item(0, 3)->text(), QStringLiteral("Gekauft 2019\r\nRechnung 12"));
        QVERIFY(!dlg->previewTable->item(0, 3)->toolTip().isEmpty());   // marked: a line break
        QVERIFY(dlg->previewTable->item(0, 0)->toolTip().isEmpty());
        // The boxes carry the zero-based column of the file, with -1 for none: "Produkt" is 1,
        // "Lizenzschlüssel" 2 and "Gruppe" 4.
        QCOMPARE(dlg->keyColumnBox->currentData().toInt(), 2);
        QCOMPARE(dlg->programColumnBox->currentData().toInt(), 1);
        QCOMPARE(dlg->groupColumnBox->currentData().toInt(), 4);
        QCOMPARE(dlg->manufacturerColumnBox->currentData().toInt(), -1);   // "Anbieter" is no known caption
        // Entry 1 of the box stands for column 0, so an entry's index is one higher than its
        // column.
        pickItem(dlg->manufacturerColumnBox, 1);                             // the user assigns it
        QCOMPARE(dlg->manufacturerColumnBox->currentData().toInt(), 0);
        counts = dlg->countsLabel->text();
        // The row the import leaves out is marked in the preview, with why.
        QCOMPARE(dlg->previewTable->verticalHeaderItem(2)->toolTip(),
                 QString::fromUtf8("Wird ausgelassen: der Schlüssel steht schon in der Liste"));
        QVERIFY(dlg->previewTable->verticalHeaderItem(0)->toolTip().isEmpty());
        WhenModal([&](QWidget* box) {
            shown = MessageBoxText(box);
            PressMessageBoxButton(box, QStringLiteral("OK"));
        });
        QTest::mouseClick(dlg->okButton, Qt::LeftButton);
    });
    main->findChild<QAction*>(QStringLiteral("csvImportItem"))->trigger();
    QVERIFY(ModalSeen());

    // Of three records, KEY-3 is already in the list, which leaves two. "Zeile 3" counts records
    // without the caption row; in the file's own lines that record would be the fifth, since the
    // quoted break takes up a line as well.
    const QString expectedCounts = QString::fromUtf8(
        "2 Einträge werden importiert. Ausgelassen: 1 Schlüssel steht schon in der Liste (Zeile 3). 1 Feld wird "
        "ersetzt. "
        "Neue Gruppen: Neu.");
    QCOMPARE(counts, expectedCounts);
    QCOMPARE(shown, QString::fromUtf8("2 Einträge wurden importiert. Ausgelassen: 1 Schlüssel steht schon in der "
                                      "Liste (Zeile 3). 1 Feld ersetzt. Neue Gruppen: Neu."));
    // The new records continue the ids at 11. The first key is stored in capitals, and "Neu" has
    // become group 3. The literal is split after \xDF because the following "e" would otherwise be
    // read as another hex digit.
    QVERIFY(ReadBytes(list_->keyPath()).endsWith(
        "11;1;Microsoft;Office 2019;ABCDE-FGHIJ-KLMNO-PQRST-UVW12;Gekauft 2019 Rechnung 12;\r\n"
        "12;3;M\xFCller GmbH;Stra\xDF" "enplan 5;XY12-3456;;\r\n"));
    QVERIFY(ReadBytes(list_->listPath()).contains("3=Neu\r\n"));
    QCOMPARE(main->view()->groupTabCaptions(), (QStringList{"A", "B", "Neu"}));
    // The two new records are in groups 1 and 3, so they can be selected together only on a tab
    // that is not limited to one group. Tab 0 is that tab, and groupTabCaptions leaves it out.
    QCOMPARE(main->view()->currentTab(), 0);
    std::vector<QString> selected;
    for (int row : main->view()->selectedRows())
        selected.push_back(main->view()->cellText(row, RecordColumn::Id));
    QCOMPARE(selected, (std::vector<QString>{"11", "12"}));

    // One menu entry for each group: A, B and the new one.
    QCOMPARE(main->findChild<QMenu*>(QStringLiteral("moveMenu"))->actions().size(), 3);

    // Undo while the new group's tab is shown: its tab and menu item go with it.
    main->view()->setCurrentTab(3);
    QCOMPARE(main->view()->shownIds(), (std::vector<int32_t>{12}));
    QAction* undo = main->findChild<QAction*>(QStringLiteral("undoItem"));
    QVERIFY(undo->isEnabled());
    undo->trigger();
    // Undo has to bring back both files byte for byte: the keys and the list file that had gained
    // "3=Neu".
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10);
    QCOMPARE(ReadBytes(list_->listPath()), kListAB);
    // The group the import added goes from the tabs at once, not at the next look at the files.
    QCOMPARE(main->view()->groupTabCaptions(), (QStringList{"A", "B"}));
    QCOMPARE(main->findChild<QMenu*>(QStringLiteral("moveMenu"))->actions().size(), 2);
    // Tab 3 was the current one and no longer exists, so the view falls back to the last remaining
    // tab, 2, and shows the records of group B.
    QCOMPARE(main->view()->currentTab(), 2);
    QCOMPARE(main->view()->shownIds(), (std::vector<int32_t>{1, 3, 5, 7, 9}));
}

void TestCsvImport::emptyFileKeepsTheDialogOpen()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    // A lone line end counts as empty, although the file is not zero bytes long.
    const QString file = WriteBytes(list_->path(QStringLiteral("leer.csv")), "\r\n");
    CsvImportDialog dlg(list_->main(), list_->main()->list());
    dlg.show();
    openTyped(&dlg, file);
    QString error;
    // Has to wait before OK is clicked, because the click does not return until the error box is
    // closed.
    WhenModal([&](QWidget* box) {
        error = MessageBoxText(box);
        PressMessageBoxButton(box, QStringLiteral("OK"));
    });
    QTest::mouseClick(dlg.okButton, Qt::LeftButton);
    QVERIFY(error.startsWith(QStringLiteral("Die Datei ist leer. Es wurde nichts importiert.")));
    // The dialog stays open with the path still filled in, so the user can correct it or choose
    // another file.
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.fileNameEdit->text(), file);
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10);
}

// Every caption, check box and button shows its whole text at a larger font;
// with KEYHOARDS_SHOTS set, the dialog on the Excel file is saved there.
void TestCsvImport::largerFontCutsNoText()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    const QString file = WriteBytes(list_->path(QStringLiteral("excel.csv")), kExcelFile);
    CsvImportDialog dlg(list_->main(), list_->main()->list());
    openTyped(&dlg, file);
    QTest::qWait(10);   // the counts follow the preview
    const QString shots = qEnvironmentVariable("KEYHOARDS_SHOTS");
    if (!shots.isEmpty()) {
        dlg.show();
        QVERIFY(dlg.grab().save(QDir(shots).filePath(QStringLiteral("csv-import-dialog.png"))));
    }
    QFont font = dlg.font();
    // Enlarges relative to the current font, for example from 10 to 16 points, so the check does
    // not depend on the desktop's default size.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    dlg.setFont(font);
    dlg.show();
    // Lets the layout react to the new font before widths are read.
    QCoreApplication::processEvents();
    // Makes sure the preview and counts were filled, since a dialog without its texts would pass
    // the width check too easily.
    QVERIFY(dlg.countsLabel->text().contains(QStringLiteral("importiert")));
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            continue;
        // A wrapping label may be narrower than its hint, because its text continues on the next
        // line.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap())
            continue;
        // Narrower than the size hint means that text is cut off. The message gives the object
        // name and class, so the widget can be found.
        QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
    }
}

QTEST_MAIN(TestCsvImport)
#include "tst_csvimportdialog.moc"
