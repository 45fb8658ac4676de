/*
 * Remembers what was last seen of a key file in two forms: a hash sum per record id, and the
 * length with the last bytes of the content. Hashes are appended as they come and sorted and
 * merged by Settle once a lookup, removal or count needs it. SetWhole starts the tail afresh and
 * Extend carries it on.
 */
#include "store/keyfile/SeenKeyFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

uint64_t LineHash(std::string_view line)
{
    // Eight bytes a step: a load hashes every line of the file, so this must
    // cost far less than reading them.
    constexpr uint64_t k1 = 0x9E3779B97F4A7C15ull;
    constexpr uint64_t k2 = 0xC2B2AE3D27D4EB4Full;
    // The length goes into the start value because the last step pads with zero bytes; otherwise a
    // line and the same line with a zero byte added could hash alike. An 11-byte line takes one
    // full step and one of 3 bytes.
    uint64_t h = (line.size() + 1) * k1;
    size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, line.data() + i, 8);
        h = std::rotl(h ^ (w * k2), 31) * k1;
    }
    uint64_t w = 0;
    std::memcpy(&w, line.data() + i, line.size() - i);
    h = std::rotl(h ^ (w * k2), 31) * k1;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

void SeenLines::Clear()
{
    entries_.clear();
    settled_ = true;
}

void SeenLines::AddHash(int32_t id, uint64_t hash)
{
    // An equal id also unsettles the list, since its hashes still have to be added up.
    if (!entries_.empty() && id <= entries_.back().id)
        settled_ = false;
    entries_.push_back(Make(id, hash));
}

void SeenLines::Settle()
{
    if (settled_)
        return;
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // The sum wraps at 64 bits and does not depend on order, so the sort need not keep lines
        // of one id in sequence.
        if (out > 0 && entries_[out - 1].id == entries_[i].id)
            entries_[out - 1] = Make(entries_[i].id, HashOf(entries_[out - 1]) + HashOf(entries_[i]));
        else
            entries_[out++] = entries_[i];
    }
    entries_.resize(out);
    settled_ = true;
}

SeenLines::Entry* SeenLines::Find(int32_t id)
{
    Settle();
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, int32_t wanted) { return e.id < wanted; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

std::optional<uint64_t> SeenLines::Of(int32_t id)
{
    const Entry* e = Find(id);
    return e ? std::optional<uint64_t>(HashOf(*e)) : std::nullopt;
}

void SeenLines::Set(int32_t id, uint64_t hash)
{
    if (Entry* e = Find(id)) {
        *e = Make(id, hash);
        return;
    }
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, int32_t wanted) { return e.id < wanted; });
    // Inserting at the sorted place keeps the list settled, at the cost of moving the entries
    // behind it.
    entries_.insert(it, Make(id, hash));
}

void SeenLines::Forget(const std::vector<int32_t>& ids)
{
    if (ids.empty())
        return;
    Settle();
    std::vector<int32_t> sorted(ids);
    std::sort(sorted.begin(), sorted.end());
    std::erase_if(entries_, [&](const Entry& e) { return std::binary_search(sorted.begin(), sorted.end(), e.id); });
}

size_t SeenLines::Count()
{
    Settle();
    return entries_.size();
}

void SeenKeyFile::SetWhole(const std::optional<FileStamp>& stamp, std::string_view text)
{
    Known = true;
    Stamp = stamp;
    End = static_cast<int64_t>(text.size());
    // The min keeps the start from going below zero for a short text; 10000 bytes start at 5904.
    Last.assign(text.substr(text.size() - std::min(text.size(), kSeenTailBytes)));
}

void SeenKeyFile::Extend(std::string_view bytes)
{
    End += static_cast<int64_t>(bytes.size());
    if (bytes.size() >= kSeenTailBytes) {
        Last.assign(bytes.substr(bytes.size() - kSeenTailBytes));
        return;
    }
    Last.append(bytes);
    // Only the excess at the front goes: 4000 bytes kept plus 200 new ones drop the first 104.
    if (Last.size() > kSeenTailBytes)
        Last.erase(0, Last.size() - kSeenTailBytes);
}
