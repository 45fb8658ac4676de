// The CSV import dialog driven through the real main window: open a German
// Excel file, assign a column, see the preview, OK, the records selected, undo.

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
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
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "tests/support/ListFixture.h"
#include "appkit/Cp1252.h"
#include "windows/imports/CsvImportDialog.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// Saved by German Excel as "CSV (Trennzeichen-getrennt)": ";", Windows-1252,
// a line break inside a quoted cell, an unknown caption for the manufacturer.
const QByteArray kExcelFile = QByteArrayLiteral(
    "Anbieter;Produkt;Lizenzschl\xFCssel;Bemerkung;Gruppe\r\n"
    "Microsoft;Office 2019;abcde-fghij-klmno-pqrst-uvw12;\"Gekauft 2019\r\nRechnung 12\";A\r\n"
    "M\xFCller GmbH;Stra\xDF" "enplan 5;XY12-3456;;Neu\r\n"
    "Corel;Draw;KEY-3;doppelt;B\r\n");

// A password manager's export: keys that tell capitals apart, a note over two lines.
const QByteArray kPasswordFile = QByteArrayLiteral(
    "Title,Username,Password,Notes\n"
    "Mail,anna,geheim123,\"erste Zeile\nzweite\"\n"
    "Router,admin,ROUTER-2024,\n");

// A Windows key finder's default export: no caption line, the product id
// (digits with a short letter tail) before the product key.
const QByteArray kKeyFinderFile = QByteArrayLiteral(
    "Windows 10 Pro,00330-80000-00000-AA456,W269N-WFGWX-YVC9B-4J6C9-T83GX,C:\\Windows,,19045,BUERO-PC\r\n"
    "Office 2019,00414-20000-00000-AA123,NMMKJ-6RK4F-KMJVX-8D9MJ-6MWKP,C:\\Office,,16,BUERO-PC\r\n");

// Saved by hand: ";" between fields, a row without its last field, and an
// opening quotation mark in line 5 that nothing closes.
const QByteArray kUnclosedQuoteFile = QByteArrayLiteral(
    "Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n"
    "Microsoft;Office;KEY-00001;gekauft 2019\r\n"
    "Adobe;Photoshop;KEY-00002\r\n"
    "Corel;Draw;KEY-00003;ok\r\n"
    "Avira;Antivirus;KEY-00004;\"Zoll 3,5\r\n"
    "EA;FIFA;KEY-00005;ok\r\n"
    "Ubisoft;Anno;KEY-00006;\r\n");

void pickItem(QComboBox* box, int index)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

void openTyped(CsvImportDialog* dlg, const QString& path)
{
    dlg->fileNameEdit->setFocus();
    dlg->fileNameEdit->setText(path);
    QTest::keyClick(dlg->fileNameEdit, Qt::Key_Return);
}

} // namespace

