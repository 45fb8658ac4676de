#include "windows/main/MissingList.h"

#include <QDir>

QString MissingListNotice(const QString& named, const QString& opened)
{
    QString text = QStringLiteral("Die Listendatei „%1“ gibt es nicht.\n").arg(QDir::toNativeSeparators(named));
    if (opened.isEmpty())
        return text + QStringLiteral("Bitte wählen Sie eine Liste.");
    return text + QStringLiteral("Geöffnet wird stattdessen „%1“.").arg(QDir::toNativeSeparators(opened));
}
