// In English, no two items of a menu and no two controls of a window claim the
// same Alt+letter.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "EveryWindow.h"
#include "appkit/ProgramTexts.h"
#include "tests/support/Mnemonics.h"

class MnemonicsTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(InstallProgramTexts(*qApp, UiLanguage::English,
                                    {QStringLiteral("keyhoards"), QStringLiteral("rowstamp")}));
    }

    void noMnemonicClashes_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : EveryWindow::Names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void noMnemonicClashes()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        EveryWindow windows(dir.path());
        const QWidget* window = windows.Build(name);
        QVERIFY2(window, "the window was not built");
        const QStringList clashes = MnemonicClashes(window);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }

    // The finder itself, on a small window: "&&" is no mnemonic, case does not
    // matter, a label without a buddy claims nothing, and menus are scopes of their own.
    void findsClashesPerScope()
    {
        QWidget window;
        new QPushButton(QStringLiteral("&Open"), &window);
        new QPushButton(QStringLiteral("Save && &close"), &window);
        auto* caption = new QLabel(QStringLiteral("&Cut"), &window);
        new QLabel(QStringLiteral("&Name"), &window);
        auto* menu = new QMenu(&window);
        menu->addAction(QStringLiteral("&Name"));
        menu->addAction(QStringLiteral("&Open"));
        QCOMPARE(MnemonicClashes(&window), QStringList());
        caption->setBuddy(new QLineEdit(&window));
        menu->addAction(QStringLiteral("&New"));
        const QStringList clashes = MnemonicClashes(&window);
        QCOMPARE(clashes.size(), 2);
        QVERIFY2(clashes[0].contains(QStringLiteral("'c'")) && clashes[1].contains(QStringLiteral("'n'")),
                 qPrintable(clashes.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(MnemonicsTest)
#include "tst_mnemonics.moc"
