#include "store/KeyFileChange.h"

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

#include "store/Errors.h"
#include "store/FileIO.h"
#include "store/FileLock.h"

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

void CutTo(const std::string& path, int64_t length)
{
    Fd file{::open(path.c_str(), O_WRONLY | O_CLOEXEC)};
    if (file.fd < 0)
        throw FileError::FromErrno(errno);
    if (::ftruncate(file.fd, length) != 0 || ::fsync(file.fd) != 0)
        throw FileError::FromErrno(errno);
}

void SyncFolderOf(const std::string& path)
{
    const std::string folder = khio::FolderOf(path);
    Fd dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

void PutBackupBack(const std::string& keyFile, const std::string& backup)
{
    // The backup lies beside the file the change rewrote, so a rename puts
    // it back whole in one step.
    if (::rename(backup.c_str(), keyFile.c_str()) != 0)
        throw FileError::FromErrno(errno);
    SyncFolderOf(keyFile);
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

void AddListFileToChange(KeyFileChange& change, const std::string& listFile, std::string before)
{
    if (const auto after = StampOf(listFile)) {
        change.listFile = listFile;
        change.listBefore = std::move(before);
        change.listAfter = *after;
    }
}

bool CanTakeBack(const std::string& keyFile, const KeyFileChange& change)
{
    if (change.kind == KeyFileChange::Kind::None || StampOf(keyFile) != change.fileAfter)
        return false;
    return change.kind == KeyFileChange::Kind::Append || StampOf(change.backup) == change.backupAfter;
}

void TakeBack(ListState& state, const KeyFileChange& change)
{
    FileLock lock(state.KeyFileName);
    if (!CanTakeBack(lock.path(), change))
        throw AppError(kListChangedMeanwhile);
    if (change.kind == KeyFileChange::Kind::Append)
        CutTo(lock.path(), change.lengthBefore);
    else
        PutBackupBack(lock.path(), change.backup);
    if (!change.listFile.empty() && StampOf(change.listFile) == change.listAfter)
        khio::ReplaceFile(change.listFile, change.listBefore);
    // Ids handed out stay used: HighestId is left as it is.
    state.KeyFileStamp = StampOf(state.KeyFileName);
}
