// No text escapes translation: every window, started in English, shows and
// tells a screen reader no German text, menus and tool tips included.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "EveryWindow.h"
#include "appkit/ProgramTexts.h"
#include "tests/support/GermanText.h"
#include "tests/support/ShownTexts.h"

class NoGermanTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both catalogues are installed because this test can be linked with either implementation
        // of EveryWindow, and that choice decides what Names returns. If this fails, Qt Test runs
        // none of the test functions.
        QVERIFY(InstallProgramTexts(*qApp, UiLanguage::English,
                                    {QStringLiteral("keyhoards"), QStringLiteral("rowstamp")}));
    }

    void windowSpeaksEnglish_data()
    {
        QTest::addColumn<QString>("name");
        // One row per window, so a failure names its window and the remaining ones are still
        // checked.
        for (const QString& name : EveryWindow::Names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void windowSpeaksEnglish()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Declared after dir and so destroyed before it: the windows are closed before their
        // folder is removed.
        EveryWindow windows(dir.path());
        const QWidget* window = windows.Build(name);
        QVERIFY2(window, "the window was not built");
        const QStringList german = GermanTextsOf(window);
        // All of them, where a failure message would be cut.
        for (const QString& line : german)
            qWarning("still German: %s", qPrintable(line));
        // value(0) gives an empty string for an empty list, so the message can be built even when
        // nothing German was found.
        QVERIFY2(german.isEmpty(), qPrintable(QStringLiteral("%1 texts still German, the first: %2")
                                                  .arg(german.size())
                                                  .arg(german.value(0))));
    }

    // The walker reaches every kind of text a window has.
    void walkerFindsEveryText()
    {
        // Each text is a numbered marker, so a missing one tells which kind was overlooked. The
        // window is never shown, so the walker must find texts without relying on visibility. A
        // further marker needs the loop bound below raised.
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("t1"));
        auto* central = new QWidget(&window);
        window.setCentralWidget(central);
        new QLabel(QStringLiteral("t2"), central);
        auto* button = new QPushButton(QStringLiteral("t3"), central);
        button->setToolTip(QStringLiteral("t4"));
        button->setAccessibleName(QStringLiteral("t5"));
        auto* tabs = new QTabBar(central);
        tabs->addTab(QStringLiteral("t6"));
        // addMenu returns the menu and addAction the action, so this chain plants three markers:
        // menu title, action text and status tip.
        window.menuBar()->addMenu(QStringLiteral("t7"))->addAction(QStringLiteral("t8"))->setStatusTip(QStringLiteral("t9"));
        auto* edit = new QLineEdit(central);
        edit->setPlaceholderText(QStringLiteral("t10"));
        QStringList found;
        for (const ShownText& shown : ShownTexts(&window))
            found << shown.text;
        for (int i = 1; i <= 10; ++i)
            QVERIFY2(found.contains(QStringLiteral("t%1").arg(i)), qPrintable(QStringLiteral("t%1 missing").arg(i)));
    }

    // The detector itself: German texts caught, English ones and data let through.
    void detectorTellsGermanFromEnglish_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("german");
        QTest::newRow("umlaut") << QStringLiteral("Schlüssel") << true;
        QTest::newRow("sharp s") << QStringLiteral("Größe") << true;
        // This row and the next hold no umlaut or sharp s, so the words themselves must give them
        // away, and the & must not hide "Datei".
        QTest::newRow("German word with mnemonic") << QStringLiteral("&Datei") << true;
        QTest::newRow("German sentence") << QStringLiteral("Die Liste ist leer") << true;
        QTest::newRow("English menu") << QStringLiteral("&File") << false;
        QTest::newRow("English sentence") << QStringLiteral("The list is empty.") << false;
        QTest::newRow("product key") << QStringLiteral("AAAA-BBBB-CCCC") << false;
        // "Undo" and "undone" both begin with the German "und", so matching parts of words would
        // wrongly report this text.
        QTest::newRow("word containing a German one") << QStringLiteral("Undo the undone") << false;
    }

    void detectorTellsGermanFromEnglish()
    {
        QFETCH(QString, text);
        QFETCH(bool, german);
        QCOMPARE(LooksGerman(text), german);
    }
};

QTEST_MAIN(NoGermanTest)
#include "tst_no_german.moc"
