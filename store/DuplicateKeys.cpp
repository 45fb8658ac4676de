/*
 * Compares keys by their identity, the bytes left once blanks and dashes are dropped and letters
 * made capital, so that "ab-12" and "AB 12" are one key. A single fold table serves FoldsTo, which
 * compares without building a string, KeyIdentity, which builds the folded text, and IdentityHash,
 * which hashes it. On these rest the search for one key in the key file, the gathering of equal
 * rows in a table, and the set that tells whether a key was met before. All three treat a key that
 * folds to nothing as no key.
 */
#include "store/DuplicateKeys.h"

#include <algorithm>
#include <utility>

#include "store/FileIO.h"
#include "store/Text.h"

namespace {

// Folded bytes for every byte value: 0 for a byte that is left out (blank or
// dash), the capital for a letter, the byte itself otherwise.
struct FoldTable {
    unsigned char fold[256];
    FoldTable()
    {
        for (int c = 0; c < 256; ++c)
            fold[c] = static_cast<unsigned char>(c);
        for (int c = 'a'; c <= 'z'; ++c)
            fold[c] = static_cast<unsigned char>(c - 32);
        // Windows-1252 letters with a capital: à..þ except ÷, and š œ ž ÿ.
        for (int c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7)
                fold[c] = static_cast<unsigned char>(c - 32);
        // These four have no capital 32 places below: 0xFF would land on 0xDF, which is ß.
        fold[0x9A] = 0x8A;
        fold[0x9C] = 0x8C;
        fold[0x9E] = 0x8E;
        fold[0xFF] = 0x9F;
        // Blanks (space, tab, no-break space) and dashes (-, en, em, soft hyphen).
        for (int c : {int{' '}, int{'\t'}, 0xA0, int{'-'}, 0x96, 0x97, 0xAD})
            fold[c] = 0;
        fold[0] = 0;
    }
};

const FoldTable kFold;

// The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
unsigned char Folded(char c) { return kFold.fold[static_cast<unsigned char>(c)]; }

// Whether `text` folds to exactly `identity`, stopping at the first difference.
bool FoldsTo(std::string_view text, std::string_view identity)
{
    // identity must be folded already, since just text is folded here; i counts the bytes of
    // identity matched so far.
    size_t i = 0;
    for (char c : text) {
        const unsigned char f = Folded(c);
        if (f == 0)
            continue;
        if (i == identity.size() || static_cast<unsigned char>(identity[i]) != f)
            return false;
        ++i;
    }
    // A text that ran out early, such as "AB1" against "AB12", is no match.
    return i == identity.size();
}

uint64_t IdentityHash(std::string_view text)
{
    // 64-bit FNV-1a over the folded bytes, so spellings of one key hash alike.
    uint64_t h = 14695981039346656037ull;
    bool any = false;
    for (char c : text) {
        const unsigned char f = Folded(c);
        if (f == 0)
            continue;
        h = (h ^ f) * 1099511628211ull;
        any = true;
    }
    // Setting the lowest bit keeps a real key's hash from being 0. Hashes that differ in that bit
    // alone fall together, which is why equal hashes still need a comparison as text.
    return any ? h | 1 : 0;   // 0 stands for a row without key
}

// Field `index` of a key file line (0 the id, 1 the group, ...), whole.
std::string_view LineField(std::string_view line, char sep, int index)
{
    // Each round cuts one field off the front: in "7;2;Acme;Editor;AB-1" index 4 leaves "AB-1". A
    // line with too few fields gives an empty view.
    for (int i = 0; i < index; ++i) {
        const size_t p = line.find(sep);
        if (p == std::string_view::npos)
            return {};
        line.remove_prefix(p + 1);
    }
    return line.substr(0, line.find(sep));
}

// The line field that table column `column` shows: the group number is not shown.
int FieldOfColumn(int column) { return column == 0 ? 0 : column + 1; }

// The id is not part of the record; the caller reads it from field 0.
KeyRecord RecordOfLine(std::string_view line, char sep)
{
    KeyRecord r;
    r.Group = IdValue(LineField(line, sep, 1));
    r.Manufacturer.assign(LineField(line, sep, 2));
    r.Program.assign(LineField(line, sep, 3));
    r.Key.assign(LineField(line, sep, 4));
    r.Remark.assign(LineField(line, sep, 5));
    return r;
}

} // namespace

std::string KeyIdentity(std::string_view key)
{
    std::string identity;
    identity.reserve(key.size());
    for (char c : key)
        if (const unsigned char f = Folded(c))
            identity += static_cast<char>(f);
    return identity;
}

bool SameKey(std::string_view a, std::string_view b)
{
    return FoldsTo(a, KeyIdentity(b));
}

// The view points into record and must not outlive it. Column 0, the id, gives an empty view, as
// does a column past the remark.
std::string_view FieldInColumn(const KeyRecord& record, int column)
{
    switch (column) {
    case 1: return record.Manufacturer;
    case 2: return record.Program;
    case 3: return record.Key;
    case 4: return record.Remark;
    default: return {};
    }
}

