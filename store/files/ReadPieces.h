#pragma once
// Reading a file piece by piece into storage that the caller keeps from one
// read to the next: the bytes land in memory that is neither zeroed first nor
// given back between reads, and each piece is handled while it is still in the
// processor's cache.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace khio {

// Gives back a ReadBuffer's storage: unmapped, or deleted when it came from new[].
struct ReadStorageRelease {
    size_t mapped = 0;   // mapped length, 0 for storage from new[]
    void operator()(char* p) const;
};

// A byte buffer whose storage outlives its content; growing it never zero-fills.
class ReadBuffer {
public:
    // The bytes held; valid until the buffer is next changed.
    std::string_view View() const { return {data_.get(), size_}; }
    size_t Size() const { return size_; }
    // Bytes the buffer can hold without a new allocation.
    size_t Capacity() const { return capacity_; }
    // Forgets the content, keeping the storage.
    void Clear() { size_ = 0; }
    // Makes room for `bytes` in all, keeping the content. An empty buffer whose
    // storage is far larger than that gives it back, so a small list does not
    // hold a big one's memory.
    void Reserve(size_t bytes) { Fit(bytes, true); }
    // Replaces the content with a copy of bytes.
    void Assign(std::string_view bytes);
    // Adds copies of bytes and then more at the end (neither may lie in this buffer).
    void Append(std::string_view bytes, std::string_view more = {})
    {
        const size_t total = bytes.size() + more.size();
        if (capacity_ - size_ < total)
            Grow(total);
        char* at = data_.get() + size_;
        if (!bytes.empty())
            std::memcpy(at, bytes.data(), bytes.size());
        if (!more.empty())
            std::memcpy(at + bytes.size(), more.data(), more.size());
        size_ += total;
    }

private:
    friend void ReadPieces(const std::string&, ReadBuffer&, const std::function<void(std::string_view)>&);
    void Fit(size_t bytes, bool keepContent);
    // Room for `extra` bytes more, at least doubling the storage.
    void Grow(size_t extra);
    // Large storage is mapped in huge pages where the system offers them: a
    // first touch per 4 KiB page is most of the cost of filling a big buffer.
    static std::unique_ptr<char[], ReadStorageRelease> Allocate(size_t bytes);

    std::unique_ptr<char[], ReadStorageRelease> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Size of the regular file at path, 0 for anything else; a guess for room.
size_t RegularFileSize(const std::string& path);

// Reads the file at path into `piece` a piece at a time and calls onLines with
// each run of whole lines as it arrives: every run ends with LF, except the
// file's last line when it has none. A line longer than a piece grows `piece`.
// Raises FileError with the system's errno when the file cannot be opened or
// read; what onLines raises ends the reading and passes on.
void ReadPieces(const std::string& path, ReadBuffer& piece, const std::function<void(std::string_view)>& onLines);

} // namespace khio
