/*
 * Judges a text by its spelling alone: an umlaut or ß settles it, otherwise one word out of a
 * fixed set of lower-case words does. GermanTextsOf takes a window's texts from ShownTexts, puts
 * each to LooksGerman and keeps the accepted ones with their place. A text made up wholly of other
 * words is not reported.
 */
#include "GermanText.h"

#include "ShownTexts.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Words common in the program's German texts that no English text uses.
const QSet<QString> kGermanWords = {
    QStringLiteral("und"), QStringLiteral("oder"), QStringLiteral("nicht"), QStringLiteral("der"),
    QStringLiteral("das"), QStringLiteral("ein"), QStringLiteral("eine"), QStringLiteral("mit"),
    QStringLiteral("von"), QStringLiteral("zu"), QStringLiteral("auf"), QStringLiteral("ist"),
    QStringLiteral("wird"), QStringLiteral("wurde"), QStringLiteral("keine"), QStringLiteral("alle"),
    QStringLiteral("datei"), QStringLiteral("dateien"), QStringLiteral("liste"), QStringLiteral("schliessen"),
    QStringLiteral("abbruch"), QStringLiteral("abbrechen"), QStringLiteral("neu"), QStringLiteral("bearbeiten"),
    QStringLiteral("ansicht"), QStringLiteral("hilfe"), QStringLiteral("beenden"), QStringLiteral("suchen"),
    QStringLiteral("ja"), QStringLiteral("nein"), QStringLiteral("eintrag"), QStringLiteral("gruppe"),
    QStringLiteral("gruppen"), QStringLiteral("hersteller"), QStringLiteral("programm"), QStringLiteral("bemerkung"),
    QStringLiteral("spalte"), QStringLiteral("spalten"), QStringLiteral("fenster"), QStringLiteral("einstellungen"),
    QStringLiteral("kopieren"), QStringLiteral("einfügen"), QStringLiteral("ordner"), QStringLiteral("eintippen"),
    QStringLiteral("speichern"), QStringLiteral("zeigen"), QStringLiteral("wählen"), QStringLiteral("aktualisieren"),
    QStringLiteral("sortieren"), QStringLiteral("nach"), QStringLiteral("im"), QStringLiteral("für"),
};

} // namespace

bool LooksGerman(const QString& text)
{
    static const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
    static const QRegularExpression word(QStringLiteral("[A-Za-zäöüÄÖÜß]+"));
    QString plain = text;
    // The marker must go before the words are cut out: "Da&tei" would otherwise be read as "Da"
    // and "tei", neither of them in the set.
    plain.remove(QLatin1Char('&'));
    if (umlaut.match(plain).hasMatch())
        return true;
    // Whole runs of letters are compared, so "Datei-Liste" gives "datei" and "liste", while
    // "Dateiname" is one word and does not match "datei".
    for (auto it = word.globalMatch(plain); it.hasNext();) {
        if (kGermanWords.contains(it.next().captured().toLower()))
            return true;
    }
    return false;
}

QStringList GermanTextsOf(const QWidget* window)
{
    QStringList german;
    for (const ShownText& shown : ShownTexts(window)) {
        if (LooksGerman(shown.text))
            german << shown.where + QStringLiteral(": ") + shown.text;
    }
    // The place is part of each line, so the same text on two differently named widgets stays as
    // two lines.
    german.removeDuplicates();
    return german;
}
