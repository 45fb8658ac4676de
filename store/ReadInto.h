#pragma once
// Reading a whole file into storage that the caller keeps from one read to the
// next: the bytes land in memory that is neither zeroed first nor given back
// between reads of files of about the same size.

#include <cstddef>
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
    // Replaces the content with a copy of bytes.
    void Assign(std::string_view bytes);

private:
    friend void ReadInto(const std::string& path, ReadBuffer& buffer);
    // Room for at least `bytes` with the content kept; storage far larger than
    // needed is given back so a small list does not hold a big one's memory.
    void Fit(size_t bytes, bool keepContent);

    // Large storage is mapped in huge pages where the system offers them: a
    // first touch per 4 KiB page is most of the cost of reading a big file.
    static std::unique_ptr<char[], ReadStorageRelease> Allocate(size_t bytes);

    std::unique_ptr<char[], ReadStorageRelease> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Replaces buffer's content with the complete bytes of the file at path.
// Raises FileError with the system's errno when the file cannot be opened or
// read; the buffer is then empty.
void ReadInto(const std::string& path, ReadBuffer& buffer);

} // namespace khio
