// How the desktop knows the windows of both programs: the menu entry's id for
// grouping and the keyhoards icon instead of a generic picture. Built once per
// program, since the two link window code of their own (ROWSTAMP_WINDOW picks
// the converter).
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "windowkit/DesktopIdentity.h"
#include "tests/support/GuiTestSupport.h"
#ifdef ROWSTAMP_WINDOW
#include "ConverterWindow.h"
#else
#include "windows/main/MainWindow.h"
#endif

namespace {

#ifdef ROWSTAMP_WINDOW
const QString kDesktopId = kRowstampDesktopId;
std::unique_ptr<QWidget> programWindow(const QTemporaryDir&)
{
    return std::make_unique<ConverterWindow>();
}
#else
const QString kDesktopId = kKeyhoardsDesktopId;
std::unique_ptr<QWidget> programWindow(const QTemporaryDir& dir)
{
    WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), "id;Gruppe;Hersteller;Programm;Key;Bemerkung\r\n");
    WriteBytes(dir.filePath(QStringLiteral("l.ini")), "[Gruppen]\r\n1=Eins\r\n");
    return std::make_unique<MainWindow>(QStringList{dir.filePath(QStringLiteral("l.ini"))});
}
#endif

} // namespace

class DesktopIdentityTest final : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        QGuiApplication::setDesktopFileName(QString());
        QGuiApplication::setWindowIcon(QIcon());
    }

    void iconHasEverySizeThePackageInstalls()
    {
        const QIcon icon = KeyhoardsIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            // Drawn, not just named: a missing resource gives a null picture.
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY(image.pixelColor(size / 2, size / 2).alpha() > 0);
        }
    }

    void windowsCarryTheIdAndTheIcon()
    {
        // The id names a menu entry that the package installs.
        QVERIFY2(QFileInfo::exists(QStringLiteral(DESKTOP_ENTRY_FOLDER "/") + kDesktopId + QStringLiteral(".desktop")),
                 qPrintable(kDesktopId));
        QVERIFY(QGuiApplication::windowIcon().isNull());

        ApplyDesktopIdentity(kDesktopId);
        QCOMPARE(QGuiApplication::desktopFileName(), kDesktopId);
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        const qint64 expected = QGuiApplication::windowIcon().cacheKey();

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::unique_ptr<QWidget> window = programWindow(dir);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowIcon().cacheKey(), expected);
        QVERIFY(window->windowHandle());
        QCOMPARE(window->windowHandle()->icon().cacheKey(), expected);
    }
};

QTEST_MAIN(DesktopIdentityTest)
#include "tst_desktopidentity.moc"

#ifndef ROWSTAMP_WINDOW
// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();
#endif
