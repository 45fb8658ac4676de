#pragma once
// Changes single entries of an INI text and keeps every other byte: sections,
// entries, comments, blank lines and line ends it is not asked to change stay
// as they were. Names match without regard to case, as IniFile reads them;
// only the first section of a name counts, as there.

#include <string>
#include <string_view>
#include <vector>

class IniEdit {
public:
    explicit IniEdit(std::string_view text);

    // Gives key in section the value, in place where the key is, else as the
    // section's last entry, else in a new section at the end. A value that
    // IniFile would read differently (blanks at an end, enclosing quotation
    // marks) is written in quotation marks. A value with a line break, or a
    // section or key name with "]", "=" or a line break, raises ListTextError
    // and changes nothing.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key's entry; a section left without entries goes as well.
    void Remove(std::string_view section, std::string_view key);

    // The text with the changes.
    std::string Text() const;

private:
    struct Line {
        std::string text;
        std::string end;   // "\r\n", "\n" or empty for a last line without one
    };
    // Index of the section header line, or npos; and of the key's entry within it.
    size_t FindSection(std::string_view section) const;
    size_t SectionEnd(size_t header) const;
    size_t FindEntry(size_t header, std::string_view key) const;

    std::vector<Line> lines_;
};
