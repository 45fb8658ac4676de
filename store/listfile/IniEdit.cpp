/*
 * Edits INI text as a list of lines, each stored apart from its own line end, so that Text only
 * has to join them to give back untouched lines byte for byte. Set and Remove look up the section
 * header first and then the key, no further than the next header. They hold positions in lines_ as
 * indices, which an insertion or erasure shifts for the lines behind it.
 */
#include "store/listfile/IniEdit.h"

#include "store/base/Errors.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Strip(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds only A to Z by adding 32 ('A' 65 becomes 'a' 97); other bytes, such as umlauts, must match
// exactly.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// The section name of a header line; false for any other line.
bool HeaderName(std::string_view line, std::string_view& name)
{
    line = Strip(line);
    if (line.empty() || line.front() != '[')
        return false;
    // The last bracket closes the name, so text after it is ignored: "[a] x" names the section
    // "a". A line without one is no header and counts as an entry of the section it stands in.
    const size_t close = line.rfind(']');
    if (close == std::string_view::npos)
        return false;
    name = Strip(line.substr(1, close - 1));
    return true;
}

void CheckName(std::string_view name)
{
    if (name.find_first_of("]=\r\n") != std::string_view::npos)
        throw ListTextError::BadName(std::string(name));
}

// The value as written so that IniFile reads it back unchanged.
std::string Written(std::string_view value)
{
    // IniFile strips outer blanks and then one pair of enclosing quotation marks, so either kind
    // of value gets an extra pair to lose: "a" with its marks is written as ""a"" and read back as
    // "a". A single quotation mark alone needs none, because IniFile strips pairs only from two
    // characters up.
    const bool blankEnd = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (blankEnd || quoted)
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

} // namespace

IniEdit::IniEdit(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            lines_.push_back(Line{std::string(text.substr(pos)), {}});
            break;
        }
        // The test nl > pos keeps the look back inside this line; for an empty line, text[nl - 1]
        // would belong to the line before or lie ahead of the text.
        const bool cr = nl > pos && text[nl - 1] == '\r';
        lines_.push_back(Line{std::string(text.substr(pos, nl - pos - (cr ? 1 : 0))), cr ? "\r\n" : "\n"});
        pos = nl + 1;
    }
}

size_t IniEdit::FindSection(std::string_view section) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (HeaderName(lines_[i].text, name) && SameName(name, section))
            return i;
    }
    return std::string::npos;
}

size_t IniEdit::SectionEnd(size_t header) const
{
    size_t i = header + 1;
    std::string_view name;
    while (i < lines_.size() && !HeaderName(lines_[i].text, name))
        ++i;
    return i;
}

size_t IniEdit::FindEntry(size_t header, std::string_view key) const
{
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        const std::string_view line = Strip(lines_[i].text);
        if (line.empty())
            continue;
        const size_t eq = line.find('=');
        // A line without "=" is a key as a whole, with an empty value, just as IniFile::Parse
        // takes it.
        if (SameName(eq == std::string_view::npos ? line : Strip(line.substr(0, eq)), key))
            return i;
    }
    return std::string::npos;
}

void IniEdit::Set(std::string_view section, std::string_view key, std::string_view value)
{
    CheckName(section);
    CheckName(key);
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw ListTextError::LineBreakInValue(std::string(section), std::string(key));
    const std::string entry = std::string(key) + "=" + Written(value);

    size_t header = FindSection(section);
    if (header == std::string::npos) {
        // Only the last line can lack a line end; without one the new header would run on behind
        // its text.
        if (!lines_.empty() && lines_.back().end.empty())
            lines_.back().end = "\r\n";
        lines_.push_back(Line{"[" + std::string(section) + "]", "\r\n"});
        lines_.push_back(Line{entry, "\r\n"});
        return;
    }
    const size_t at = FindEntry(header, key);
    if (at != std::string::npos) {
        // Only the text is replaced: the line keeps its own end, while the key takes the caller's
        // spelling and any indentation goes.
        lines_[at].text = entry;
        return;
    }
    // After the section's last entry, before blank lines that part it from the next.
    size_t last = header;
    for (size_t i = header + 1; i < SectionEnd(header); ++i)
        if (!Strip(lines_[i].text).empty())
            last = i;
    if (lines_[last].end.empty())
        lines_[last].end = "\r\n";
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), Line{entry, "\r\n"});
}

void IniEdit::Remove(std::string_view section, std::string_view key)
{
    const size_t header = FindSection(section);
    if (header == std::string::npos)
        return;
    const size_t at = FindEntry(header, key);
    if (at == std::string::npos)
        return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    // Taken after the erasure, which moved the next header up by one; the header's own index still
    // holds because the entry lay behind it. Any line that is not blank, a comment too, keeps the
    // section.
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (!Strip(lines_[i].text).empty())
            return;
    // Blank lines of the section stay and now follow whatever stood before the header.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header));
}

std::string IniEdit::Text() const
{
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.end;
    }
    return text;
}
