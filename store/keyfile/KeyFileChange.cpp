#include "store/keyfile/KeyFileChange.h"

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileLock.h"
#include "store/files/SystemCalls.h"
#include "store/files/TempFiles.h"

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

// Writes a removed conflict copy back as a new file with its own mode; never
// over a file that took its name meanwhile.
void PutCopyBack(const std::string& path, const std::string& bytes, unsigned mode)
{
    Fd file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (file.fd < 0)
        throw FileError::FromErrno(errno, path);
    try {
        // Past the umask: the sync engine carries the mode to the other machines.
        int code = ::fchmod(file.fd, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
        if (code == 0)
            code = khio::detail::WriteAll(file.fd, bytes);
        if (code == 0 && khio::sys::Fsync(file.fd) != 0)
            code = errno;
        if (code != 0)
            throw FileError::FromErrno(code, path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

// Whether the change wrote the list file and it is still as the change left it.
bool ListFileAsLeft(const ListFileBefore& list)
{
    return !list.path.empty() && StampOf(list.path) == list.after;
}

} // namespace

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

void AlsoWroteListFile(KeyFileChange& change, const std::string& listFile, std::string before)
{
    const auto after = StampOf(listFile);
    if (!after)
        return;
    change.listFile = ListFileBefore{listFile, std::move(before), *after};
    if (change.kind == KeyFileChange::Kind::None)
        change.kind = KeyFileChange::Kind::ListFileOnly;
}

bool CanTakeBack(const std::string& keyFile, const KeyFileChange& change)
{
    if (!change.removedCopy.empty() && StampOf(change.removedCopy))
        return false;
    switch (change.kind) {
    case KeyFileChange::Kind::None:
        return false;
    case KeyFileChange::Kind::Append:
        return StampOf(keyFile) == change.fileAfter;
    case KeyFileChange::Kind::Rewrite:
        return StampOf(keyFile) == change.fileAfter && StampOf(change.backup) == change.backupAfter;
    case KeyFileChange::Kind::ListFileOnly:
        return ListFileAsLeft(change.listFile);
    }
    return false;
}

std::optional<MessageCode> WhyNoTakeBack(const std::string& keyFile, const KeyFileChange& change)
{
    if (change.kind == KeyFileChange::Kind::None || CanTakeBack(keyFile, change))
        return std::nullopt;
    if (!change.removedCopy.empty() && StampOf(change.removedCopy))
        return MessageCode::UndoCopyBack;
    if (change.kind == KeyFileChange::Kind::ListFileOnly)
        return MessageCode::UndoListFileChanged;
    if (StampOf(keyFile) == change.fileAfter)
        return MessageCode::UndoBackupChanged;
    return MessageCode::UndoKeyFileChanged;
}

void TakeBack(ListState& state, const KeyFileChange& change)
{
    FileLock lock(state.KeyFileName);
    if (!CanTakeBack(lock.path(), change))
        throw AppError(Say(MessageCode::ListChangedMeanwhile));
    // The copy first: while both exist nothing is lost, whereas the previous
    // file without the copy would lack the copy's records.
    if (!change.removedCopy.empty())
        PutCopyBack(change.removedCopy, change.removedCopyBytes, change.removedCopyMode);
    try {
        switch (change.kind) {
        case KeyFileChange::Kind::Append:
            CutTo(lock.path(), change.lengthBefore);
            break;
        case KeyFileChange::Kind::Rewrite:
            PutBackupBack(lock.path(), change.backup);
            break;
        default:
            khio::ReplaceFile(change.listFile.path, change.listFile.content);
            break;
        }
    } catch (...) {
        // The merged file stays; the copy would only be merged a second time.
        if (!change.removedCopy.empty())
            ::unlink(change.removedCopy.c_str());
        throw;
    }
    // Beside the key file, the list file goes back only while nobody edited it since.
    if (change.kind != KeyFileChange::Kind::ListFileOnly && ListFileAsLeft(change.listFile))
        khio::ReplaceFile(change.listFile.path, change.listFile.content);
    // Ids handed out stay used: HighestId is left as it is.
    state.KeyFileStamp = StampOf(state.KeyFileName);
}
