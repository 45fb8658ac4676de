/*
 * Supplies rowstamp's help and version texts as plain strings; the help passes through a
 * translation lookup, the version does not.
 */
#include "CommandLine.h"

#include "appkit/TerminalTexts.h"

#include <QtGlobal>

std::string RowstampHelp()
{
    // The macro only marks the German text for Qt's extraction tool and yields it unchanged; its
    // context must match the first argument.
    return TerminalText("RowstampCommandLine", QT_TRANSLATE_NOOP("RowstampCommandLine",
           "Aufruf: rowstamp [OPTION]...\n"
           "Wandelt eine Schlüsseldatei des älteren Aufbaus (ohne Nummern) um: jede\n"
           "Zeile bekommt vorn eine laufende Nummer, die Datei wird an ihrem Platz\n"
           "ersetzt. Die Datei wird im Fenster gewählt; rowstamp nimmt keine\n"
           "Dateinamen auf der Befehlszeile entgegen.\n"
           "\n"
           "  -h, --help      diese Hilfe zeigen und beenden\n"
           "  -V, --version   die Version zeigen und beenden\n"
           "Optionen der Oberfläche wie -platform NAME gibt rowstamp an Qt weiter.\n"
           "\n"
           "Mehr dazu: man rowstamp\n"));
}

std::string RowstampVersion()
{
    return KEYHOARDS_VERSION;
}
