#include "store/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/Errors.h"

namespace khio {

namespace {

[[noreturn]] void ThrowErrno(int code)
{
    throw FileError::FromErrno(code);
}

// Makes a rename durable; a failure here loses nothing already in place.
void SyncFolder(const std::string& path)
{
    std::string folder = FolderOf(path);
    if (folder.empty())
        folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes all of data; returns 0 or the system error number of the failed write.
int WriteAll(int fd, std::string_view data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(w);
    }
    return 0;
}

} // namespace

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ReadFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowErrno(errno);
    std::string data;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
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
            ThrowErrno(code);
        }
    }
    ::close(fd);
    return data;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WriteTempBeside(const std::string& target, std::string_view content)
{
    std::string name = target + ".XXXXXX";
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        ThrowErrno(errno);
    // A replaced file keeps its permission bits; a new one gets the usual ones.
    struct stat st;
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    int code = WriteAll(fd, content);
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0) {
        ::unlink(name.c_str());
        ThrowErrno(code);
    }
    return name;
}

namespace {

// Returns whether the backup was made; raises only when it is required.
bool Replace(const std::string& target, std::string_view content, const std::string& backup, bool backupRequired)
{
    const std::string temp = WriteTempBeside(target, content);
    bool madeBackup = false;
    if (!backup.empty() && backup != target) {
        int code = 0;
        if (::unlink(backup.c_str()) != 0 && errno != ENOENT)
            code = errno;
        else if (::rename(target.c_str(), backup.c_str()) != 0)
            code = errno;
        if (code != 0 && backupRequired) {
            ::unlink(temp.c_str());
            ThrowErrno(code);
        }
        madeBackup = code == 0;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int code = errno;
        if (madeBackup)
            ::rename(backup.c_str(), target.c_str());
        ::unlink(temp.c_str());
        ThrowErrno(code);
    }
    SyncFolder(target);
    return madeBackup;
}

} // namespace

void ReplaceFile(const std::string& target, std::string_view content, const std::string& backup)
{
    Replace(target, content, backup, true);
}

bool ReplaceFileBackupIfPossible(const std::string& target, std::string_view content, const std::string& backup)
{
    return Replace(target, content, backup, false);
}

void AppendLines(const std::string& path, std::string_view content, bool* written)
{
    if (written)
        *written = false;
    bool canRead = true;
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        canRead = false;
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0)
        ThrowErrno(errno);
    std::string lead;
    struct stat st;
    if (canRead && ::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            lead = "\r\n";
    }
    std::string buffer;
    std::string_view out = content;
    if (!lead.empty()) {
        buffer = lead;
        buffer.append(content);
        out = buffer;
    }
    if (written)
        *written = true;
    int code = WriteAll(fd, out);
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0)
        ThrowErrno(code);
}

} // namespace khio
