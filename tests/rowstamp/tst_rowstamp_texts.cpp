// The converter's captions show whole at the toolkit's default font and at one
// a quarter larger, and nothing leaves its window.

#include "ConverterWindow.h"

#include "tests/support/TextFaults.h"

#include <QApplication>
#include <QTest>

class RowstampTextsTest final : public QObject {
    Q_OBJECT
private slots:
    void captionsShowWhole_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("default font") << 1.0;
        QTest::newRow("font a quarter larger") << 1.25;
    }

    void captionsShowWhole()
    {
        QFETCH(double, scale);
        const QFont before = QApplication::font();
        QApplication::setFont(ScaledFont(before, scale));
        QStringList faults;
        {
            ConverterWindow form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            faults = TextFaults(&form);
        }
        QApplication::setFont(before);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(RowstampTextsTest)
#include "tst_rowstamp_texts.moc"
