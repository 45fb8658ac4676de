// A question box speaks one language: the toolkit's standard buttons come in
// the language the program's own texts are in.
#include "appkit/ProgramTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

namespace {

// Back to the sources' texts, as before any start chose a language.
void RemoveTranslators()
{
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QStringList ButtonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (const QMessageBox::StandardButton which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        texts << box.button(which)->text();
    return texts;
}

} // namespace

class BoxLanguageTest : public QObject {
    Q_OBJECT

private slots:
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
        InstallProgramTexts(*qApp, UiLanguage(language), {QStringLiteral("keyhoards")});
        QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(ButtonTexts(box), buttons);
    }
};

QTEST_MAIN(BoxLanguageTest)
#include "tst_boxlanguage.moc"
