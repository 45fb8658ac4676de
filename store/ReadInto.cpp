#include "store/ReadInto.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/Errors.h"

namespace khio {

namespace {

// Below this a file is read into storage of this size anyway: small lists
// then share one allocation however their sizes differ.
constexpr size_t kMinCapacity = size_t{1} << 16;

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
    const size_t wanted = bytes < kMinCapacity ? kMinCapacity : bytes;
    // Reused while it fits and is no more than twice what is needed.
    if (capacity_ >= wanted && (capacity_ <= kMinCapacity || capacity_ / 2 <= wanted))
        return;
    if (!keepContent) {
        // Freed first, so the old and the new storage are never held together.
        data_.reset();
        capacity_ = 0;
        size_ = 0;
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

void ReadInto(const std::string& path, ReadBuffer& buffer)
{
    buffer.Clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::FromErrno(errno);
    const Descriptor guard{fd};
    struct stat st;
    size_t expected = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        expected = static_cast<size_t>(st.st_size);
    buffer.Fit(expected, false);
    for (;;) {
        if (buffer.size_ == buffer.capacity_) {
            // Full: the file grew or gave no size. A small probe tells the end
            // from more bytes without growing for nothing.
            char probe[4096];
            const ssize_t got = ::read(fd, probe, sizeof probe);
            if (got == 0)
                return;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                const int code = errno;
                buffer.Clear();
                throw FileError::FromErrno(code);
            }
            buffer.Fit(buffer.capacity_ * 2, true);
            std::memcpy(buffer.data_.get() + buffer.size_, probe, static_cast<size_t>(got));
            buffer.size_ += static_cast<size_t>(got);
            continue;
        }
        const ssize_t got = ::read(fd, buffer.data_.get() + buffer.size_, buffer.capacity_ - buffer.size_);
        if (got == 0)
            return;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            buffer.Clear();
            throw FileError::FromErrno(code);
        }
        buffer.size_ += static_cast<size_t>(got);
    }
}

} // namespace khio
