#include "store/ReadInto.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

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
    std::unique_ptr<char[]> fresh(new char[wanted]);   // not value-initialised: no zero-fill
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
