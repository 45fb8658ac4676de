/*
 * Sets the default locale, then installs the toolkit's translation and the English catalogues as
 * translators that the application object owns.
 */
#include "ProgramTexts.h"

#include "ToolkitTexts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

bool InstallCatalog(QCoreApplication& app, const QString& file)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(file) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

bool InstallProgramTexts(QCoreApplication& app, UiLanguage language, const QStringList& catalogs)
{
    // The catalogues are linked in from a library that nothing else references.
    Q_INIT_RESOURCE(khtranslations_catalogs);
    const QLocale locale = UiLocale(language);
    QLocale::setDefault(locale);
    // Its result is dropped: a missing toolkit translation does not make the function return
    // false.
    InstallToolkitTexts(app, locale);
    if (language == UiLanguage::German)
        return true;
    bool all = true;
    // The call stands left of &&, so one missing catalogue does not keep the later ones from being
    // installed.
    for (const QString& catalog : catalogs)
        all = InstallCatalog(app, QStringLiteral(":/i18n/%1_en.qm").arg(catalog)) && all;
    return all;
}
