#include "store/files/ReadPieces.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "store/base/Errors.h"

namespace khio {

namespace {

// Storage smaller than this is not worth giving back.
constexpr size_t kMinCapacity = size_t{1} << 16;

// Bytes read at a time: small enough to stay in the processor's cache while
// its lines are handled.
constexpr size_t kPiece = size_t{256} << 10;

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

// From this size on, storage is mapped rather than taken from the heap.
constexpr size_t kHugePage = size_t{2} << 20;

} // namespace

void ReadStorageRelease::operator()(char* p) const
{
    if (mapped != 0)
        ::munmap(p, mapped);
    else
        delete[] p;
}

std::unique_ptr<char[], ReadStorageRelease> ReadBuffer::Allocate(size_t bytes)
{
    if (bytes >= kHugePage) {
        // One huge page more than needed, so that the storage can start on a
        // huge page's boundary; the rest is given back at once.
        const size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            char* begin = static_cast<char*>(mapped);
            const auto address = reinterpret_cast<uintptr_t>(begin);
            char* aligned = begin + ((kHugePage - address % kHugePage) % kHugePage);
            if (aligned != begin)
                ::munmap(begin, static_cast<size_t>(aligned - begin));
            const size_t tail = static_cast<size_t>(begin + length + kHugePage - (aligned + length));
            if (tail != 0)
                ::munmap(aligned + length, tail);
            ::madvise(aligned, length, MADV_HUGEPAGE);
            return std::unique_ptr<char[], ReadStorageRelease>(aligned, ReadStorageRelease{length});
        }
    }
    return std::unique_ptr<char[], ReadStorageRelease>(new char[bytes], ReadStorageRelease{});   // no zero-fill
}

void ReadBuffer::Fit(size_t bytes, bool keepContent)
{
    if (!keepContent)
        size_ = 0;
    const size_t wanted = std::max(bytes, std::max(size_, kMinCapacity));
    // Reused while it fits; given back when empty and more than twice too big.
    if (capacity_ >= wanted && (size_ != 0 || capacity_ <= kMinCapacity || capacity_ / 2 <= wanted))
        return;
    if (size_ == 0) {
        // Freed first, so the old and the new storage are never held together.
        data_.reset();
        capacity_ = 0;
    }
    auto fresh = Allocate(wanted);
    if (size_ != 0)
        std::memcpy(fresh.get(), data_.get(), size_);
    data_ = std::move(fresh);
    capacity_ = wanted;
}

void ReadBuffer::Assign(std::string_view bytes)
{
    Fit(bytes.size(), false);
    if (!bytes.empty())
        std::memcpy(data_.get(), bytes.data(), bytes.size());
    size_ = bytes.size();
}

void ReadBuffer::Grow(size_t extra)
{
    Fit(std::max(size_ + extra, capacity_ * 2), true);
}

size_t RegularFileSize(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return 0;
    return static_cast<size_t>(st.st_size);
}

void ReadPieces(const std::string& path, ReadBuffer& piece, const std::function<void(std::string_view)>& onLines)
{
    piece.Clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::FromErrno(errno, path);
    const Descriptor guard{fd};
    piece.Fit(kPiece, false);
    for (;;) {
        // piece holds the start of a line whose end has not come yet.
        if (piece.size_ == piece.capacity_)
            piece.Fit(piece.capacity_ * 2, true);
        char* data = piece.data_.get();
        const ssize_t got = ::read(fd, data + piece.size_, piece.capacity_ - piece.size_);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            piece.Clear();
            throw FileError::FromErrno(code, path);
        }
        if (got == 0) {
            const size_t rest = std::exchange(piece.size_, 0);
            if (rest != 0)
                onLines(std::string_view(data, rest));
            return;
        }
        const size_t filled = piece.size_ + static_cast<size_t>(got);
        const void* lf = ::memrchr(data + piece.size_, '\n', static_cast<size_t>(got));
        if (lf == nullptr) {
            piece.size_ = filled;
            continue;
        }
        const size_t whole = static_cast<size_t>(static_cast<const char*>(lf) - data) + 1;
        piece.size_ = 0;   // nothing is kept should onLines raise
        onLines(std::string_view(data, whole));
        std::memmove(data, data + whole, filled - whole);
        piece.size_ = filled - whole;
    }
}

} // namespace khio