class TestCsvImport final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { list_.reset(); }
    void wholeRoadFromFileToUndo();
    void emptyFileKeepsTheDialogOpen();
    void largerFontCutsNoText();
    void keysKeepTheirCaseUnlessTicked();
    void keyFinderExportWithoutCaptions();
    void separatorFromCaptionsAndUnclosedQuote();
    void typedPathLoadsWhenLeavingTheField();
    void fitsTheScreenWithButtonsAndCounts();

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
    WhenModalOf<CsvImportDialog>([&](CsvImportDialog* dlg) {
        openTyped(dlg, file);
        QCOMPARE(dlg->separatorBox->currentText(), QStringLiteral("Semikolon"));
        QCOMPARE(dlg->encodingBox->currentText(), QStringLiteral("Windows-1252"));
        QVERIFY(dlg->captionsCheck->isChecked());
        QCOMPARE(dlg->previewTable->rowCount(), 3);
        QCOMPARE(dlg->previewTable->item(1, 0)->text(), QString::fromUtf8("Müller GmbH"));
        // Shown as the key file will hold it.
        QCOMPARE(dlg->previewTable->item(0, 3)->text(), QStringLiteral("Gekauft 2019 Rechnung 12"));
        QVERIFY(!dlg->previewTable->item(0, 3)->toolTip().isEmpty());   // marked: a line break
        QVERIFY(dlg->previewTable->item(0, 0)->toolTip().isEmpty());
        QCOMPARE(dlg->keyColumnBox->currentData().toInt(), 2);
        QCOMPARE(dlg->programColumnBox->currentData().toInt(), 1);
        QCOMPARE(dlg->groupColumnBox->currentData().toInt(), 4);
        QCOMPARE(dlg->manufacturerColumnBox->currentData().toInt(), -1);   // "Anbieter" is no known caption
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

    const QString expectedCounts = QString::fromUtf8(
        "2 Einträge werden importiert. Ausgelassen: 1 Schlüssel steht schon in der Liste (Zeile 3). 1 Feld wird "
        "ersetzt. "
        "Neue Gruppen: Neu.");
    QCOMPARE(counts, expectedCounts);
    QCOMPARE(shown, QString::fromUtf8("2 Einträge wurden importiert. Ausgelassen: 1 Schlüssel steht schon in der "
                                      "Liste (Zeile 3). 1 Feld ersetzt. Neue Gruppen: Neu."));
    QVERIFY(ReadBytes(list_->keyPath()).endsWith(
        "11;1;Microsoft;Office 2019;abcde-fghij-klmno-pqrst-uvw12;Gekauft 2019 Rechnung 12;\r\n"
        "12;3;M\xFCller GmbH;Stra\xDF" "enplan 5;XY12-3456;;\r\n"));
    QVERIFY(ReadBytes(list_->listPath()).contains("3=Neu\r\n"));
    QCOMPARE(main->view()->groupTabCaptions(), (QStringList{"A", "B", "Neu"}));
    QCOMPARE(main->view()->currentTab(), 0);
    std::vector<QString> selected;
    for (int row : main->view()->selectedRows())
        selected.push_back(main->view()->cellText(row, RecordColumn::Id));
    QCOMPARE(selected, (std::vector<QString>{"11", "12"}));

    QCOMPARE(main->findChild<QMenu*>(QStringLiteral("moveMenu"))->actions().size(), 3);

    // Undo while the new group's tab is shown: its tab and menu item go with it.
    main->view()->setCurrentTab(3);
    QCOMPARE(main->view()->shownIds(), (std::vector<int32_t>{12}));
    QAction* undo = main->findChild<QAction*>(QStringLiteral("undoItem"));
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(ReadBytes(list_->keyPath()), kKeysTo10);
    QCOMPARE(ReadBytes(list_->listPath()), kListAB);
    // The group the import added goes from the tabs at once, not at the next look at the files.
    QCOMPARE(main->view()->groupTabCaptions(), (QStringList{"A", "B"}));
    QCOMPARE(main->findChild<QMenu*>(QStringLiteral("moveMenu"))->actions().size(), 2);
    QCOMPARE(main->view()->currentTab(), 2);
    QCOMPARE(main->view()->shownIds(), (std::vector<int32_t>{1, 3, 5, 7, 9}));
}

void TestCsvImport::emptyFileKeepsTheDialogOpen()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    const QString file = WriteBytes(list_->path(QStringLiteral("leer.csv")), "\r\n");
    CsvImportDialog dlg(list_->main(), list_->main()->list());
    dlg.show();
    openTyped(&dlg, file);
    QString error;
    WhenModal([&](QWidget* box) {
        error = MessageBoxText(box);
        PressMessageBoxButton(box, QStringLiteral("OK"));
    });
    QTest::mouseClick(dlg.okButton, Qt::LeftButton);
    QVERIFY(error.startsWith(QStringLiteral("Die Datei ist leer. Es wurde nichts importiert.")));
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
    font.setPointSizeF(font.pointSizeF() * 1.6);
    dlg.setFont(font);
    dlg.show();
    QCoreApplication::processEvents();
    QVERIFY(dlg.countsLabel->text().contains(QStringLiteral("importiert")));
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap())
            continue;
        QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
    }
}

