#include "CsvOutcomeText.h"

#include <QStringList>

#include "windowkit/Cp1252.h"

namespace {

QString Count(size_t n, const char* one, const char* many)
{
    return n == 1 ? QStringLiteral("1 %1").arg(QString::fromUtf8(one))
                  : QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(many));
}

} // namespace

QString CsvOutcomeText(const CsvOutcome& o, bool done)
{
    QString text = Count(o.Records, "Eintrag", "Einträge")
                   + (done ? (o.Records == 1 ? QStringLiteral(" wurde importiert.") : QStringLiteral(" wurden importiert."))
                           : (o.Records == 1 ? QStringLiteral(" wird importiert.") : QStringLiteral(" werden importiert.")));
    QStringList left;
    if (o.WithoutKey > 0)
        left << Count(o.WithoutKey, "Zeile ohne Schlüssel", "Zeilen ohne Schlüssel");
    if (o.SameKeys > 0)
        left << Count(o.SameKeys, "Schlüssel steht schon in der Liste", "Schlüssel stehen schon in der Liste");
    if (o.Unstorable > 0)
        left << Count(o.Unstorable, "Zeile mit einem Feld, das die Liste nicht speichern kann",
                      "Zeilen mit einem Feld, das die Liste nicht speichern kann");
    if (!left.isEmpty())
        text += QStringLiteral(" Ausgelassen: ") + left.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (o.ChangedCells > 0)
        text += QLatin1Char(' ') + Count(o.ChangedCells, "Feld", "Felder")
                + (done ? QStringLiteral(" ersetzt.")
                        : o.ChangedCells == 1 ? QStringLiteral(" wird ersetzt.") : QStringLiteral(" werden ersetzt."));
    if (!o.NewGroups.empty()) {
        QStringList names;
        for (const std::string& name : o.NewGroups)
            names << FromCp1252(name);
        text += QStringLiteral(" Neue Gruppen: ") + names.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return text;
}
