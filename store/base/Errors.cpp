#include "store/base/Errors.h"

#include <cerrno>

ConvertError ConvertError::NotAnInteger(const std::string& text)
{
    return ConvertError("'" + text + "' ist kein g\xFCltiger Integerwert");
}

AppError AppError::Naming(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    std::vector<PathInText> paths;
    bool isPath = false;
    for (std::string_view piece : pieces) {
        if (isPath)
            paths.push_back({text.size(), std::string(piece)});
        text += piece;
        isPath = !isPath;
    }
    return AppError(text, std::move(paths));
}

AppError::AppError(const std::string& words, const AppError& cause)
    : AppError(words + cause.text(), cause.paths())
{
    for (PathInText& path : paths_)
        path.At += words.size();
}

FileError FileError::FromErrno(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return FileError("Datei nicht gefunden", code);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileError("Dateizugriff verweigert", code);
    default:
        return FileError("E/A-Fehler " + std::to_string(code), code);
    }
}

namespace {

// What the user should understand by an error number; empty where the
// toolkit's text says all there is.
const char* Explanation(int code)
{
    switch (code) {
    case ENOENT: return "Die Datei oder ihr Ordner existiert nicht";
    case ENOTDIR: return "Ein Teil des Pfades ist kein Ordner";
    case EACCES: return "Keine Berechtigung f\xFCr die Datei oder ihren Ordner";
    case EPERM: return "Der Vorgang ist f\xFCr diese Datei nicht erlaubt";
    case EROFS: return "Das Dateisystem ist nur zum Lesen eingeh\xE4ngt";
    case EISDIR: return "An dieser Stelle steht ein Ordner, keine Datei";
    case ENOSPC: return "Auf dem Datentr\xE4ger ist kein Platz mehr frei";
    case EDQUOT: return "Ihr Speicherkontingent auf diesem Datentr\xE4ger ist ersch\xF6pft";
    case EFBIG: return "Die Datei w\xFCrde gr\xF6\xDF" "er, als das System erlaubt";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    case EIO: return "Der Datentr\xE4ger meldet einen Lese- oder Schreibfehler";
    case ELOOP: return "Zu viele symbolische Verkn\xFCpfungen hintereinander, vielleicht ein Kreis";
    case ETXTBSY: return "Die Datei wird gerade als Programm ausgef\xFChrt";
    case EMLINK: return "Die Datei hat zu viele Verkn\xFCpfungen";
    case EXDEV: return "Die Dateien liegen auf verschiedenen Datentr\xE4gern";
    case EBUSY: return "Die Datei wird gerade benutzt";
    case ENOLCK: return "Die Datei kann nicht gesperrt werden";
    case EAGAIN: return "Die Datei ist gerade gesperrt";
    case ENXIO: return "Das Ger\xE4t ist nicht erreichbar";
    case ENODEV: return "Auf dieses Ger\xE4t kann so nicht zugegriffen werden";
    case EINVAL: return "Das Dateisystem unterst\xFCtzt diesen Vorgang nicht";
    case EOPNOTSUPP: return "Das Dateisystem unterst\xFCtzt diesen Vorgang nicht";
    case EMFILE:
    case ENFILE: return "Zu viele Dateien sind gleichzeitig ge\xF6" "ffnet";
    case ENOMEM: return "Nicht gen\xFCgend Arbeitsspeicher";
    case ESTALE: return "Die Datei auf dem Netzlaufwerk ist nicht mehr g\xFCltig";
    default: return "";
    }
}

} // namespace

FileError FileError::FromErrno(int code, const std::string& path)
{
    std::string text = FromErrno(code).text();
    const std::string words = Explanation(code);
    if (!words.empty())
        text += ": " + words;
    if (path.empty())
        return FileError(text, code);
    return FileError(AppError::Naming({text + " (", path, ")"}), code);
}

WriteError::WriteError(const std::string& path)
    : AppError(AppError::Naming({"In ", path, " kann nicht geschrieben werden"}))
{
}

ListTextError ListTextError::LineBreakInValue(const std::string& section, const std::string& key)
{
    return ListTextError("Der Wert f\xFCr " + key + " in [" + section + "] darf keinen Zeilenumbruch enthalten");
}

ListTextError ListTextError::BadName(const std::string& name)
{
    return ListTextError("Der Name '" + name + "' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten");
}