// Unticked at opening, the preview and the key file keep a password's small
// letters; ticked, the preview shows the key as it will be stored and the
// counts say how many keys change.
void TestCsvImport::keysKeepTheirCaseUnlessTicked()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    const QString file = WriteBytes(list_->path(QStringLiteral("passwords.csv")), kPasswordFile);
    CsvImportDialog dlg(list_->main(), list_->main()->list());
    openTyped(&dlg, file);
    QTest::qWait(10);
    QVERIFY(!dlg.upperCaseCheck->isChecked());
    QCOMPARE(dlg.keyColumnBox->currentData().toInt(), 2);
    QCOMPARE(dlg.previewTable->item(0, 2)->text(), QStringLiteral("geheim123"));
    QVERIFY(dlg.previewTable->item(0, 2)->toolTip().isEmpty());
    // A line break is stored as a blank, and the preview says so.
    QCOMPARE(dlg.previewTable->item(0, 3)->text(), QStringLiteral("erste Zeile zweite"));
    QVERIFY(dlg.previewTable->item(0, 3)->toolTip().contains(QStringLiteral("In der Datei: erste Zeile\nzweite")));
    QVERIFY(!dlg.countsLabel->text().contains(QStringLiteral("Großbuchstaben")));
    QVERIFY(!dlg.options().Rules.UpperCase);

    dlg.upperCaseCheck->click();
    QCOMPARE(dlg.previewTable->item(0, 2)->text(), QStringLiteral("GEHEIM123"));
    QCOMPARE(dlg.previewTable->item(0, 2)->toolTip(), QStringLiteral("In der Datei: geheim123"));
    QCOMPARE(dlg.previewTable->item(1, 2)->text(), QStringLiteral("ROUTER-2024"));
    QCOMPARE(dlg.countsLabel->text(),
             QString::fromUtf8("2 Einträge werden importiert. 1 Feld wird ersetzt. 1 Schlüssel wird in Großbuchstaben "
                               "umgewandelt."));
    QVERIFY(dlg.options().Rules.UpperCase);
    dlg.upperCaseCheck->click();
    QCOMPARE(dlg.previewTable->item(0, 2)->text(), QStringLiteral("geheim123"));

    // What the dialog hands over comes in as shown.
    QCOMPARE(list_->main()->list().ImportCsv(dlg.options()).Records, size_t(2));
    QVERIFY(ReadBytes(list_->keyPath()).endsWith("11;1;;Mail;geheim123;anna, erste Zeile zweite;\r\n"
                                                 "12;1;;Router;ROUTER-2024;admin;\r\n"));
}

// The product key is taken, not the product id beside it, and the dialog
// asks the user to check the choice.
void TestCsvImport::keyFinderExportWithoutCaptions()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    const QString file = WriteBytes(list_->path(QStringLiteral("produkey.csv")), kKeyFinderFile);
    CsvImportDialog dlg(list_->main(), list_->main()->list());
    dlg.show();
    openTyped(&dlg, file);
    QVERIFY(!dlg.captionsCheck->isChecked());
    QCOMPARE(dlg.separatorBox->currentText(), QStringLiteral("Komma"));
    QCOMPARE(dlg.keyColumnBox->currentData().toInt(), 2);
    QVERIFY(dlg.keyColumnNote->isVisible());
    QCOMPARE(dlg.keyColumnNote->text(),
             QString::fromUtf8("Die Spalten 2 und 3 sehen beide nach Schlüsseln aus. Bitte prüfen, ob unter "
                               "„Schlüssel:“ die richtige gewählt ist."));
    // The note stands above the preview.
    QVERIFY(dlg.keyColumnNote->mapTo(&dlg, QPoint()).y() < dlg.previewTable->mapTo(&dlg, QPoint()).y());

    // A file with one column of keys needs no note.
    const QString plain = WriteBytes(list_->path(QStringLiteral("plain.csv")), kPasswordFile);
    openTyped(&dlg, plain);
    QVERIFY(dlg.keyColumnNote->isHidden());
}

// The caption row says ";" although a row lacks a field, and the opening
// quotation mark in line 5 is named and swallows no row.
void TestCsvImport::separatorFromCaptionsAndUnclosedQuote()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    const QString file = WriteBytes(list_->path(QStringLiteral("hand.csv")), kUnclosedQuoteFile);
    CsvImportDialog dlg(list_->main(), list_->main()->list());
    openTyped(&dlg, file);
    QTest::qWait(10);
    QCOMPARE(dlg.separatorBox->currentText(), QStringLiteral("Semikolon"));
    QCOMPARE(dlg.keyColumnBox->currentData().toInt(), 2);
    QCOMPARE(dlg.previewTable->rowCount(), 6);
    QCOMPARE(dlg.previewTable->item(3, 3)->text(), QStringLiteral("\"Zoll 3,5"));
    QCOMPARE(dlg.previewTable->item(4, 2)->text(), QStringLiteral("KEY-00005"));
    QCOMPARE(dlg.countsLabel->text(),
             QString::fromUtf8("6 Einträge werden importiert. Zeile 5: Anführungszeichen nicht geschlossen."));
}

