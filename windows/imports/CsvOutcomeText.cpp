/*
 * Turns the numbers of a CsvOutcome into one line of German sentences. CsvOutcomeText puts the
 * line together from helpers that each word one part, and `done` switches between what will happen
 * and what has happened. Parts after the first are added when there is something to report and
 * bring their own leading space. The helpers share Count for singular and plural, and RowNumbers
 * for the rows behind a number.
 */
#include "windows/imports/CsvOutcomeText.h"

#include <QCoreApplication>
#include <QStringList>

#include "appkit/LocaleText.h"
#include "windowkit/Cp1252.h"

namespace {

// Looks up a text that its caller has marked with QT_TRANSLATE_NOOP. The context must be the same
// in both places, or the lookup finds nothing and gives the source text back.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CsvOutcomeText", text);
}

// The sentence for `n` things: `one` names one thing without a number, `many`
// holds %1 for the number. The rule stays here rather than in %n forms, since
// German, the source language, has no translation file to hold its plural.
QString Count(size_t n, const char* one, const char* many)
{
    // Zero takes the plural form as well, so no records read "0 Einträge werden importiert."
    return n == 1 ? Tr(one) : Tr(many).arg(CountText(qint64(n)));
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
        // Checked before a number is added, so the ellipsis needs a sixth matching row: five rows
        // are listed in full, while rows 2, 4, 6, 8, 10 and 12 give " (Zeilen 2, 4, 6, 8, 10, …)".
        if (numbers.size() == kNamed) {
            more = true;
            break;
        }
        numbers << QString::number(row.Row);
    }
    // The caller appends the result to a count, which then stands alone without empty brackets.
    if (numbers.isEmpty())
        return QString();
    const QString list = numbers.join(QStringLiteral(", ")) + (more ? QStringLiteral(", …") : QString());
    return QLatin1Char(' ')
           + (numbers.size() == 1 && !more ? QCoreApplication::translate("CsvOutcomeText", "(Zeile %1)")
                                           : QCoreApplication::translate("CsvOutcomeText", "(Zeilen %1)"))
                 .arg(list);
}

// " Zeile 5: Anführungszeichen nicht geschlossen." for the first few marks
// left open; their lines were read as plain lines.
QString UnclosedQuoteText(const CsvOutcome& o)
{
    constexpr size_t kNamed = 3;
    QString text;
    for (size_t i = 0; i < o.UnclosedQuoteLines.size() && i < kNamed; ++i)
        text += QLatin1Char(' ')
                + QCoreApplication::translate("CsvOutcomeText", "Zeile %1: Anführungszeichen nicht geschlossen.")
                      .arg(o.UnclosedQuoteLines[i]);
    // The comparison also keeps the unsigned subtraction from wrapping. With 5 open marks, three
    // are named by line and the last sentence says "Weitere 2".
    if (o.UnclosedQuotes > kNamed)
        text += QLatin1Char(' ')
                + QCoreApplication::translate("CsvOutcomeText", "Weitere %1 Anführungszeichen nicht geschlossen.")
                      .arg(o.UnclosedQuotes - kNamed);
    return text;
}

QString RecordsText(size_t n, bool done)
{
    return done ? Count(n, QT_TRANSLATE_NOOP("CsvOutcomeText", "1 Eintrag wurde importiert."),
                        QT_TRANSLATE_NOOP("CsvOutcomeText", "%1 Einträge wurden importiert."))
                : Count(n, QT_TRANSLATE_NOOP("CsvOutcomeText", "1 Eintrag wird importiert."),
                        QT_TRANSLATE_NOOP("CsvOutcomeText", "%1 Einträge werden importiert."));
}

