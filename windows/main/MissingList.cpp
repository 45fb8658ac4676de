/*
 * Joins two translated sentences on separate lines, the second chosen by whether another list was
 * opened instead, and shows both paths with the platform's own separators.
 */
#include "windows/main/MissingList.h"

#include <QCoreApplication>
#include <QDir>

QString MissingListNotice(const QString& named, const QString& opened)
{
    const QString text =
        QCoreApplication::translate("MissingList", "Die Listendatei „%1“ gibt es nicht.").arg(QDir::toNativeSeparators(named))
        + QLatin1Char('\n');
    if (opened.isEmpty())
        return text + QCoreApplication::translate("MissingList", "Bitte wählen Sie eine Liste.");
    return text
           + QCoreApplication::translate("MissingList", "Geöffnet wird stattdessen „%1“.").arg(QDir::toNativeSeparators(opened));
}
