// Every caption of every window shows whole: at the toolkit's default font and
// at one a quarter larger, no label, button or group box title is wider than
// its control or covered by a neighbour, no text line is lower than the font,
// and no control leaves its window. ctest runs it at the font DPIs desktops
// set for larger text (QT_FONT_DPI 96, 120, 144, scaling off).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "windows/output/OutputWindow.h"
#include "windows/imports/ImportDialog.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/lists/NewListDialog.h"
#include "windows/entry/EntryDialog.h"
#include "windows/lists/ListSettingsDialog.h"
#include "windows/entry/StartDialog.h"
#include "tests/support/TextFaults.h"


class TextsFitTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void captionsShowWhole_data();
    void captionsShowWhole();
    void quickFilterTakesCtrlFAndTyping();

private:
    // The window under test, built at the font in force.
    QWidget* build(const QString& window);

    QTemporaryDir dir_;
    QFont defaultFont_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<QWidget> window_;
};

void TextsFitTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The sample list: its captions and groups are the ones users see first.
    for (const char* name : {"keyhoard.ini", "keylist.txt", "Hersteller.txt", "Programm.txt"}) {
        const QString file = QString::fromLatin1(name);
        QVERIFY(QFile::copy(QDir(QStringLiteral(KEYHOARDS_SAMPLE_DIR)).filePath(file), dir_.filePath(file)));
    }
    SetProgramFolder(dir_.path());
    defaultFont_ = QApplication::font();
}

void TextsFitTest::cleanup()
{
    window_.reset();
    if (TheOutputWindow)
        delete TheOutputWindow.data();
    main_.reset();
    QApplication::setFont(defaultFont_);
}

void TextsFitTest::cleanupTestCase()
{
    SetProgramFolder(QString());
}

QWidget* TextsFitTest::build(const QString& window)
{
    main_ = std::make_unique<MainWindow>(QStringList{dir_.filePath(QStringLiteral("keyhoard.ini"))});
    main_->show();
    if (window == QLatin1String("main"))
        return main_.get();
    KeyList& list = main_->list();
    if (window == QLatin1String("output")) {
        main_->view()->selectRow(1);
        main_->showOutputWindow();
        return TheOutputWindow.data();
    }
    if (window == QLatin1String("entry"))
        window_ = std::make_unique<EntryDialog>(main_.get(), list, dir_.path());
    else if (window == QLatin1String("start"))
        window_ = std::make_unique<StartDialog>(main_.get(), list, QStringLiteral("AB-CD"), 1);
    else if (window == QLatin1String("new list"))
        window_ = std::make_unique<NewListDialog>(main_.get(), list, main_->view()->columnWidths(), nullptr);
    else if (window == QLatin1String("import"))
        window_ = std::make_unique<ImportDialog>(main_.get(), list);
    else if (window == QLatin1String("list settings"))
        window_ = std::make_unique<ListSettingsDialog>(main_.get(), list);
    // Closing must not free what the test still holds.
    if (window_)
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
    return window_.get();
}

void TextsFitTest::captionsShowWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("changedWhileShown");
    for (const char* window : {"main", "output", "entry", "start", "new list", "import", "list settings"}) {
        const QString name = QString::fromLatin1(window);
        QTest::addRow("%s, default font", window) << name << 1.0 << false;
        QTest::addRow("%s, font a quarter larger", window) << name << 1.25 << false;
        QTest::addRow("%s, font made larger while shown", window) << name << 1.25 << true;
    }
}

void TextsFitTest::captionsShowWhole()
{
    QFETCH(QString, window);
    QFETCH(double, scale);
    QFETCH(bool, changedWhileShown);
    if (!changedWhileShown)
        QApplication::setFont(ScaledFont(defaultFont_, scale));
    QWidget* shown = build(window);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    if (changedWhileShown) {
        const QFont larger = ScaledFont(defaultFont_, scale);
        QApplication::setFont(larger);
        QTRY_COMPARE(shown->font(), larger);
    }
    if (window == QLatin1String("list settings")) {
        // The field beside the group list keeps room for a program's name.
        const auto* program = shown->findChild<QWidget*>(QStringLiteral("program"));
        QVERIFY(program);
        QTRY_VERIFY2(program->width() >= program->fontMetrics().horizontalAdvance(QStringLiteral("C:\\Tools\\setup.exe")),
                     qPrintable(QStringLiteral("Programm is %1 pixels wide").arg(program->width())));
    }
    QStringList faults;
    // A window follows a new font once the change has reached all its controls.
    QTRY_VERIFY2_WITH_TIMEOUT((faults = TextFaults(shown)).isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))), 2000);
}

void TextsFitTest::quickFilterTakesCtrlFAndTyping()
{
    // However large the font, the filter never hides in a bar's overflow,
    // where Ctrl+F could not reach it.
    QWidget* shown = build(QStringLiteral("main"));
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QTableView* grid = main_->view()->grid();
    const int all = grid->model()->rowCount();
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    QLineEdit* filter = main_->view()->quickFilter();
    QVERIFY(filter->isVisible());
    QVERIFY(filter->hasFocus());
    QVERIFY2(filter->width() >= filter->minimumWidth() && filter->width() > 0, "the filter has no room");
    // The typing goes wherever Ctrl+F left the focus.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Microsoft"));
    QCOMPARE(filter->text(), QStringLiteral("Microsoft"));
    const int shownRows = grid->model()->rowCount();
    QVERIFY2(shownRows > 0 && shownRows < all, qPrintable(QStringLiteral("%1 of %2 rows shown").arg(shownRows).arg(all)));
}

QTEST_MAIN(TextsFitTest)
#include "tst_texts_fit.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();
