// Window tests run in another language than the sources' German when
// KEYHOARDS_TEST_LANGUAGE says so: "en" loads the program's English catalogues
// and the toolkit's English texts as a start in an English locale does,
// "pseudo" the build's pseudo catalogues (every text longer, accented). Unset
// or "de", the windows speak the sources' German, as every test assumes.
// Linked as an object, so the start hook below needs no caller.
#include "appkit/ProgramTexts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

const QStringList kCatalogs = {QStringLiteral("keyhoards"), QStringLiteral("rowstamp")};

void installPseudoCatalogs()
{
    InstallProgramTexts(*QCoreApplication::instance(), UiLanguage::English, {});
    for (const QString& catalog : kCatalogs) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral(KEYHOARDS_PSEUDO_CATALOG_DIR "/%1_pseudo.qm").arg(catalog)))
            qFatal("pseudo catalogue %s not built", qPrintable(catalog));
        QCoreApplication::installTranslator(translator);
    }
}

void installTestLanguage()
{
    const QString language = qEnvironmentVariable("KEYHOARDS_TEST_LANGUAGE");
    if (language == QLatin1String("en"))
        InstallProgramTexts(*QCoreApplication::instance(), UiLanguage::English, kCatalogs);
    else if (language == QLatin1String("pseudo"))
        installPseudoCatalogs();
    else if (!language.isEmpty() && language != QLatin1String("de"))
        qFatal("KEYHOARDS_TEST_LANGUAGE %s is none of de, en, pseudo", qPrintable(language));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTestLanguage)
