#include "ToolkitTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallToolkitTexts(QCoreApplication& app, const QLocale& locale)
{
    auto* translator = new QTranslator(&app);
    // Only the language and country: the system locale would bring the user's
    // whole list of languages, and the first one found is not always this one.
    const bool loaded = translator->load(QLocale(locale.language(), locale.territory()), QStringLiteral("qtbase"),
                                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

bool InstallGermanToolkitTexts(QCoreApplication& app)
{
    return InstallToolkitTexts(app, QLocale(QLocale::German, QLocale::Germany));
}
