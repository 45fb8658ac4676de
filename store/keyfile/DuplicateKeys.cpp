#include "store/keyfile/DuplicateKeys.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

#include "store/files/FileIO.h"
#include "store/files/FileStamp.h"
#include "store/files/ReadPieces.h"
#include "store/keyfile/RecordLines.h"
#include "store/base/Text.h"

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

// Only a regular file is read: a device in the key file's place (a link to
// /dev/zero) would never end, and its writer reports it.
bool HoldsRecords(const std::string& path)
{
    const auto stamp = StampOf(path);
    return stamp && stamp->regular;
}

// Ends reading the key file once the record is found.
struct Found {};

unsigned char Folded(char c) { return kFold.fold[static_cast<unsigned char>(c)]; }

// Whether `text` folds to exactly `identity`, stopping at the first difference.
bool FoldsTo(std::string_view text, std::string_view identity)
{
    size_t i = 0;
    for (char c : text) {
        const unsigned char f = Folded(c);
        if (f == 0)
            continue;
        if (i == identity.size() || static_cast<unsigned char>(identity[i]) != f)
            return false;
        ++i;
    }
    return i == identity.size();
}

uint64_t IdentityHash(std::string_view text)
{
    // The folded bytes gathered first without a branch per byte (a left-out
    // byte is written and then overwritten), then mixed eight at a time: a key
    // costs a few multiplications instead of one per character.
    // Up to 7 left over and 64 new bytes, then 8 bytes of zeros after them.
    unsigned char folded[80];
    uint64_t h = 0x9E3779B97F4A7C15ull;
    bool any = false;
    const auto mix = [&](const unsigned char* bytes) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    size_t n = 0;   // folded bytes not mixed yet
    for (;;) {
        const size_t take = std::min<size_t>(text.size(), 64);
        for (size_t i = 0; i < take; ++i) {
            const unsigned char f = Folded(text[i]);
            folded[n] = f;
            n += f != 0;
        }
        text.remove_prefix(take);
        if (text.empty())
            break;
        // Whole words only, so the words do not depend on where a long key
        // was cut into pieces.
        size_t i = 0;
        for (; i + 8 <= n; i += 8)
            mix(folded + i);
        any |= i > 0;
        std::memmove(folded, folded + i, n - i);
        n -= i;
    }
    any |= n > 0;
    std::memset(folded + n, 0, 8);
    for (size_t i = 0; i < n; i += 8)
        mix(folded + i);
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    return any ? h | 1 : 0;   // 0 stands for a row without key
}

// Field `index` of a key file line (0 the id, 1 the group, ...), whole.
std::string_view LineField(std::string_view line, char sep, int index)
{
    for (int i = 0; i < index; ++i) {
        const size_t p = line.find(sep);
        if (p == std::string_view::npos)
            return {};
        line.remove_prefix(p + 1);
    }
    return line.substr(0, line.find(sep));
}

// Field `index` of the line that `text` starts with. Separators and the line
// end are found sixteen bytes at a time where the processor can, since a
// branch per byte costs more than the whole load of the line did.
std::string_view FieldFrom(std::string_view text, char sep, int index)
{
    const char* const begin = text.data();
    const size_t size = text.size();
    size_t pos = 0;
    size_t start = 0;
    int seen = 0;   // separators passed
#if defined(__SSE2__)
    const __m128i sepV = _mm_set1_epi8(sep);
    const __m128i lfV = _mm_set1_epi8('\n');
    while (pos + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + pos));
        unsigned seps = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, sepV)));
        const unsigned lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lfV)));
        // Only separators before the line's end count.
        if (lf != 0)
            seps &= (lf & (0u - lf)) - 1;
        while (seps != 0) {
            const size_t at = pos + static_cast<size_t>(__builtin_ctz(seps));
            if (seen == index) {
                std::string_view field(begin + start, at - start);
                return field;
            }
            ++seen;
            start = at + 1;
            seps &= seps - 1;
        }
        if (lf != 0) {
            if (seen != index)
                return {};
            const size_t at = pos + static_cast<size_t>(__builtin_ctz(lf));
            std::string_view field(begin + start, at - start);
            if (!field.empty() && field.back() == '\r')
                field.remove_suffix(1);
            return field;
        }
        pos += 16;
    }
