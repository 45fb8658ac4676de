/*
 * Looks at paths, reads whole files and checks targets before a write, directly on POSIX calls.
 * The existence tests and the stamps turn a failed stat into false or an empty optional, while
 * ReadFile and RequireWritable raise FileError from errno. Both stamp functions fill their result
 * through StampOfStat, so stamps taken by path and by descriptor can be compared. Nothing is
 * remembered between calls: an answer holds for the moment it was taken.
 */
#include "store/files/FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/files/FileStamp.h"

namespace khio {

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ReadFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::FromErrno(errno, path);
    std::string data;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw FileError::FromErrno(EISDIR, path);
    }
    // Lets a large file be read straight into the string: at 100000 bytes the room exceeds the
    // 65536 of buf. A file of 1000 bytes goes through buf. The size is only a hint, as reading
    // goes on until read returns 0.
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        data.reserve(static_cast<size_t>(st.st_size) + 1);
    char buf[1 << 16];
    for (;;) {
        size_t room = data.capacity() - data.size();
        ssize_t got;
        if (room >= sizeof buf) {
            size_t old = data.size();
            data.resize(data.capacity());
            got = ::read(fd, data.data() + old, room);
            data.resize(old + (got > 0 ? static_cast<size_t>(got) : 0));
        } else {
            got = ::read(fd, buf, sizeof buf);
            if (got > 0)
                data.append(buf, static_cast<size_t>(got));
        }
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            int code = errno;
            ::close(fd);
            throw FileError::FromErrno(code, path);
        }
    }
    ::close(fd);
    return data;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "a/b.txt" gives "a/", "/b.txt" gives "/" and "b.txt" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void RequireWritable(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        throw FileError::FromErrno(EISDIR, path);
    // AT_EACCESS checks with the effective user and group, the ones a later open is judged by.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        throw FileError::FromErrno(errno, path);
}

} // namespace khio

namespace {

FileStamp StampOfStat(const struct stat& st)
{
    FileStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    stamp.regular = S_ISREG(st.st_mode);
    return stamp;
}

} // namespace

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return StampOfStat(st);
}

// Describes the file that was opened, even when another has been renamed over its path since.
std::optional<FileStamp> StampOfOpenFile(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return StampOfStat(st);
}
