/*
 * Reads INI text into sections with their entries in file order, and builds such text from single
 * writes. Parse keeps repeated sections and keys as they come; the lookups settle repeats by
 * taking the first match, and ReadString and ReadInteger both go through Value, adding only their
 * defaults. IniWriter works apart from that: it collects entries by section in written_ and
 * renders text_ from them anew after each write.
 */
#include "store/listfile/IniFile.h"

#include <algorithm>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/base/Text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view StripBlanks(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A name with one of these would end its line or its section header early, and
// what follows would be read as lines of their own.
void CheckName(std::string_view name)
{
    if (name.find_first_of("]=\r\n") != std::string_view::npos)
        throw ListTextError::BadName(std::string(name));
}

} // namespace

IniFile IniFile::Load(const std::string& path)
{
    try {
        return Parse(khio::ReadFile(path));
    } catch (const std::exception&) {
        // A file that can't be read gives an object without sections, so each later read returns
        // its default instead of failing.
        return IniFile();
    }
}

IniFile IniFile::Parse(std::string_view text)
{
    IniFile ini;
    Section* current = nullptr;
    for (const std::string& raw : SplitLines(text)) {
        std::string_view line = StripBlanks(raw);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            size_t close = line.rfind(']');
            // Without a closing bracket the line falls through and is read as an entry of the
            // current section.
            if (close != std::string_view::npos) {
                ini.sections_.push_back(Section{std::string(StripBlanks(line.substr(1, close - 1))), {}});
                // Taken anew after each push_back, since growing the vector may move the sections
                // and leave the former pointer dangling.
                current = &ini.sections_.back();
                continue;
            }
        }
        if (!current)
            continue; // entries before the first section belong to nothing
        size_t eq = line.find('=');
        std::string_view key = eq == std::string_view::npos ? line : StripBlanks(line.substr(0, eq));
        std::string_view value = eq == std::string_view::npos ? std::string_view() : StripBlanks(line.substr(eq + 1));
        // Removes just one pair, and only if both ends match: 'a' in single marks gives a, while a
        // lone quotation mark has size 1 and stays. Blanks inside the marks survive, as stripping
        // came before.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        current->entries.emplace_back(std::string(key), std::string(value));
    }
    return ini;
}

std::vector<std::pair<std::string, std::vector<std::string>>> IniFile::Outline() const
{
    std::vector<std::pair<std::string, std::vector<std::string>>> outline;
    for (const Section& s : sections_) {
        // Skips later sections of a name already listed, and below repeated keys likewise, so the
        // outline shows just what Value can reach.
        if (std::any_of(outline.begin(), outline.end(), [&](const auto& o) { return SameName(o.first, s.name); }))
            continue;
        std::vector<std::string> keys;
        for (const auto& entry : s.entries)
            if (std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameName(k, entry.first); }))
                keys.push_back(entry.first);
        outline.emplace_back(s.name, std::move(keys));
    }
    return outline;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    for (const Section& s : sections_) {
        if (!SameName(s.name, section))
            continue;
        for (const auto& [k, v] : s.entries)
            if (SameName(k, key))
                return v;
        return std::nullopt; // only the first section of a name is looked at
    }
    return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    // A key that is present with an empty value returns the empty string, not def; def stands in
    // only for a missing key or section.
    if (auto v = Value(section, key))
        return *v;
    return std::string(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const
{
    auto v = Value(section, key);
    // Unlike in ReadString, an empty value counts as missing here, and text that does not convert
    // to a number gives def as well.
    if (!v || v->empty())
        return def;
    if (auto n = TryStrToInt(*v))
        return *n;
    return def;
}

void IniWriter::Write(std::string_view section, std::string_view key, std::string_view value)
{
    // Like WritePrivateProfileString: an entry goes into the first section of
    // that name, where a key written before keeps its place and takes the new
    // value; an unknown section is added at the end.
    CheckName(section);
    // All checks run before written_ is touched, so a rejected write leaves the earlier text
    // whole.
    CheckName(key);
    if (HasLineBreak(value))
        throw ListTextError::LineBreakInValue(std::string(section), std::string(key));

    Entries* target = nullptr;
    for (Entries& e : written_)
        if (SameName(e.section, section)) {
            target = &e;
            break;
        }
    if (!target) {
        written_.push_back(Entries{std::string(section), {}});
        // Fetched after the push_back, which may move the elements; written_ must not grow again
        // while target is in use, down to the last line.
        target = &written_.back();
    }
    bool replaced = false;
    for (auto& [k, v] : target->values)
        if (SameName(k, key)) {
            // The key keeps the spelling of its first write: "Name" and then "NAME" leaves one
            // entry, "Name", with the second value.
            v = std::string(value);
            replaced = true;
            break;
        }
    if (!replaced)
        target->values.emplace_back(std::string(key), std::string(value));

    // Built from scratch because a new entry may belong to an earlier section, in the middle of
    // the text; each write therefore costs time in proportion to all entries so far.
    text_.clear();
    for (const Entries& e : written_) {
        text_ += '[';
        text_ += e.section;
        text_ += "]\r\n";
        for (const auto& [k, v] : e.values) {
            text_ += k;
            text_ += '=';
            text_ += v;
            text_ += "\r\n";
        }
    }
    currentSection_ = target->section;
}