#endif
    for (; pos < size; ++pos) {
        const char c = begin[pos];
        if (c != sep && c != '\n')
            continue;
        if (seen == index) {
            std::string_view field(begin + start, pos - start);
            if (c == '\n' && !field.empty() && field.back() == '\r')
                field.remove_suffix(1);
            return field;
        }
        if (c == '\n')
            return {};
        ++seen;
        start = pos + 1;
    }
    if (seen != index)
        return {};
    std::string_view field(begin + start, size - start);
    if (!field.empty() && field.back() == '\r')
        field.remove_suffix(1);
    return field;
}

// The line field that table column `column` shows: the group number is not shown.
int FieldOfColumn(RecordColumn column) { return column == RecordColumn::Id ? 0 : IndexOf(column) + 1; }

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

std::string_view FieldInColumn(const KeyRecord& record, RecordColumn column)
{
    switch (column) {
    case RecordColumn::Manufacturer: return record.Manufacturer;
    case RecordColumn::Program: return record.Program;
    case RecordColumn::Key: return record.Key;
    case RecordColumn::Remark: return record.Remark;
    default: return {};
    }
}

std::optional<KeyHolder> FindSameKey(const ListState& state, std::string_view key, std::optional<int32_t> ownId)
{
    const std::string identity = KeyIdentity(key);
    if (identity.empty() || !HoldsRecords(state.KeyFileName))
        return std::nullopt;
    const char sep = state.Separator;
    const int field = FieldOfColumn(state.KeyColumn);
    std::optional<KeyHolder> found;
    RecordLineReader reader(sep);
    // Read a piece at a time like a load, so the check costs no more than one.
    khio::ReadBuffer piece;
    try {
        khio::ReadPieces(state.KeyFileName, piece, [&](std::string_view lines) {
            reader.Feed(lines, [&](const RecordLineParts& line) {
                if (found || !FoldsTo(LineField(line.Line, sep, field), identity))
                    return;
                const int32_t id = IdValue(line.IdText);
                if (ownId && id == *ownId)
                    return;
                found = KeyHolder{id, RecordAfterId(line.Rest, sep)};
                throw Found();
            });
        });
    } catch (const Found&) {
    }
    return found;
}

Message SameKeyMessage(const KeyRecord& holder, const std::vector<std::string>& groupNames)
{
    if (holder.Group >= 1 && static_cast<size_t>(holder.Group) <= groupNames.size())
        return Say(MessageCode::SameKeyHolderInGroup, {holder.Manufacturer, holder.Program, groupNames[holder.Group - 1]});
    return Say(MessageCode::SameKeyHolder, {holder.Manufacturer, holder.Program});
}

std::string SameKeyNotice(const KeyRecord& holder, const std::vector<std::string>& groupNames)
{
    return GermanText(SameKeyMessage(holder, groupNames));
}

