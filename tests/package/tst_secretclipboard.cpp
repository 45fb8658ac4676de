// Every copy of a key carries the password-manager hint on the real clipboard,
// and what is pasted stays the key's text.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "windowkit/SecretClipboard.h"
#include "windows/output/OutputWindow.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// The MIME format the copied data must carry besides its text; copies() expects its value to be
// the bytes "secret".
const QString kHint = QStringLiteral("x-kde-passwordManagerHint");
// Put on the clipboard ahead of a copy. It differs from each expected block, so a copy that does
// nothing cannot pass for one that worked.
const QString kBefore = QStringLiteral("vorher in der Zwischenablage");

// A list of one group whose only record has the key in column 3.
const QByteArray kList = "[Gruppen]\r\n1=Büro\r\n[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=100\r\n4=200\r\n5=100\r\n";
// The key has three blocks divided by dashes, so blocks 1 to 3 give AAAAA, BBBBB and CCCCC, while
// block 4 is empty.
const QByteArray kKeys = "id;Gruppe;Hersteller;Programm;Schlüssel;Bemerkung\r\n"
                         "1;1;Hersteller A;Programm A;AAAAA-BBBBB-CCCCC;Notiz;\r\n";

} // namespace

using CopyAction = std::function<void(MainWindow&)>;
// Lets a std::function travel through QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(CopyAction)

class SecretClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void copies_data()
    {
        QTest::addColumn<CopyAction>("copy");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("main window copy command") << CopyAction([](MainWindow& w) { w.copyKey(); })
                                                  << QStringLiteral("AAAAA-BBBBB-CCCCC");
        QTest::newRow("output window opens with block 1")
            << CopyAction([](MainWindow& w) { w.showOutputWindow(); }) << QStringLiteral("AAAAA");
        QTest::newRow("output window button 2") << CopyAction([](MainWindow& w) {
            w.showOutputWindow();
            // Opening the output window has already copied block 1, so the clipboard is set back
            // and the check sees the button's work alone.
            QGuiApplication::clipboard()->setText(kBefore);
            TheOutputWindow->copyButton[1]->click();
        }) << QStringLiteral("BBBBB");
        QTest::newRow("output window menu item 3") << CopyAction([](MainWindow& w) {
            w.showOutputWindow();
            QGuiApplication::clipboard()->setText(kBefore);
            TheOutputWindow->copyItem[2]->trigger();
        }) << QStringLiteral("CCCCC");
        // The null text in "pasted" tells copies() to expect the clipboard unchanged and without
        // the hint.
        QTest::newRow("output window empty block 4 leaves the clipboard")
            << CopyAction([](MainWindow& w) {
                   w.showOutputWindow();
                   QGuiApplication::clipboard()->setText(kBefore);
                   TheOutputWindow->copyItem[3]->trigger();
               })
            << QString();
    }

    void copies()
    {
        QFETCH(CopyAction, copy);
        QFETCH(QString, pasted);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The literal is held as UTF-8; it goes to the file as Latin-1, where the ü of "Büro" is
        // one byte.
        WriteBytes(dir.filePath(QStringLiteral("list.ini")), QString::fromUtf8(kList).toLatin1());
        WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), QString::fromUtf8(kKeys).toLatin1());
        QGuiApplication::clipboard()->setText(kBefore);
        {
            MainWindow window{QStringList{dir.filePath(QStringLiteral("list.ini"))}};
            window.show();
            window.view()->selectRow(1);
            copy(window);
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            QVERIFY(data);
            if (pasted.isEmpty()) {
                // Both matter here: the old text must survive, and it must not be marked as a
                // secret it never was.
                QCOMPARE(data->text(), kBefore);
                QVERIFY(!data->hasFormat(kHint));
            } else {
                QCOMPARE(data->text(), pasted);
                QCOMPARE(data->data(kHint), QByteArray("secret"));
            }
            // Removed while its main window still exists, so the next row opens a new one. Rows
            // that never opened it delete a null pointer, which does nothing.
            delete TheOutputWindow.data();
        }
    }

    void emptyTextLeavesTheClipboardAlone()
    {
        QGuiApplication::clipboard()->setText(kBefore);
        CopySecretText(QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), kBefore);
    }
};

QTEST_MAIN(SecretClipboardTest)
#include "tst_secretclipboard.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // Runs during static initialisation, ahead of the main function that QTEST_MAIN defines, so
    // the setting is in force before the first window is built.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
