#include "store/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "store/Errors.h"

namespace {

// True when fd is still the file that carries the name: a holder deletes the
// lock file before it lets go, so a lock taken on a deleted file guards nothing.
bool StillNamed(int fd, const std::string& name)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

} // namespace

std::string FileLock::LockFileName(const std::string& path)
{
    return path + ".lock";
}

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait) : name_(LockFileName(path))
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return; // no lock file can be made here: go ahead as a single window would
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            if (StillNamed(fd_, name_))
                return;
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd_); // a file system without locks
            fd_ = -1;
            return;
        }
        ::close(fd_);
        fd_ = -1;
        if (std::chrono::steady_clock::now() >= deadline)
            throw AppError(kListBusy);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FileLock::~FileLock()
{
    if (fd_ < 0)
        return;
    // Deleted while still held, so the folder keeps nothing of ours.
    ::unlink(name_.c_str());
    ::close(fd_);
}