// A path typed into "Datei:" loads when Tab leaves the field, without Enter.
void TestCsvImport::typedPathLoadsWhenLeavingTheField()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    const QString file = WriteBytes(list_->path(QStringLiteral("excel.csv")), kExcelFile);
    CsvImportDialog dlg(list_->main(), list_->main()->list());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.fileNameEdit->setFocus();
    QTRY_VERIFY(dlg.fileNameEdit->hasFocus());
    // A path that names no file yet is left alone: no error box on the way out.
    dlg.fileNameEdit->setText(file + QStringLiteral(".fehlt"));
    QTest::keyClick(dlg.fileNameEdit, Qt::Key_Tab);
    QCOMPARE(dlg.previewTable->rowCount(), 0);
    dlg.fileNameEdit->setFocus();
    QTRY_VERIFY(dlg.fileNameEdit->hasFocus());
    dlg.fileNameEdit->setText(file);
    QTest::keyClick(dlg.fileNameEdit, Qt::Key_Tab);
    QVERIFY(!dlg.fileNameEdit->hasFocus());
    QCOMPARE(dlg.previewTable->rowCount(), 3);
    QCOMPARE(dlg.separatorBox->currentText(), QStringLiteral("Semikolon"));
    QTRY_VERIFY(dlg.countsLabel->text().contains(QStringLiteral("importiert")));
    QCOMPARE(dlg.options().FileName, ToPath(file));
}

// On a small screen (ctest runs this at font DPI 144 on a 1280x720 screen too)
// the dialog can be made small enough, and OK, Abbruch and the counts stay in
// it; with KEYHOARDS_SHOTS set, the dialog is saved there.
void TestCsvImport::fitsTheScreenWithButtonsAndCounts()
{
    list_ = std::make_unique<ListFixture>(kListAB, kKeysTo10);
    // All the dialog can show at once: the note over the preview and a long count.
    const QString file = WriteBytes(list_->path(QStringLiteral("busy.csv")),
                                    kKeyFinderFile + "Office 2016,00339-10000-00000-AA789,\"KEY-00003 alt\r\n");
    CsvImportDialog dlg(list_->main(), list_->main()->list());
    openTyped(&dlg, file);
    QTest::qWait(10);
    QVERIFY(dlg.keyColumnNote->isVisibleTo(&dlg));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QRect screen = dlg.screen()->availableGeometry();
    const QSize frame = dlg.frameGeometry().size() - dlg.geometry().size();
    const QSize smallest = dlg.minimumSizeHint() + frame;
    QVERIFY2(smallest.width() <= screen.width() && smallest.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(smallest.width()).arg(smallest.height())));
    QVERIFY2(screen.contains(dlg.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2").arg(dlg.frameGeometry().width()).arg(dlg.frameGeometry().height())));
    const QString shots = qEnvironmentVariable("KEYHOARDS_SHOTS");
    if (!shots.isEmpty())
        QVERIFY(dlg.grab().save(QDir(shots).filePath(QStringLiteral("csv-import-%1dpi.png").arg(dlg.logicalDpiY()))));
    for (const QSize size : {dlg.size(), dlg.minimumSizeHint()}) {
        dlg.resize(size);
        QCoreApplication::processEvents();
        for (QWidget* w : {static_cast<QWidget*>(dlg.okButton), static_cast<QWidget*>(dlg.cancelButton),
                           static_cast<QWidget*>(dlg.countsLabel)}) {
            const QRect inDialog(w->mapTo(&dlg, QPoint()), w->size());
            QVERIFY2(dlg.rect().contains(inDialog), qPrintable(w->objectName()));
            QVERIFY(screen.contains(QRect(w->mapToGlobal(QPoint()), w->size())));
            QVERIFY(w->height() >= w->minimumSizeHint().height());
        }
        // The counts, not the note that the file is still being read (in any language).
        const QString counts = dlg.countsLabel->text();
        QVERIFY2(counts.contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(counts));
        QVERIFY(counts != QCoreApplication::translate("CsvImportDialog", "Die Datei wird geprüft …"));
    }
}

QTEST_MAIN(TestCsvImport)
#include "tst_csvimportdialog.moc"
