/*
 * Builds the errors' German message texts, with umlauts as single Windows-1252 bytes.
 */
#include "store/Errors.h"

#include <cerrno>

ConvertError ConvertError::NotAnInteger(const std::string& text)
{
    return ConvertError("'" + text + "' ist kein g\xFCltiger Integerwert");
}

FileError FileError::FromErrno(int code)
{
    // Codes that mean the same to the user share one text, and the original code travels along in
    // the error. An unlisted code shows its number, so EFBIG, 27 on Linux, reads "E/A-Fehler 27".
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return FileError("Datei nicht gefunden", code);
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError("Dateizugriff verweigert", code);
    default:
        return FileError("E/A-Fehler " + std::to_string(code), code);
    }
}

WriteError::WriteError(const std::string& path)
    : AppError("In " + path + " kann nicht geschrieben werden")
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
