/*
 * Keeps its own list of translators and asks them directly, without installing them.
 * LoadTerminalTexts must run before TerminalText, which otherwise gives back the German source.
 */
#include "TerminalTexts.h"

#include "UiLanguage.h"

#include <QTranslator>
#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<QTranslator>>& catalogues()
{
    static std::vector<std::unique_ptr<QTranslator>> loaded;
    return loaded;
}

} // namespace

void LoadTerminalTexts(const QStringList& catalogs)
{
    Q_INIT_RESOURCE(khtranslations_catalogs);
    // A filled list means an earlier call has loaded the catalogues; loading again would add them
    // twice.
    if (!catalogues().empty() || SystemUiLanguage() == UiLanguage::German)
        return;
    for (const QString& catalog : catalogs) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral(":/i18n/%1_en.qm").arg(catalog)))
            catalogues().push_back(std::move(translator));
    }
}

std::string TerminalText(const char* context, const char* source)
{
    for (const auto& translator : catalogues()) {
        // The catalogues are asked in the order they were loaded, and the first with a translation
        // wins.
        const QString translated = translator->translate(context, source);
        if (!translated.isEmpty())
            return translated.toStdString();
    }
    return source;
}

std::string FillIn(std::string text, const std::string& value)
{
    // The value is not searched again, so a "%1" inside it stays as it is.
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}