std::optional<KeyHolder> FindSameKey(const ListState& state, std::string_view key, std::optional<int32_t> ownId)
{
    const std::string identity = KeyIdentity(key);
    if (identity.empty() || !khio::FileExists(state.KeyFileName))
        return std::nullopt;
    const std::string data = khio::ReadFile(state.KeyFileName);
    const char sep = state.Separator;
    // Key column 3 of the table, for instance, is field 4 of the line.
    const int field = FieldOfColumn(state.KeyColumn);
    std::optional<KeyHolder> found;
    bool header = true;
    khio::ForEachLine(data, [&](std::string_view line) {
        // ForEachLine runs on to the end of the data, so later lines are skipped here once a
        // holder is found; the first one in the file wins.
        if (found || std::exchange(header, false))
            return;
        if (!FoldsTo(LineField(line, sep, field), identity))
            return;
        const int32_t id = IdValue(LineField(line, sep, 0));
        // Passing over the record's own id keeps it from being reported as its own duplicate,
        // while the search goes on for another holder.
        if (ownId && id == *ownId)
            return;
        found = KeyHolder{id, RecordOfLine(line, sep)};
    });
    return found;
}

std::string SameKeyNotice(const KeyRecord& holder, const std::vector<std::string>& groupNames)
{
    std::string text = "Der Schl\xFCssel steht schon in der Liste: " + holder.Manufacturer + " \x96 " + holder.Program;
    // Group numbers start at 1 and the vector at 0; group 0 or a number without a name leaves the
    // brackets out.
    if (holder.Group >= 1 && static_cast<size_t>(holder.Group) <= groupNames.size())
        text += " (" + groupNames[holder.Group - 1] + ")";
    return text;
}

std::vector<int> RowsWithSameKeys(const KeyTable& table, int keyColumn)
{
    // Hashes sorted bring equal keys together without a copy of every key;
    // only rows whose hash occurs twice are compared as text.
    const int rows = table.RowCount();
    // Pairs of hash and row, so that sorting also puts rows with equal hashes in ascending order.
    std::vector<std::pair<uint64_t, int>> hashed;
    hashed.reserve(rows > 1 ? rows - 1 : 0);
    const char sep = ';';
    const int field = FieldOfColumn(keyColumn);
    for (int row = 1; row < rows; ++row) {
        const std::string_view line = table.RowLine(row);
        // Where the table has no line for a row, its key is taken from the cell instead.
        const std::string_view key = line.empty() ? table.Cell(keyColumn, row) : LineField(line, sep, field);
        if (const uint64_t h = IdentityHash(key))
            hashed.emplace_back(h, row);
    }
    std::sort(hashed.begin(), hashed.end());

    // Sets of rows with the same key, each in row order.
    std::vector<std::vector<int>> sets;
    for (size_t i = 0; i < hashed.size();) {
        size_t end = i + 1;
        while (end < hashed.size() && hashed[end].first == hashed[i].first)
            ++end;
        // A hash that occurs once cannot belong to a duplicate, so its key text is never built.
        if (end - i > 1) {
            std::vector<std::pair<std::string, int>> keyed;
            for (size_t k = i; k < end; ++k) {
                const int row = hashed[k].second;
                const std::string_view line = table.RowLine(row);
                keyed.emplace_back(KeyIdentity(line.empty() ? table.Cell(keyColumn, row) : LineField(line, sep, field)),
                                   row);
            }
            std::sort(keyed.begin(), keyed.end());
            for (size_t a = 0; a < keyed.size();) {
                size_t b = a + 1;
                while (b < keyed.size() && keyed[b].first == keyed[a].first)
                    ++b;
                if (b - a > 1) {
                    sets.emplace_back();
                    for (size_t k = a; k < b; ++k)
                        sets.back().push_back(keyed[k].second);
                }
                a = b;
            }
        }
        i = end;
    }
    // A row is in one set at most, so this orders the sets by their first row. If rows 2 and 5
    // share a key and rows 3 and 9 another, the result is 2, 5, 3, 9.
    std::sort(sets.begin(), sets.end());
    std::vector<int> shown;
    for (const auto& set : sets)
        shown.insert(shown.end(), set.begin(), set.end());
    return shown;
}

KeySet KeySet::OfKeyFile(const ListState& state)
{
    KeySet set;
    // A key file that does not exist yet gives an empty set, not an error.
    if (!khio::FileExists(state.KeyFileName))
        return set;
    const std::string data = khio::ReadFile(state.KeyFileName);
    const int field = FieldOfColumn(state.KeyColumn);
    bool header = true;
    khio::ForEachLine(data, [&](std::string_view line) {
        if (!std::exchange(header, false))
            set.Insert(LineField(line, state.Separator, field));
    });
    return set;
}

bool KeySet::Insert(std::string_view key)
{
    std::string identity = KeyIdentity(key);
    // A key without identity is let through and not stored, so rows without a key never count as
    // duplicates of each other. After "ab-12", inserting "AB 12" gives false.
    return identity.empty() || keys_.insert(std::move(identity)).second;
}
