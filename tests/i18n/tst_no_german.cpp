// No text escapes translation: every window, started in English, shows and
// tells a screen reader no German text, menus and tool tips included.
#include <QApplication>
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
        QVERIFY(InstallProgramTexts(*qApp, UiLanguage::English,
                                    {QStringLiteral("keyhoards"), QStringLiteral("rowstamp")}));
    }

    void windowSpeaksEnglish_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : EveryWindow::Names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void windowSpeaksEnglish()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        EveryWindow windows(dir.path());
        const QWidget* window = windows.Build(name);
        QVERIFY2(window, "the window was not built");
        QStringList german;
        for (const ShownText& shown : ShownTexts(window)) {
            if (LooksGerman(shown.text))
                german << shown.where + QStringLiteral(": ") + shown.text;
        }
        german.removeDuplicates();
        // All of them, where a failure message would be cut.
        for (const QString& line : german)
            qWarning("still German: %s", qPrintable(line));
        QVERIFY2(german.isEmpty(), qPrintable(QStringLiteral("%1 texts still German, the first: %2")
                                                  .arg(german.size())
                                                  .arg(german.value(0))));
    }

    // The detector itself: German texts caught, English ones and data let through.
    void detectorTellsGermanFromEnglish_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("german");
        QTest::newRow("umlaut") << QStringLiteral("Schlüssel") << true;
        QTest::newRow("sharp s") << QStringLiteral("Größe") << true;
        QTest::newRow("German word with mnemonic") << QStringLiteral("&Datei") << true;
        QTest::newRow("German sentence") << QStringLiteral("Die Liste ist leer") << true;
        QTest::newRow("English menu") << QStringLiteral("&File") << false;
        QTest::newRow("English sentence") << QStringLiteral("The list is empty.") << false;
        QTest::newRow("product key") << QStringLiteral("AAAA-BBBB-CCCC") << false;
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
