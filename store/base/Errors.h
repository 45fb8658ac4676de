#pragma once
// The error family of the store. Every error carries the German text that the
// window layer shows as it stands (Windows-1252 bytes, like all store text).

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A file name inside an error text: where it stands and its bytes as the
// file system names them (not Windows-1252).
struct PathInText {
    size_t At = 0;
    std::string Path;
};

// Base of every error that ends a command and is shown to the user.
class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& text) : std::runtime_error(text), text_(text) {}
    // An error that names files: pieces alternate Windows-1252 words and file
    // names ({"In ", path, " kann nicht geschrieben werden"}), so the window
    // side decodes each part with its own codec.
    static AppError Naming(std::initializer_list<std::string_view> pieces);
    // The whole text, bytes after a NUL included (what() stops at the first NUL,
    // and a hostile text may hold one before the part that names it).
    const std::string& text() const { return text_; }
    // The file names text() holds, in order; empty when it names none.
    const std::vector<PathInText>& paths() const { return paths_; }
protected:
    AppError(const std::string& text, std::vector<PathInText> paths)
        : std::runtime_error(text), text_(text), paths_(std::move(paths)) {}
    // `words` put in front of the cause's text, its file names kept apart.
    AppError(const std::string& words, const AppError& cause);
private:
    std::string text_;
    std::vector<PathInText> paths_;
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
    // The cause's text after `words`, its file names still kept apart.
    FileError(const std::string& words, const FileError& cause) : AppError(words, cause), code_(cause.code()) {}
    int code() const { return code_; }
    // Maps a system error number to the toolkit's German text:
    // ENOENT/ENOTDIR -> "Datei nicht gefunden", EACCES/EPERM/EROFS/EISDIR -> "Dateizugriff verweigert",
    // anything else -> "E/A-Fehler <code>".
    static FileError FromErrno(int code);
    // The toolkit's text, then in words what happened and the file it happened
    // to: "E/A-Fehler 28: Auf dem Datentr\xE4ger ist kein Platz mehr frei (<path>)".
    static FileError FromErrno(int code, const std::string& path);
private:
    FileError(const AppError& named, int code) : AppError(named), code_(code) {}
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
