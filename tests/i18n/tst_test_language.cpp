// Window tests can run in English and in the pseudo language: the texts they
// show come from the catalogue KEYHOARDS_TEST_LANGUAGE names (none for German,
// the sources' language), and a pseudo
// text is about 40 % longer than its German source, with the same
// placeholders and mnemonic letter.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?\\d|%n"));
    QSet<QString> found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

QChar mnemonic(const QString& text)
{
    const qsizetype at = QString(text).replace(QStringLiteral("&&"), QStringLiteral("__")).indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}

} // namespace

class TestLanguageTest final : public QObject {
    Q_OBJECT

private slots:
    void textsComeFromTheChosenCatalogue_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("english");
        QTest::newRow("title") << "Messages" << "Serien-Nummern" << "Serial Numbers";
        QTest::newRow("mnemonic") << "Messages" << "&Ja" << "&Yes";
        QTest::newRow("placeholders") << "UpdateRun" << "Im Update-Verzeichnis %1 liegt keine %2"
                                      << "The update folder %1 holds no %2";
        QTest::newRow("rowstamp's") << "ConverterWindow" << "Schliessen" << "Close";
    }

    void textsComeFromTheChosenCatalogue()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, english);
        const QString shown = QCoreApplication::translate(qPrintable(context), qPrintable(source));
        const QString language = qEnvironmentVariable("KEYHOARDS_TEST_LANGUAGE");
        if (language.isEmpty() || language == QLatin1String("de")) {
            QCOMPARE(shown, source);
            return;
        }
        if (language == QLatin1String("en")) {
            QCOMPARE(shown, english);
            return;
        }
        QVERIFY2(shown.size() >= source.size() * 1.4, qPrintable(shown));
        QVERIFY2(shown != source && shown.contains(QRegularExpression(QStringLiteral("[áéíöüñ]"))), qPrintable(shown));
        QCOMPARE(placeholders(shown), placeholders(source));
        QCOMPARE(mnemonic(shown), mnemonic(source));
    }
};

QTEST_GUILESS_MAIN(TestLanguageTest)
#include "tst_test_language.moc"
