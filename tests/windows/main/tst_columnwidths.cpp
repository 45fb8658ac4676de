// The list file's column widths are pixels for the toolkit's font at the
// classic 96 DPI: at a font DPI half as large again they show half as wide
// again, and what goes back into the file is the classic width, so the file
// reads the same whichever screen wrote it. ctest runs it at font DPI 96 and
// 144, scaling off.

#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include "appkit/ProgramFolder.h"
#include "tests/support/GuiTestSupport.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"

namespace {

// The id column 1 pixel wide (hidden) and an odd width.
const QByteArray kList = "[Gruppen]\r\n1=Eins\r\n"
                         "[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=111\r\n4=170\r\n5=90\r\n"
                         "[Optionen]\r\nTitel=Breiten\r\n[Datei]\r\n1=keylist.txt\r\n";
const QByteArray kKeys = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n"
                         "1;1;Hersteller;Programm;TXM24-8K3LQ-PW7ZD-4R9TB-QJ6HV;;\r\n";
const std::vector<int> kStored = {1, 100, 111, 170, 90};

} // namespace

class ColumnWidthsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    QString listPath() const { return dir_->filePath(QStringLiteral("liste.ini")); }

    std::unique_ptr<MainWindow> open()
    {
        auto w = std::make_unique<MainWindow>(QStringList{listPath()});
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            QTest::qFail("the main window never showed", __FILE__, __LINE__);
        return w;
    }

    // The widths the grid shows at the font DPI in force: the file's at 96,
    // half as wide again at 144, rounded.
    static std::vector<int> expectedShown(int dpi)
    {
        if (dpi == 144)
            return {2, 150, 167, 255, 135};
        return kStored;
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        SetProgramFolder(dir_->path());
        WriteBytes(listPath(), kList);
        WriteBytes(dir_->filePath(QStringLiteral("keylist.txt")), kKeys);
    }

    void widthsShowScaledAndReadBackAsStored()
    {
        auto w = open();
        const int dpi = w->view()->grid()->logicalDpiY();
        if (dpi != 96 && dpi != 144)
            QSKIP("run at QT_FONT_DPI 96 or 144");
        std::vector<int> shown;
        for (int col = 0; col < w->view()->columnCount(); ++col)
            shown.push_back(w->view()->columnWidth(col));
        QCOMPARE(shown, expectedShown(dpi));
        // What a new list takes over is the file's width, not the shown one.
        QCOMPARE(w->view()->columnWidths(), kStored);
    }

    void unchangedWidthsLeaveTheFileByteForByte()
    {
        for (int run = 0; run < 3; ++run) {
            auto w = open();
            w->close();
        }
        QCOMPARE(ReadBytes(listPath()), kList);
    }

    void draggedWidthGoesBackAsTheClassicWidth()
    {
        {
            auto w = open();
            const int dpi = w->view()->grid()->logicalDpiY();
            if (dpi != 96 && dpi != 144)
                QSKIP("run at QT_FONT_DPI 96 or 144");
            w->view()->grid()->horizontalHeader()->resizeSection(2, 300);
            w->close();
        }
        const QByteArray written = ReadBytes(listPath());
        auto w = open();
        const int dpi = w->view()->grid()->logicalDpiY();
        // The dragged column only; the others keep the numbers they had.
        const QByteArray expected = dpi == 144 ? "1=1\r\n2=100\r\n3=200\r\n4=170\r\n5=90\r\n"
                                               : "1=1\r\n2=100\r\n3=300\r\n4=170\r\n5=90\r\n";
        QVERIFY2(written.contains("[Spalten]\r\nKey=4\r\n" + expected), written.constData());
        // And it shows as dragged when the list comes back.
        QCOMPARE(w->view()->columnWidth(2), 300);
    }
};

QTEST_MAIN(ColumnWidthsTest)
#include "tst_columnwidths.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();