std::vector<int> RowsWithSameKeys(const KeyTable& table, RecordColumn keyColumn)
{
    // A hash per row finds the few rows whose hash occurs twice; only those
    // are compared as text.
    const int rows = table.RowCount();
    const char sep = kKeyFileSeparator;
    const int field = FieldOfColumn(keyColumn);
    const auto keyOf = [&](int row) {
        const std::string_view line = table.RowLine(row);
        return line.empty() ? table.Cell(row, keyColumn) : LineField(line, sep, field);
    };
    std::vector<uint64_t> hashes(rows > 0 ? static_cast<size_t>(rows) : 0, 0);
    for (int row = 1; row < rows; ++row) {
        const std::string_view text = table.RowTextFrom(row);
        hashes[row] = text.empty() ? IdentityHash(keyOf(row)) : IdentityHash(FieldFrom(text, sep, field));
    }

    // Rows partitioned by the hash's top bits into buckets small enough to
    // sort in the cache; equal hashes then lie next to each other.
    struct Entry {
        uint64_t hash;
        int row;
    };
    int bits = 1;
    while ((size_t{1} << bits) * 512 < static_cast<size_t>(rows) && bits < 20)
        ++bits;
    const size_t buckets = size_t{1} << bits;
    std::vector<size_t> start(buckets + 1, 0);
    for (int row = 1; row < rows; ++row)
        if (hashes[row] != 0)
            ++start[(hashes[row] >> (64 - bits)) + 1];
    for (size_t b = 0; b < buckets; ++b)
        start[b + 1] += start[b];
    std::vector<Entry> entries(start[buckets]);
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (int row = 1; row < rows; ++row)
        if (hashes[row] != 0)
            entries[next[hashes[row] >> (64 - bits)]++] = Entry{hashes[row], row};
    std::vector<int> candidates;
    std::vector<uint64_t> local;
    for (size_t b = 0; b < buckets; ++b) {
        const auto first = entries.begin() + static_cast<std::ptrdiff_t>(start[b]);
        const auto last = entries.begin() + static_cast<std::ptrdiff_t>(start[b + 1]);
        // A small table per bucket, in the cache: a hash met twice marks a candidate.
        const size_t count = static_cast<size_t>(last - first);
        size_t size = 16;
        while (size < count * 2)
            size *= 2;
        local.assign(size, 0);
        bool twice = false;
        for (auto it = first; it != last; ++it) {
            size_t i = static_cast<size_t>(it->hash) & (size - 1);
            while (local[i] != 0 && local[i] != it->hash)
                i = (i + 1) & (size - 1);
            twice |= local[i] != 0;
            local[i] = it->hash;
        }
        if (!twice)
            continue;
        std::sort(first, last, [](const Entry& x, const Entry& y) { return x.hash < y.hash; });
        for (auto it = first; it != last;) {
            auto end = it + 1;
            while (end != last && end->hash == it->hash)
                ++end;
            if (end - it > 1)
                for (auto k = it; k != end; ++k)
                    candidates.push_back(k->row);
            it = end;
        }
    }
    std::sort(candidates.begin(), candidates.end());

    // Sets of rows with the same key, each in row order.
    std::vector<std::pair<std::string, int>> keyed;
    for (int row : candidates)
        keyed.emplace_back(KeyIdentity(keyOf(row)), row);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<int>> sets;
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
    std::sort(sets.begin(), sets.end());
    std::vector<int> shown;
    for (const auto& set : sets)
        shown.insert(shown.end(), set.begin(), set.end());
    return shown;
}

KeySet KeySet::OfKeyFile(const ListState& state)
{
    KeySet set;
    if (!HoldsRecords(state.KeyFileName))
        return set;
    const std::string data = khio::ReadFile(state.KeyFileName);
    const int field = FieldOfColumn(state.KeyColumn);
    RecordLineReader(state.Separator).Feed(data, [&](const RecordLineParts& line) {
        set.Insert(LineField(line.Line, state.Separator, field));
    });
    return set;
}

std::string_view KeySet::Identity(uint32_t entry) const
{
    const size_t begin = entry == 0 ? 0 : ends_[entry - 1];
    return std::string_view(identities_).substr(begin, ends_[entry] - begin);
}

void KeySet::Grow()
{
    // A slot keeps its hash's low half, which is all a place in the table
    // takes, so growing needs no identity hashed again.
    std::vector<uint64_t> old(std::max<size_t>(64, slots_.size() * 2), 0);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const uint64_t slot : old) {
        if (slot == 0)
            continue;
        size_t i = (slot >> 32) & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

bool KeySet::Insert(std::string_view key)
{
    scratch_.clear();
    for (char c : key)
        if (const unsigned char f = Folded(c))
            scratch_ += static_cast<char>(f);
    if (scratch_.empty())
        return true;
    if ((ends_.size() + 1) * 2 > slots_.size())
        Grow();
    const uint64_t hash = std::hash<std::string_view>{}(scratch_);
    const uint64_t tag = hash << 32;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t slot = slots_[i];
        if (slot == 0) {
            identities_ += scratch_;
            ends_.push_back(identities_.size());
            slots_[i] = tag | ends_.size();
            return true;
        }
        if ((slot & ~uint64_t{0xFFFFFFFF}) == tag && Identity(static_cast<uint32_t>(slot) - 1) == scratch_)
            return false;
    }
}
