// The language a start chooses from the locale environment the toolkit reads,
// each row a program started with that environment and nothing else.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class UiLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void languageFollowsLocaleEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("chosen");
        // chosen is the whole line the probe prints: the language's name, a space, and the
        // toolkit's Yes button with its mnemonic sign.
        const auto row = [](const char* name, QStringList environment, const char* chosen) {
            QTest::newRow(name) << environment << QString::fromLatin1(chosen);
        };
        row("German", {"LANG=de_DE.UTF-8"}, "German &Ja");
        row("Austrian German", {"LANG=de_AT.UTF-8"}, "German &Ja");
        row("Swiss German", {"LANG=de_CH.UTF-8"}, "German &Ja");
        row("American English", {"LANG=en_US.UTF-8"}, "English &Yes");
        row("French", {"LANG=fr_FR.UTF-8"}, "English &Yes");
        row("C", {"LANG=C"}, "English &Yes");
        row("POSIX", {"LANG=POSIX"}, "English &Yes");
        row("no locale at all", {}, "English &Yes");
        // From here the variables contradict each other, so reading them in the wrong order
        // changes the result.
        row("LC_ALL before LANG", {"LC_ALL=de_DE.UTF-8", "LANG=en_US.UTF-8"}, "German &Ja");
        row("LC_ALL=C before a German LANG", {"LC_ALL=C", "LANG=de_DE.UTF-8"}, "English &Yes");
        row("LC_MESSAGES before LANG", {"LC_MESSAGES=de_DE.UTF-8", "LANG=en_US.UTF-8"}, "German &Ja");
        row("LANGUAGE before LANG", {"LANGUAGE=de", "LANG=en_US.UTF-8"}, "German &Ja");
        row("LANGUAGE English over a German LANG", {"LANGUAGE=en_GB", "LANG=de_DE.UTF-8"}, "English &Yes");
        // French is passed over and "de" stands before "en", so German wins, although LANG=fr_FR
        // alone gives English in the row above.
        row("first known language of LANGUAGE", {"LANGUAGE=fr:de:en", "LANG=fr_FR.UTF-8"}, "German &Ja");
    }

    void languageFollowsLocaleEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, chosen);
        // This replaces the inherited environment entirely, so the locale of whoever runs the
        // tests cannot leak into a row.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        // Splits at the first '=': "LANG=de_DE.UTF-8" becomes the name LANG and the value
        // de_DE.UTF-8.
        for (const QString& setting : environment)
            env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(LANGUAGE_PROBE), {});
        // Also false when the probe could not be started, not just after 20 seconds.
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), chosen);
    }
};

QTEST_GUILESS_MAIN(UiLanguageTest)
#include "tst_uilanguage.moc"
