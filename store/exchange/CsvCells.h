#pragma once
// One CSV cell turned into what the key file can hold: Windows-1252 bytes
// without ";" or line break. What does not fit is replaced, never dropped
// silently, and the caller learns that it was.

#include <string>
#include <string_view>

// Appends code point `cp` to `out` as UTF-8.
void AppendUtf8Char(std::string& out, char32_t cp);

// Puts into `out` the cell (UTF-8 when `utf8`, else Windows-1252 bytes) as the
// key file can hold it: a line break (CR LF counts as one) becomes a blank,
// ";" becomes ",", a character outside Windows-1252 the closest letter of it
// or "?" (so does a byte that is not UTF-8). Returns whether anything had to
// be replaced. With `keepSemicolon` a ";" stays (a group name lives in the
// list file, which holds it).
bool ToKeyFileText(std::string_view cell, bool utf8, std::string& out, bool keepSemicolon = false);

// What KeyFileText gives.
struct KeyFileCell {
    std::string_view Text;   // the cell itself, or the buffer holding it changed
    bool Replaced = false;   // whether anything had to be replaced
};

// The cell as ToKeyFileText makes it, without a copy where it holds nothing to
// replace: then the text is the cell itself, else `buffer`, which holds it.
KeyFileCell KeyFileText(std::string_view cell, bool utf8, std::string& buffer, bool keepSemicolon = false);

// The cell as UTF-8 for showing, every character as the file has it (a byte
// that is not UTF-8 shows as U+FFFD).
std::string CellForDisplay(std::string_view cell, bool utf8);
