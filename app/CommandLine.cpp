#include "CommandLine.h"

#include <QDir>

namespace {

std::string shown(const QString& folder)
{
    return QDir::toNativeSeparators(folder).toLocal8Bit().toStdString();
}

} // namespace

std::string KeyhoardsHelp(const QString& programFolder, const DataEnvironment& env)
{
    std::string text =
        "Aufruf: keyhoards [OPTION]... [--] [LISTENDATEI]\n"
        "Führt Listen von Software-Schlüsseln und übergibt einen Schlüssel an das\n"
        "Programm, das ihn verlangt.\n"
        "\n"
        "  LISTENDATEI     die Liste (*.ini), die geöffnet wird; fehlt sie oder gibt\n"
        "                  es sie nicht, öffnet keyhoards die Standardliste\n"
        "  -h, --help      diese Hilfe zeigen und beenden\n"
        "  -V, --version   die Version zeigen und beenden\n"
        "  --              Ende der Optionen: danach darf der Name der Listendatei\n"
        "                  mit \"-\" beginnen\n"
        "Optionen der Oberfläche wie -platform NAME gibt keyhoards an Qt weiter.\n"
        "\n"
        "Die Standardliste keyhoard.ini liegt im Programmordner\n"
        "  " + shown(programFolder) + "\n"
        "oder, wenn sie dort fehlt, im Datenordner des Benutzers\n"
        "  " + shown(UserDataFolder(env)) + "\n"
        "Gibt es sie auch dort nicht, kopiert keyhoards die Beispielliste aus dem\n"
        "ersten dieser Ordner, der sie enthält, in den Datenordner:\n";
    for (const QString& folder : SharedDataFolders(programFolder, env))
        text += "  " + shown(folder) + "\n";
    text += "\nMehr dazu: man keyhoards\n";
    return text;
}

std::string KeyhoardsVersion()
{
    return KEYHOARDS_VERSION;
}
