#pragma once
// The error family of the store. Every error carries a message code with its
// arguments (store/Message.h), which the window layer shows in the user's
// language, and the German text rendered from it (Windows-1252 bytes).

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/base/Message.h"

// Base of every error that ends a command and is shown to the user.
class AppError : public std::runtime_error {
public:
    // Words shown as they stand, in every language.
    explicit AppError(const std::string& text);
    explicit AppError(Message message);
    // An error that names files: pieces alternate Windows-1252 words and file
    // names ({"In ", path, " kann nicht geschrieben werden"}), so the window
    // side decodes each part with its own codec.
    static AppError Naming(std::initializer_list<std::string_view> pieces);
    // The whole text, bytes after a NUL included (what() stops at the first NUL,
    // and a hostile text may hold one before the part that names it).
    const std::string& text() const { return text_; }
    // The file names text() holds, in order; empty when it names none.
    const std::vector<PathInText>& paths() const { return paths_; }
    // The code and arguments the text was rendered from.
    const Message& message() const { return message_; }
protected:
    // `words` put in front of the cause's text, its file names kept apart.
    AppError(const std::string& words, const AppError& cause);
private:
    struct Rendered {
        std::string Text;
        std::vector<PathInText> Paths;
    };
    static Rendered Render(const Message& message);
    AppError(Rendered rendered, Message message);
    Message message_;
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
    FileError(Message message, int code) : AppError(std::move(message)), code_(code) {}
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
