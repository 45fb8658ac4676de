#pragma once
// INI files as the Windows profile functions read and write them: section and
// key names match without regard to case, values are trimmed and lose one pair
// of enclosing quotation marks, a missing key differs from an empty one, and a
// file that does not exist reads as empty.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class IniFile {
public:
    // Reads the file at path; a missing or unreadable file gives an empty IniFile.
    static IniFile Load(const std::string& path);
    // Parses INI text already in memory.
    static IniFile Parse(std::string_view text);

    // The value of key in section, or nothing when either is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The value, or def when missing (an empty value is returned as empty).
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // The value read as a whole number ("$"/"0x" hex allowed); def when missing,
    // empty or not a whole number.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;

    // The sections in file order, the first of each name only, each with the
    // keys of its entries (the first of each name) in file order.
    std::vector<std::pair<std::string, std::vector<std::string>>> Outline() const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    std::vector<Section> sections_;
};

// Builds INI text entry by entry in the order given, as WritePrivateProfileString
// does for a new file: "[section]" then "key=value" lines, CR LF after each, no
// blank lines.
class IniWriter {
public:
    // Adds or replaces one entry. A value holding CR or LF, or a section or key
    // name holding "]", "=", CR or LF, raises ListTextError and changes nothing.
    void Write(std::string_view section, std::string_view key, std::string_view value);
    const std::string& Text() const { return text_; }
private:
    struct Entries {
        std::string section;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::string text_;
    std::string currentSection_;
    std::vector<Entries> written_;   // what text_ is made of, in file order
};
