#include "store/files/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "store/base/Errors.h"
#include "store/files/RealPath.h"

namespace {

// True when path still names the open file fd: a rewrite renames a new file
// over the old one, and a lock on the old one guards nothing any more.
bool StillNamed(int fd, const std::string& path)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

// Tries the lock once: 0 when held, EAGAIN when another holder has it, else the error.
int TryLock(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // the whole file, however long it grows
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return 0;
    return errno == EACCES ? EAGAIN : errno;
}

[[noreturn]] void CannotLock(int code, const std::string& path)
{
    const FileError cause = FileError::FromErrno(code, path);
    throw FileError(Message{MessageCode::CannotLock, {Inner(cause.message())}}, cause.code());
}

} // namespace

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (fd_ < 0) {
            real_ = khio::RealPath(path);
            // O_NOFOLLOW: the links are followed above; one planted since then is refused.
            fd_ = ::open(real_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd_ < 0 && errno != ELOOP)
                throw FileError::FromErrno(errno, real_); // the file itself is out of reach, not its lock
        }
        const int code = fd_ < 0 ? EAGAIN : TryLock(fd_);
        if (code == 0) {
            // The holder before us may have renamed a new file in: the lock
            // we got is then on a file that has no name any more.
            if (StillNamed(fd_, real_) && khio::RealPath(path) == real_)
                return;
            ::close(fd_);
            fd_ = -1;
            continue;
        }
        if (code != EAGAIN && code != EINTR) {
            ::close(fd_);
            fd_ = -1;
            CannotLock(code, real_);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = -1;
            throw AppError(Say(MessageCode::ListBusy));
        }
        // The same open file is tried again, so a waiter gets the lock the
        // moment its holder lets go, whatever the holder did to the name.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the description lets the lock go
}
