#include "appkit/LocaleText.h"

#include <QDateTime>
#include <QLocale>

#include "store/sync/ConflictCopies.h"

namespace {

// The locale's short date with the year in full, since a two-digit year
// reads as a day or month in some orders.
QString DateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// The locale's short time with seconds after the minutes, since copies made
// within one minute are told apart by them.
QString TimeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s')))
        format.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return format;
}

} // namespace

QString CountText(qint64 count)
{
    QLocale locale;
    if (locale.language() == QLocale::German)
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(count);
}

QString ConflictTimeShown(const ConflictCopy& copy)
{
    const QString digits = QString::fromLatin1(ConflictSortKey(copy));
    const QDateTime when = QDateTime::fromString(digits, QStringLiteral("yyyyMMddHHmmss"));
    const QLocale locale;
    // Where no language set the locale (C), the source language's own text.
    if (!when.isValid() || locale.language() == QLocale::C)
        return QString::fromLatin1(ConflictTimeText(copy));
    const QString date = locale.toString(when.date(), DateFormat(locale));
    if (copy.Engine == SyncEngine::Dropbox)
        return date;
    return date + QLatin1Char(' ') + locale.toString(when.time(), TimeFormat(locale));
}
