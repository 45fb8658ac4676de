// A question box speaks one language: the toolkit's standard buttons come in
// the language the program's own texts are in.
#include "appkit/ProgramTexts.h"
#include "windowkit/Messages.h"
#include "tests/support/GuiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

namespace {

// Back to the sources' texts, as before any start chose a language.
void RemoveTranslators()
{
    // findChildren returns a list of its own, so deleting translators inside the loop does not
    // disturb the iteration. It finds only those that have the application as an ancestor.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QStringList ButtonTexts(const QMessageBox& box)
{
    QStringList texts;
    // Asking for each button by its role fixes the order, whatever layout the platform uses. The
    // box must have all three, because button() returns null for one it lacks.
    for (const QMessageBox::StandardButton which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        texts << box.button(which)->text();
    return texts;
}

} // namespace

class BoxLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row too, so the German row's translators are gone before
    // the English row starts.
    void cleanup() { RemoveTranslators(); }

    void buttonsSpeakTheChosenLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("German") << int(UiLanguage::German) << QStringList{"&Ja", "&Nein", "Abbrechen"};
        QTest::newRow("English") << int(UiLanguage::English) << QStringList{"&Yes", "&No", "Cancel"};
    }

    void buttonsSpeakTheChosenLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, buttons);
        // The texts are installed before the box exists, so its buttons are created with the
        // translators already in place.
        InstallProgramTexts(*qApp, UiLanguage(language), {QStringLiteral("keyhoards")});
        QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(ButtonTexts(box), buttons);
    }

    // The program's own question box, from the embedded catalogue.
    void programQuestionSpeaksTheChosenLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("German") << int(UiLanguage::German) << QStringLiteral("Bestätigung") << QStringList{"&Ja", "&Nein"};
        QTest::newRow("English") << int(UiLanguage::English) << QStringLiteral("Confirmation") << QStringList{"&Yes", "&No"};
    }

    void programQuestionSpeaksTheChosenLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QStringList, buttons);
        QVERIFY(InstallProgramTexts(*qApp, UiLanguage(language), {QStringLiteral("keyhoards")}));
        QString shownCaption;
        QStringList shownButtons;
        // The handler is set up first because ConfirmYesNo does not return until its box is
        // closed. It copies the texts out while the box is still alive, and reject() then ends the
        // call.
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            shownCaption = box->windowTitle();
            // This takes whatever buttons the box has, unlike ButtonTexts, so an unexpected extra
            // button fails the comparison as well.
            for (const QAbstractButton* button : box->buttons())
                shownButtons << button->text();
            box->reject();
        });
        ConfirmYesNo(nullptr, QStringLiteral("?"));
        QVERIFY(ModalSeen());
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownButtons, buttons);
    }
};

QTEST_MAIN(BoxLanguageTest)
#include "tst_boxlanguage.moc"
