/*
 * Decides which column of a CSV table fills which record field, and which separator splits the
 * table, from the captions and, for keys, from the cells themselves. A caption is folded to a
 * plain spelling and looked up in one table; mapping the columns, recognising a caption row and
 * choosing the separator all rest on that lookup. Cells are instead scored by shape, and the
 * scores are summed per column to find the likeliest keys. No state is kept between calls.
 */
#include "store/exchange/CsvColumns.h"

#include <algorithm>
#include <utility>

#include "store/exchange/CsvCells.h"
#include "store/exchange/CsvReader.h"

namespace {

// The caption as compared: lower case, umlauts spelt out, blanks and
// punctuation between words left out.
std::string CaptionIdentity(std::string_view caption)
{
    std::string out;
    for (char ch : caption) {
        // Unsigned, since a signed char would be negative for umlauts and never equal 0xE4 and the
        // like. A byte matching no branch is dropped, so "Product-Key" becomes "productkey".
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += static_cast<char>(c);
        else if (c == 0xE4 || c == 0xC4)
            out += "ae";
        else if (c == 0xF6 || c == 0xD6)
            out += "oe";
        else if (c == 0xFC || c == 0xDC)
            out += "ue";
        else if (c == 0xDF)
            out += "ss";
    }
    return out;
}

// An identity must be spelt as CaptionIdentity gives it, in a to z and 0 to 9 only ("schluessel"),
// or no caption can ever match it.
struct KnownCaption {
    const char* identity;
    CsvField field;
};

// keyhoards' export, key finders, password managers, German spreadsheets.
constexpr KnownCaption kKnown[] = {
    {"gruppe", CsvField::Group}, {"group", CsvField::Group}, {"folder", CsvField::Group},
    {"ordner", CsvField::Group}, {"kategorie", CsvField::Group}, {"category", CsvField::Group},
    {"hersteller", CsvField::Manufacturer}, {"manufacturer", CsvField::Manufacturer},
    {"vendor", CsvField::Manufacturer}, {"publisher", CsvField::Manufacturer},
    {"herausgeber", CsvField::Manufacturer}, {"firma", CsvField::Manufacturer},
    {"programm", CsvField::Program}, {"program", CsvField::Program}, {"produkt", CsvField::Program},
    {"product", CsvField::Program}, {"productname", CsvField::Program}, {"produktname", CsvField::Program},
    {"software", CsvField::Program}, {"anwendung", CsvField::Program}, {"application", CsvField::Program},
    {"title", CsvField::Program}, {"titel", CsvField::Program}, {"name", CsvField::Program},
    {"schluessel", CsvField::Key}, {"key", CsvField::Key}, {"productkey", CsvField::Key},
    {"produktschluessel", CsvField::Key}, {"lizenzschluessel", CsvField::Key}, {"lizenz", CsvField::Key},
    {"licensekey", CsvField::Key}, {"licencekey", CsvField::Key}, {"license", CsvField::Key},
    {"seriennummer", CsvField::Key}, {"serial", CsvField::Key}, {"serialnumber", CsvField::Key},
    {"cdkey", CsvField::Key}, {"password", CsvField::Key}, {"passwort", CsvField::Key},
    {"kennwort", CsvField::Key}, {"loginpassword", CsvField::Key},
    {"bemerkung", CsvField::Remark}, {"bemerkungen", CsvField::Remark}, {"notes", CsvField::Remark},
    {"note", CsvField::Remark}, {"notiz", CsvField::Remark}, {"notizen", CsvField::Remark},
    {"kommentar", CsvField::Remark}, {"comment", CsvField::Remark}, {"comments", CsvField::Remark},
    {"remark", CsvField::Remark}, {"remarks", CsvField::Remark}, {"beschreibung", CsvField::Remark},
    {"description", CsvField::Remark}, {"computername", CsvField::Remark}, {"computer", CsvField::Remark},
    {"username", CsvField::Remark}, {"loginusername", CsvField::Remark}, {"benutzername", CsvField::Remark},
    {"benutzer", CsvField::Remark}, {"url", CsvField::Remark}, {"loginuri", CsvField::Remark},
};

bool HasDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How much a cell looks like a key; the weight a column of such cells has.
enum KeyShape : size_t { kNotKey = 0, kIdLike = 1, kKeyLike = 2, kProductKey = 4 };

// One pass counts the characters, then the strictest shape is tested first. "AB12-CD34" is
// kKeyLike, "12345-678-OEM" only kIdLike, and any character but a letter, digit or dash, even a
// blank, ends it as kNotKey.
KeyShape ShapeOf(std::string_view cell)
{
    size_t digits = 0;
    size_t letters = 0;
    size_t groups = 1;
    size_t groupLength = 0;
    bool fiveByFive = true;
    bool lettersBeforeLastGroup = false;
    size_t lettersInGroup = 0;
    for (char c : cell) {
        if (c == '-') {
            fiveByFive = fiveByFive && groupLength == 5;
            // Updated only when a dash closes a group, so letters in the last group never set it.
            lettersBeforeLastGroup = lettersBeforeLastGroup || lettersInGroup > 0;
            ++groups;
            groupLength = 0;
            lettersInGroup = 0;
            continue;
        }
        if (IsDigit(c))
            ++digits;
        else if (IsLetter(c))
            ++letters, ++lettersInGroup;
        else
            return kNotKey;
        ++groupLength;
    }
    // No dash follows the last group, so its length is checked here; groups starts at 1 for the
    // same reason.
    fiveByFive = fiveByFive && groupLength == 5 && groups == 5;
    // Has to come before the digit test below, as a product key may hold letters alone. Five
    // groups of five digits without a letter fall through and end as kIdLike.
    if (fiveByFive && letters > 0)
        return kProductKey;
    if (digits + letters < 5 || digits == 0)
        return kNotKey;
    // Product ids: groups of digits, at most a few letters in the last one.
    if (!lettersBeforeLastGroup && letters <= 3)
        return kIdLike;
    return kKeyLike;
}

} // namespace

