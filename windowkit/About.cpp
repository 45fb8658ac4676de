#include "About.h"

#include "Messages.h"
#include "appkit/ProgramFile.h"
#include "appkit/VersionInfo.h"
#include "store/base/Format.h"

namespace {

#ifdef Q_OS_WIN
constexpr const char* kLineBreak = "\r\n";
#else
constexpr const char* kLineBreak = "\n";
#endif

// A value the version information lacks shows as empty text.
std::string ValueBytes(const VersionValues& values, const QString& name)
{
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second.toUtf8().toStdString();
}

} // namespace

std::optional<QString> VersionInfoText(const QString& programPath)
{
    const auto values = ReadVersionInfo(programPath);
    if (!values)
        return std::nullopt;
    // The values are UTF-8; Format copies them byte for byte, so the result
    // decodes as UTF-8 again.
    const std::string lineBreak = kLineBreak;
    const std::string text = Format("Version: %s %s(%s)%s%s",
                                    {ValueBytes(*values, QStringLiteral("FileVersion")), lineBreak,
                                     ValueBytes(*values, QStringLiteral("FileDescription")), lineBreak,
                                     ValueBytes(*values, QStringLiteral("LegalCopyright"))});
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void ShowVersionInfo(QWidget* parent)
{
    if (const auto text = VersionInfoText(ProgramFilePath()))
        ShowInformation(parent, *text);
}
