#pragma once
// The error family of the store. Every error carries the German text that the
// window layer shows as it stands (Windows-1252 bytes, like all store text).

#include <stdexcept>
#include <string>

// Base of every error that ends a command and is shown to the user.
class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& text) : std::runtime_error(text), text_(text) {}
    // The whole text, bytes after a NUL included (what() stops at the first NUL,
    // and a hostile text may hold one before the part that names it).
    const std::string& text() const { return text_; }
private:
    std::string text_;
};

// A text that is not a whole number, or a format template that cannot be filled.
class ConvertError : public AppError {
public:
    using AppError::AppError;
    // "'<text>' ist kein gültiger Integerwert"
    static ConvertError NotAnInteger(const std::string& text);
};

// A failed file operation; code is the system's error number (errno), 0 if unknown.
class FileError : public AppError {
public:
    FileError(const std::string& text, int code) : AppError(text), code_(code) {}
    int code() const { return code_; }
    // Maps a system error number to the toolkit's German text:
    // ENOENT/ENOTDIR -> "Datei nicht gefunden", EACCES/EPERM/EROFS/EISDIR -> "Dateizugriff verweigert",
    // anything else -> "E/A-Fehler <code>".
    static FileError FromErrno(int code);
    // The toolkit's text, then in words what happened and the file it happened
    // to: "E/A-Fehler 28: Auf dem Datentr\xE4ger ist kein Platz mehr frei (<path>)".
    static FileError FromErrno(int code, const std::string& path);
private:
    int code_;
};

// A text the list file cannot hold as it stands: a value with a line break, or
// a section or key name with "]", "=" or a line break would make lines of its own.
class ListTextError : public AppError {
public:
    using AppError::AppError;
    // "Der Wert für <key> in [<section>] darf keinen Zeilenumbruch enthalten"
    static ListTextError LineBreakInValue(const std::string& section, const std::string& key);
    // "Der Name '<name>' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten"
    static ListTextError BadName(const std::string& name);
};

// A list file that cannot be written: "In <path> kann nicht geschrieben werden".
class WriteError : public AppError {
public:
    explicit WriteError(const std::string& path);
};
