/*
 * Turns the counters of a CSV import into one German text, worded as a forecast or, with `done`,
 * as a result. The record count comes first and is given even when it is 0; every later part is
 * added only when there is something to report. The helpers supply singular or plural wording, row
 * numbers and the notes on open quotation marks.
 */
#include "CsvOutcomeText.h"

#include <QStringList>

#include "appkit/LocaleText.h"
#include "windowkit/Cp1252.h"

namespace {

// Only exactly 1 takes the singular, so 0 reads as a plural.
QString Count(size_t n, const char* one, const char* many)
{
    return n == 1 ? QStringLiteral("1 %1").arg(QString::fromUtf8(one))
                  : QStringLiteral("%1 %2").arg(CountText(qint64(n)), QString::fromUtf8(many));
}

// " (Zeilen 3, 7)": the numbers of the rows left out for `why`, the first few.
QString RowNumbers(const std::vector<LeftOutRow>& rows, LeftOut why)
{
    constexpr int kNamed = 5;
    QStringList numbers;
    bool more = false;
    for (const LeftOutRow& row : rows) {
        if (row.Why != why)
            continue;
        // Tested before adding, so the dots appear only when a sixth matching row exists: five
        // rows are listed in full, while 3, 4, 5, 6, 7, 9 gives " (Zeilen 3, 4, 5, 6, 7, …)". Rows
        // left out for other reasons do not use up the five.
        if (numbers.size() == kNamed) {
            more = true;
            break;
        }
        numbers << QString::number(row.Row);
    }
    // Without a matching row the count stands alone, with no empty brackets.
    if (numbers.isEmpty())
        return QString();
    return QStringLiteral(" (%1 %2%3)")
        .arg(numbers.size() == 1 && !more ? QStringLiteral("Zeile") : QStringLiteral("Zeilen"),
             numbers.join(QStringLiteral(", ")), more ? QStringLiteral(", …") : QString());
}

// " Zeile 5: Anführungszeichen nicht geschlossen." for the first few marks
// left open; their lines were read as plain lines.
QString UnclosedQuoteText(const CsvOutcome& o)
{
    constexpr size_t kNamed = 3;
    QString text;
    for (size_t i = 0; i < o.UnclosedQuoteLines.size() && i < kNamed; ++i)
        text += QStringLiteral(" Zeile %1: Anführungszeichen nicht geschlossen.").arg(o.UnclosedQuoteLines[i]);
    // The total is counted apart from the listed lines: with 5 open marks, three can be named and
    // "Weitere 2" follows. The comparison also keeps the unsigned subtraction from wrapping below
    // zero.
    if (o.UnclosedQuotes > kNamed)
        text += QStringLiteral(" Weitere %1 Anführungszeichen nicht geschlossen.").arg(o.UnclosedQuotes - kNamed);
    return text;
}

} // namespace

QString CsvOutcomeText(const CsvOutcome& o, bool done)
{
    QString text = Count(o.Records, "Eintrag", "Einträge")
                   + (done ? (o.Records == 1 ? QStringLiteral(" wurde importiert.") : QStringLiteral(" wurden importiert."))
                           : (o.Records == 1 ? QStringLiteral(" wird importiert.") : QStringLiteral(" werden importiert.")));
    // Reasons are collected first so that they share one "Ausgelassen:" sentence, separated by
    // commas and closed by a single full stop.
    QStringList left;
    if (o.WithoutKey > 0)
        left << Count(o.WithoutKey, "Zeile ohne Schlüssel", "Zeilen ohne Schlüssel")
                    + RowNumbers(o.LeftOutRows, LeftOut::WithoutKey);
    if (o.SameKeys > 0)
        left << Count(o.SameKeys, "Schlüssel steht schon in der Liste", "Schlüssel stehen schon in der Liste")
                    + RowNumbers(o.LeftOutRows, LeftOut::SameKey);
    if (o.Unstorable > 0)
        left << Count(o.Unstorable, "Zeile mit einem Feld, das die Liste nicht speichern kann",
                      "Zeilen mit einem Feld, das die Liste nicht speichern kann")
                    + RowNumbers(o.LeftOutRows, LeftOut::Unstorable);
    if (!left.isEmpty())
        text += QStringLiteral(" Ausgelassen: ") + left.join(QStringLiteral(", ")) + QLatin1Char('.');
    // The finished form has no verb, so one wording serves both numbers; the forecast needs "wird"
    // or "werden".
    if (o.ChangedCells > 0)
        text += QLatin1Char(' ') + Count(o.ChangedCells, "Feld", "Felder")
                + (done ? QStringLiteral(" ersetzt.")
                        : o.ChangedCells == 1 ? QStringLiteral(" wird ersetzt.") : QStringLiteral(" werden ersetzt."));
    if (o.UpperCasedKeys > 0)
        text += QLatin1Char(' ') + Count(o.UpperCasedKeys, "Schlüssel", "Schlüssel")
                + (done ? QStringLiteral(" in Großbuchstaben umgewandelt.")
                        : o.UpperCasedKeys == 1 ? QStringLiteral(" wird in Großbuchstaben umgewandelt.")
                                                : QStringLiteral(" werden in Großbuchstaben umgewandelt."));
    text += UnclosedQuoteText(o);
    if (!o.NewGroups.empty()) {
        QStringList names;
        // Group names are held as Windows-1252 bytes and must be converted before display.
        for (const std::string& name : o.NewGroups)
            names << FromCp1252(name);
        text += QStringLiteral(" Neue Gruppen: ") + names.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return text;
}