std::optional<CsvField> FieldOfCaption(std::string_view caption)
{
    const std::string id = CaptionIdentity(caption);
    for (const KnownCaption& known : kKnown)
        if (id == known.identity)
            return known.field;
    return std::nullopt;
}

// Captions "Name", "Title", "Key", "Notes", "URL" give Program 0, Key 2 and Remarks 3 and 4;
// "Title" is passed over because "Name" already holds Program.
CsvColumns ColumnsFromCaptions(const std::vector<std::string>& captions)
{
    CsvColumns columns;
    for (size_t i = 0; i < captions.size(); ++i) {
        const auto field = FieldOfCaption(captions[i]);
        if (!field)
            continue;
        const int col = static_cast<int>(i);
        auto takeFirst = [col](int& slot) {
            if (slot == kNoColumn)
                slot = col;
        };
        switch (*field) {
        case CsvField::Group: takeFirst(columns.Group); break;
        case CsvField::Manufacturer: takeFirst(columns.Manufacturer); break;
        case CsvField::Program: takeFirst(columns.Program); break;
        case CsvField::Key: takeFirst(columns.Key); break;
        case CsvField::Remark: columns.Remarks.push_back(col); break;
        }
    }
    return columns;
}

bool LooksLikeCaptions(const std::vector<std::string>& first, const std::vector<std::string>* second)
{
    if (std::any_of(first.begin(), first.end(), [](const std::string& c) { return FieldOfCaption(c).has_value(); }))
        return true;
    const bool plainWords =
        std::all_of(first.begin(), first.end(), [](const std::string& c) { return !c.empty() && !HasDigit(c); });
    // Without a second row, words that are no known captions are not enough: they could just as
    // well be data.
    return plainWords && second
           && std::any_of(second->begin(), second->end(), [](const std::string& c) { return HasDigit(c); });
}

std::optional<char> SeparatorOfCaptions(std::string_view text, bool utf8)
{
    std::optional<char> best;
    size_t bestKnown = 0;
    bool tie = false;
    std::vector<std::string> fields;
    std::string caption;
    for (char sep : {';', ',', '\t'}) {
        CsvCursor rows(text, sep);
        // Skips blank rows ahead of the captions. A row of several cells ends the loop even if
        // they are all empty.
        while (rows.Next(fields) && fields.size() == 1 && IsBlankText(fields[0])) {
        }
        if (fields.size() < 2)
            continue;
        size_t known = 0;
        for (const std::string& cell : fields) {
            // The lookup knows umlauts as single Windows-1252 bytes; a UTF-8 "Schlüssel" passed as
            // it is would fold to "schlssel" and be missed.
            ToKeyFileText(cell, utf8, caption);
            known += FieldOfCaption(caption) ? 1 : 0;
        }
        if (known > bestKnown) {
            best = sep;
            bestKnown = known;
            tie = false;
        } else if (known > 0 && known == bestKnown) {
            // Only a tie at the top counts, since a later separator with more hits clears it:
            // counts of 1, 1, 2 choose the third, while 2, 2, 1 choose none.
            tie = true;
        }
    }
    return tie ? std::nullopt : best;
}

KeyColumnGuess GuessKeyColumn(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<size_t> weight;
    std::vector<size_t> hits;
    for (const auto& row : rows) {
        // Rows may differ in length. The tables grow to the longest one, new columns start at
        // zero, and a short row adds nothing to the columns it lacks.
        if (hits.size() < row.size()) {
            hits.resize(row.size());
            weight.resize(row.size());
        }
        for (size_t i = 0; i < row.size(); ++i) {
            const KeyShape shape = ShapeOf(row[i]);
            // The shape's value is its weight, so three product keys (12) outweigh ten plain
            // numbers (10).
            weight[i] += shape;
            hits[i] += shape != kNotKey ? 1 : 0;
        }
    }
    KeyColumnGuess guess;
    const auto best = std::max_element(weight.begin(), weight.end());
    // The end test must come first, as without any cells there is no element to read. Of equal
    // weights max_element gives the leftmost column.
    if (best == weight.end() || *best == 0)
        return guess;
    const size_t chosen = static_cast<size_t>(best - weight.begin());
    guess.Column = static_cast<int>(chosen);
    size_t rivalWeight = 0;
    // Doubling the rival's hits avoids rounding down: against 5 hits a rival needs 3, where 5 / 2
    // would let 2 pass. Of rivals equal in weight the leftmost stays.
    for (size_t i = 0; i < weight.size(); ++i)
        if (i != chosen && hits[i] > 0 && hits[i] * 2 >= hits[chosen] && weight[i] > rivalWeight) {
            guess.Rival = static_cast<int>(i);
            rivalWeight = weight[i];
        }
    return guess;
}
