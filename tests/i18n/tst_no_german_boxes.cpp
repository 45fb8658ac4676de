// The boxes keyhoards opens over its main window (questions, a notice, an
// error from the store) show no German text in English, caption
// and buttons included: each is opened as a user opens it, from its command.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "EveryWindow.h"
#include "appkit/ProgramTexts.h"
#include "tests/support/GermanText.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ShownTexts.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"

namespace {

// Triggers the command `name` of the window, which must be enabled.
void Trigger(MainWindow& window, const QString& name)
{
    QAction* action = window.findChild<QAction*>(name);
    QVERIFY2(action, qPrintable(name));
    QVERIFY2(action->isEnabled(), qPrintable(name));
    action->trigger();
}

} // namespace

class NoGermanBoxesTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(InstallProgramTexts(*qApp, UiLanguage::English, {QStringLiteral("keyhoards")}));
    }

    void boxSpeaksEnglish_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("selectFirstRow");
        QTest::addColumn<bool>("keyFileUnreadable");
        QTest::newRow("delete question") << QStringLiteral("deleteItem") << true << false;
        QTest::newRow("sort question") << QStringLiteral("sortItem") << false << false;
        QTest::newRow("no key twice") << QStringLiteral("sameKeysItem") << false << false;
        // The store's error, worded above it: the key file is a folder when
        // the rows are read behind the window.
        QTest::newRow("error of an unreadable key file") << QString() << false << true;
    }

    void boxSpeaksEnglish()
    {
        QFETCH(QString, command);
        QFETCH(bool, selectFirstRow);
        QFETCH(bool, keyFileUnreadable);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        EveryWindow windows(dir.path());
        if (keyFileUnreadable) {
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("keylist.txt"))));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("keylist.txt")));
        }

        QStringList german;
        qsizetype shown = 0;
        WhenModal([&](QWidget* box) {
            shown = ShownTexts(box).size();
            german = GermanTextsOf(box);
            box->close();
        });
        auto* window = qobject_cast<MainWindow*>(windows.Build(QStringLiteral("main window")));
        QVERIFY2(window, "the main window was not built");
        if (!command.isEmpty()) {
            QTRY_VERIFY(!window->view()->loading());
            if (selectFirstRow)
                window->view()->selectRow(0);
            Trigger(*window, command);
        }
        QTRY_VERIFY2(ModalSeen(), "no box came");
        // A box with nothing to read would pass for English.
        QVERIFY2(shown >= 2, qPrintable(QStringLiteral("%1 texts").arg(shown)));
        QVERIFY2(german.isEmpty(), qPrintable(german.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(NoGermanBoxesTest)
#include "tst_no_german_boxes.moc"
