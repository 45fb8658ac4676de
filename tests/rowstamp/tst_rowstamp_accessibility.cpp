// A screen reader names every control the keyboard reaches in rowstamp's
// window, the path box by its caption "Keylist".

#include "ConverterWindow.h"

#include "tests/support/AccessibleNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Shows a real ConverterWindow in each test and reads the names a screen reader would get from its
// controls. One test walks what FocusableControls finds and gathers the nameless ones before
// judging, the other pins the spoken names of three particular controls. Each test builds its own
// window, so neither depends on the other having run.
class RowstampAccessibilityTest final : public QObject {
    Q_OBJECT
private slots:
    void everyFocusableControlHasAName()
    {
        ConverterWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<AccessibleControl> controls = FocusableControls(&window);
        // Collected over the whole loop so that one failure message lists them all.
        QStringList unnamed;
        for (const AccessibleControl& control : controls) {
            qInfo().noquote() << "converter window |" << control.where << "|" << control.name;
            if (control.name.isEmpty())
                unnamed << control.where;
        }
        // An empty control list would leave unnamed empty as well, and the next check would pass
        // without having tested anything.
        QVERIFY(!controls.isEmpty());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }

    void controlsSayWhatTheyAre()
    {
        ConverterWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.fileLabel->buddy(), window.fileNameEdit);
        QCOMPARE(SpokenName(window.fileNameEdit), QStringLiteral("Keylist"));
        // The folder button shows only a picture.
        QCOMPARE(SpokenName(window.browseButton), QStringLiteral("Datei auswählen"));
        QCOMPARE(SpokenName(window.convertButton), QStringLiteral("Ändern"));
    }
};

QTEST_MAIN(RowstampAccessibilityTest)
#include "tst_rowstamp_accessibility.moc"
