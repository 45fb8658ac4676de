/*
 * Decodes a column caption and translates it when it exactly matches one of the program's own
 * German captions. "Gruppe" is looked up, while "gruppe" comes back as written; without a loaded
 * translation the German text stays.
 */
#include "appkit/ColumnCaption.h"

#include <QCoreApplication>

#include "appkit/Cp1252.h"

namespace {

// The captions new key files get, and the id and group columns' own.
constexpr const char* kOwnCaptions[] = {
    QT_TRANSLATE_NOOP("ColumnCaption", "id"),         QT_TRANSLATE_NOOP("ColumnCaption", "Gruppe"),
    QT_TRANSLATE_NOOP("ColumnCaption", "Hersteller"), QT_TRANSLATE_NOOP("ColumnCaption", "Programm"),
    QT_TRANSLATE_NOOP("ColumnCaption", "Schlüssel"),  QT_TRANSLATE_NOOP("ColumnCaption", "Bemerkung"),
};

} // namespace

QString ColumnCaptionShown(std::string_view caption)
{
    const QString shown = FromCp1252(caption);
    for (const char* own : kOwnCaptions)
        if (shown == QString::fromUtf8(own))
            return QCoreApplication::translate("ColumnCaption", own);
    return shown;
}
