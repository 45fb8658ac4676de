#pragma once
// What one window last read or wrote of the key file: a hash of each record
// line by id, so a change can tell whether a record is still as it was shown,
// and the file's stamp with the bytes before its end, so a later look can tell
// "unchanged" and "only grown" from anything else without reading it all.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/files/FileStamp.h"

// A 64-bit hash of a line's bytes (without its line end).
uint64_t LineHash(std::string_view line);

// Per id the hash of its record lines as read: 12 bytes a record. Several lines
// with one id add up, so a line more or less with that id counts as a change.
class SeenLines {
public:
    // Forgets every line.
    void Clear();
    // Notes one record line of `id` as read.
    void Add(int32_t id, std::string_view line) { AddHash(id, LineHash(line)); }
    // Notes a line by its hash.
    void AddHash(int32_t id, uint64_t hash);
    // The hash of the lines of `id` as read; nullopt when none was read.
    std::optional<uint64_t> Of(int32_t id);
    // Replaces what is noted for `id` by `hash` (the sum of its lines' hashes).
    void Set(int32_t id, uint64_t hash);
    // Forgets the lines of these ids.
    void Forget(const std::vector<int32_t>& ids);
    // The number of ids noted.
    size_t Count();
    // The memory the notes take.
    size_t Bytes() const { return entries_.capacity() * sizeof(Entry); }

private:
    struct Entry {
        int32_t id;
        uint32_t low;
        uint32_t high;
    };
    static uint64_t HashOf(const Entry& e) { return uint64_t{e.high} << 32 | e.low; }
    static Entry Make(int32_t id, uint64_t hash) { return Entry{id, uint32_t(hash), uint32_t(hash >> 32)}; }
    // Sorts by id and adds up the lines of one id; a load in id order needs neither.
    void Settle();
    Entry* Find(int32_t id);

    std::vector<Entry> entries_;
    bool settled_ = true;
};

// The bytes before the end of what was read that a later look compares.
inline constexpr size_t kSeenTailBytes = 4096;

struct SeenKeyFile {
    SeenLines Lines;
    // False before anything was read, and after a read that the file changed
    // under: then nothing counts as unchanged.
    bool Known = false;
    // The key file as last read or written; nullopt when it was not there.
    std::optional<FileStamp> Stamp;
    // Bytes read, and the last of them (at most kSeenTailBytes).
    int64_t End = 0;
    std::string Last;
    // Whether what was read ends at a line end with every line noted, so new
    // lines after End are all that a longer file can hold.
    bool Appendable() const { return Known && Stamp && End > 0 && !Last.empty() && Last.back() == '\n'; }
    // Makes `text` the bytes read or written up to End, at `stamp`.
    void SetWhole(const std::optional<FileStamp>& stamp, std::string_view text);
    // Adds `bytes` read or written after End; the stamp is the caller's.
    void Extend(std::string_view bytes);
};