// The rows left out, by why, with their numbers; empty when none is.
QStringList LeftOutTexts(const CsvOutcome& o)
{
    // The counts come from the totals and the row numbers from LeftOutRows, matched by reason. The
    // entries carry no full stop, because CsvOutcomeText joins them with commas into one sentence.
    QStringList left;
    if (o.WithoutKey > 0)
        left << Count(o.WithoutKey, QT_TRANSLATE_NOOP("CsvOutcomeText", "1 Zeile ohne Schlüssel"),
                      QT_TRANSLATE_NOOP("CsvOutcomeText", "%1 Zeilen ohne Schlüssel"))
                    + RowNumbers(o.LeftOutRows, LeftOut::WithoutKey);
    if (o.SameKeys > 0)
        left << Count(o.SameKeys, QT_TRANSLATE_NOOP("CsvOutcomeText", "1 Schlüssel steht schon in der Liste"),
                      QT_TRANSLATE_NOOP("CsvOutcomeText", "%1 Schlüssel stehen schon in der Liste"))
                    + RowNumbers(o.LeftOutRows, LeftOut::SameKey);
    if (o.Unstorable > 0)
        left << Count(o.Unstorable,
                      QT_TRANSLATE_NOOP("CsvOutcomeText", "1 Zeile mit einem Feld, das die Liste nicht speichern kann"),
                      QT_TRANSLATE_NOOP("CsvOutcomeText", "%1 Zeilen mit einem Feld, das die Liste nicht speichern kann"))
                    + RowNumbers(o.LeftOutRows, LeftOut::Unstorable);
    return left;
}

QString ChangedCellsText(size_t n, bool done)
{
    return done ? Count(n, QT_TRANSLATE_NOOP("CsvOutcomeText", "1 Feld ersetzt."),
                        QT_TRANSLATE_NOOP("CsvOutcomeText", "%1 Felder ersetzt."))
                : Count(n, QT_TRANSLATE_NOOP("CsvOutcomeText", "1 Feld wird ersetzt."),
                        QT_TRANSLATE_NOOP("CsvOutcomeText", "%1 Felder werden ersetzt."));
}

QString UpperCasedText(size_t n, bool done)
{
    return done ? Count(n, QT_TRANSLATE_NOOP("CsvOutcomeText", "1 Schlüssel in Großbuchstaben umgewandelt."),
                        QT_TRANSLATE_NOOP("CsvOutcomeText", "%1 Schlüssel in Großbuchstaben umgewandelt."))
                : Count(n, QT_TRANSLATE_NOOP("CsvOutcomeText", "1 Schlüssel wird in Großbuchstaben umgewandelt."),
                        QT_TRANSLATE_NOOP("CsvOutcomeText", "%1 Schlüssel werden in Großbuchstaben umgewandelt."));
}

} // namespace

// The sentence about the records always comes first, even for zero, so the text is never empty.
// With 12 records and rows 3 and 7 lacking a key, the result for `done` false is "12 Einträge
// werden importiert. Ausgelassen: 2 Zeilen ohne Schlüssel (Zeilen 3, 7)."
QString CsvOutcomeText(const CsvOutcome& o, bool done)
{
    QString text = RecordsText(o.Records, done);
    const QStringList left = LeftOutTexts(o);
    if (!left.isEmpty())
        text += QLatin1Char(' ')
                + QCoreApplication::translate("CsvOutcomeText", "Ausgelassen: %1.").arg(left.join(QStringLiteral(", ")));
    if (o.ChangedCells > 0)
        text += QLatin1Char(' ') + ChangedCellsText(o.ChangedCells, done);
    if (o.UpperCasedKeys > 0)
        text += QLatin1Char(' ') + UpperCasedText(o.UpperCasedKeys, done);
    text += UnclosedQuoteText(o);
    if (!o.NewGroups.empty()) {
        QStringList names;
        // Group names are held in Windows-1252 and have to be converted before they are joined
        // with the other text.
        for (const std::string& name : o.NewGroups)
            names << FromCp1252(name);
        text += QLatin1Char(' ')
                + QCoreApplication::translate("CsvOutcomeText", "Neue Gruppen: %1.").arg(names.join(QStringLiteral(", ")));
    }
    return text;
}
