/*
 * Picks between German and English from the user's languages and finds a locale to match.
 */
#include "UiLanguage.h"

UiLanguage ChooseUiLanguage(const QStringList& uiLanguages)
{
    for (const QString& name : uiLanguages) {
        // QLocale reduces a name to its language, so "fr-FR", "de-AT", "en-US" passes over French
        // and gives German.
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::German)
            return UiLanguage::German;
        if (language == QLocale::English)
            return UiLanguage::English;
    }
    return UiLanguage::English;
}

UiLanguage SystemUiLanguage()
{
    return ChooseUiLanguage(QLocale::system().uiLanguages());
}

QLocale UiLocale(UiLanguage language, const QLocale& system)
{
    const QLocale::Language wanted = language == UiLanguage::German ? QLocale::German : QLocale::English;
    // Keeps regional habits: a de_AT system stays Austrian for German, but gives en_US for
    // English.
    if (system.language() == wanted)
        return system;
    return language == UiLanguage::German ? QLocale(QLocale::German, QLocale::Germany)
                                          : QLocale(QLocale::English, QLocale::UnitedStates);
}
