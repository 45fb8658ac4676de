#include "store/KeyFileChange.h"

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/Errors.h"
#include "store/FileIO.h"
#include "store/FileLock.h"
#include "store/SystemCalls.h"
#include "store/TempFiles.h"

namespace {

// Closes a descriptor when the scope ends, also when an error leaves it.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The bytes of the file from `offset` to its end.
std::string TailFrom(int fd, int64_t offset)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        throw FileError::FromErrno(errno);
    std::string tail(st.st_size > offset ? size_t(st.st_size - offset) : 0, '\0');
    size_t done = 0;
    while (done < tail.size()) {
        const ssize_t r = ::pread(fd, tail.data() + done, tail.size() - done, off_t(offset + int64_t(done)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            throw FileError::FromErrno(r < 0 ? errno : EIO);
        done += size_t(r);
    }
    return tail;
}

// Cuts the file back to `length` durably. Where the cut cannot be made
// durable, the lines cut off are written back, so a failed undo leaves the
// file as it was rather than cut in memory only and reported as failed.
void CutTo(const std::string& path, int64_t length)
{
    Fd file{::open(path.c_str(), O_RDWR | O_CLOEXEC)};
    if (file.fd < 0)
        throw FileError::FromErrno(errno);
    const std::string tail = TailFrom(file.fd, length);
    if (khio::sys::Ftruncate(file.fd, length) != 0)
        throw FileError::FromErrno(errno);
    if (khio::sys::Fsync(file.fd) != 0) {
        const int code = errno;
        if (khio::detail::WriteAllAt(file.fd, tail, length) == 0)
            khio::sys::Fsync(file.fd);
        throw FileError::FromErrno(code);
    }
}

void SyncFolderOf(const std::string& path)
{
    const std::string folder = khio::FolderOf(path);
    Fd dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        khio::sys::Fsync(dir.fd);
}

void PutBackupBack(const std::string& keyFile, const std::string& backup)
{
    // The backup lies beside the file the change rewrote, so a rename puts
    // it back whole in one step.
    if (khio::sys::Rename(backup.c_str(), keyFile.c_str()) != 0)
        throw FileError::FromErrno(errno);
    SyncFolderOf(keyFile);
}

// Writes a removed conflict copy back as a new file; never over a file that
// took its name meanwhile.
void PutCopyBack(const std::string& path, const std::string& bytes)
{
    Fd file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (file.fd < 0)
        throw FileError::FromErrno(errno, path);
    try {
        int code = khio::detail::WriteAll(file.fd, bytes);
        if (code == 0 && khio::sys::Fsync(file.fd) != 0)
            code = errno;
        if (code != 0)
            throw FileError::FromErrno(code, path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

} // namespace

KeyFileChange RewrittenListChange(const std::string& listFile, const std::string& backup)
{
    KeyFileChange change = RewrittenChange(listFile, backup);
    if (change.kind == KeyFileChange::Kind::Rewrite) {
        change.kind = KeyFileChange::Kind::ListRewrite;
        change.listFile = listFile;
    }
    return change;
}

KeyFileChange AppendedChange(const std::string& keyFile, int64_t lengthBefore)
{
    KeyFileChange change;
    if (const auto after = StampOf(keyFile)) {
        change.kind = KeyFileChange::Kind::Append;
        change.lengthBefore = lengthBefore;
        change.fileAfter = *after;
    }
    return change;
}

KeyFileChange RewrittenChange(const std::string& keyFile, const std::string& backup)
{
    KeyFileChange change;
    const auto after = StampOf(keyFile);
    const auto backupAfter = StampOf(backup);
    if (after && backupAfter && backup != keyFile) {
        change.kind = KeyFileChange::Kind::Rewrite;
        change.backup = backup;
        change.fileAfter = *after;
        change.backupAfter = *backupAfter;
    }
    return change;
}

void AddListFileToChange(KeyFileChange& change, const std::string& listFile, std::string before)
{
    if (const auto after = StampOf(listFile)) {
        change.groupsListFile = listFile;
        change.listBefore = std::move(before);
        change.listAfter = *after;
    }
}

bool CanTakeBack(const std::string& keyFile, const KeyFileChange& change)
{
    const std::string& target = change.kind == KeyFileChange::Kind::ListRewrite ? change.listFile : keyFile;
    if (change.kind == KeyFileChange::Kind::None || StampOf(target) != change.fileAfter)
        return false;
    if (!change.removedCopy.empty() && StampOf(change.removedCopy))
        return false;
    return change.kind == KeyFileChange::Kind::Append || StampOf(change.backup) == change.backupAfter;
}

void TakeBack(ListState& state, const KeyFileChange& change)
{
    FileLock lock(state.KeyFileName);
    if (!CanTakeBack(lock.path(), change))
        throw AppError(kListChangedMeanwhile);
    // The copy first: while both exist nothing is lost, whereas the previous
    // file without the copy would lack the copy's records.
    if (!change.removedCopy.empty())
        PutCopyBack(change.removedCopy, change.removedCopyBytes);
    try {
        if (change.kind == KeyFileChange::Kind::Append)
            CutTo(lock.path(), change.lengthBefore);
        else if (change.kind == KeyFileChange::Kind::ListRewrite)
            PutBackupBack(change.listFile, change.backup);
        else
            PutBackupBack(lock.path(), change.backup);
    } catch (...) {
        // The merged file stays; the copy would only be merged a second time.
        if (!change.removedCopy.empty())
            ::unlink(change.removedCopy.c_str());
        throw;
    }
    // Groups the change added to the list file go again, unless the list
    // file was changed since.
    if (!change.groupsListFile.empty() && StampOf(change.groupsListFile) == change.listAfter)
        khio::ReplaceFile(change.groupsListFile, change.listBefore);
    // Ids handed out stay used: HighestId is left as it is.
    state.KeyFileStamp = StampOf(state.KeyFileName);
}
