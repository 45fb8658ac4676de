// Crash-safe replacement of a whole file that keeps the file the user's own.

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/files/SystemCalls.h"
#include "store/files/FileIO.h"
#include "store/files/FileIdentity.h"
#include "store/files/RealPath.h"
#include "store/files/TempFiles.h"

namespace khio {

using detail::Record;
using detail::ThrowErrno;

namespace {

[[noreturn]] void ThrowStep(int code, RewriteStep step, const std::string& path)
{
    throw RewriteError(FileError::FromErrno(code, path), step);
}

// Deletes a temporary file when it goes out of scope unless released, so that
// nothing of ours stays behind whatever ends the rewrite.
struct TempName {
    std::string name;
    ~TempName()
    {
        if (!name.empty())
            ::unlink(name.c_str());
    }
};

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Writes content to an open temporary file and makes it durable; 0 or the error.
int FillAndSync(int fd, std::string_view content, const std::string& name)
{
    int code = detail::WriteAll(fd, content);
    if (code == 0) {
        Record(FileStep::TempWritten, name);
        code = detail::SyncFile(fd, FileStep::TempSynced, name);
    }
    return code;
}

// A new file beside target holding the bytes of the open file `from`, as much
// the original's own as this process can make it and never readable by more
// users, synced. Returns 0 and its name, or the error.
int CopyBeside(int from, const struct stat& st, const std::string& target, std::string* name)
{
    Fd out{detail::OpenTemp(target, name)};
    if (out.fd < 0)
        return errno;
    if (!CopyIdentity(from, st, out.fd))
        NarrowToOriginal(out.fd, st);
    int code = 0;
    char buf[1 << 16];
    for (off_t pos = 0;;) {
        const ssize_t got = ::pread(from, buf, sizeof buf, pos);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            code = errno;
            break;
        }
        if (got == 0)
            break;
        if ((code = detail::WriteAll(out.fd, {buf, size_t(got)})) != 0)
            break;
        pos += got;
    }
    if (code == 0)
        code = detail::SyncFile(out.fd, FileStep::BackupCopied, *name);
    if (::close(out.fd) != 0 && code == 0)
        code = errno;
    out.fd = -1;
    if (code != 0)
        ::unlink(name->c_str());
    return code;
}

// The previous file under a temporary name of target: a hard link where the
// file system allows one, else a copy. Returns 0 or the error.
int BackupTemp(const std::string& real, int from, const struct stat& st, std::string* name)
{
    if (detail::LinkTemp(real, real, name) == 0) {
        Record(FileStep::BackupLinked, *name);
        return 0;
    }
    return CopyBeside(from, st, real, name); // records BackupCopied once synced
}

// For a file whose identity a new file cannot take over, or that has several
// names: a complete synced copy goes to the backup first, then the file's own
// bytes are overwritten. A failure puts the previous bytes back.
void ReplaceInPlace(const std::string& real, std::string_view content, const std::string& backup, bool keepBackup,
                    int from, const struct stat& st, bool privateFile)
{
    // Narrowed before anything is written, so the new content is never readable
    // by more users than asked; a file of another owner is refused untouched.
    if (privateFile) {
        Fd probe{::open(real.c_str(), O_WRONLY | O_CLOEXEC)};
        if (probe.fd < 0 || ::fchmod(probe.fd, 0600) != 0)
            ThrowStep(errno, RewriteStep::WriteTemp, real);
    }
    std::string copy;
    if (const int code = CopyBeside(from, st, real, &copy))
        ThrowStep(code, RewriteStep::MakeBackup, backup);
    if (khio::sys::Rename(copy.c_str(), backup.c_str()) != 0) {
        const int code = errno;
        ::unlink(copy.c_str());
        ThrowStep(code, RewriteStep::MakeBackup, backup);
    }
    Record(FileStep::BackupMovedIntoPlace, backup);
    detail::SyncFolder(backup);
    detail::Reach(RewritePoint::BackupMade, real);

    Fd out{::open(real.c_str(), O_WRONLY | O_CLOEXEC)};
    if (out.fd < 0)
        ThrowStep(errno, RewriteStep::MoveIntoPlace, real);
    int code = detail::WriteAllAt(out.fd, content, 0);
    if (code == 0 && khio::sys::Ftruncate(out.fd, off_t(content.size())) != 0)
        code = errno;
    if (code == 0)
        Record(FileStep::WrittenInPlace, real);
    if (code == 0)
        code = detail::SyncFile(out.fd, FileStep::InPlaceSynced, real);
    if (code == 0) {
        if (!keepBackup)
            ::unlink(backup.c_str());
        return;
    }
    // The backup holds the previous bytes; put them back so the file is whole.
    try {
        const std::string previous = ReadFile(backup);
        if (detail::WriteAllAt(out.fd, previous, 0) == 0 && khio::sys::Ftruncate(out.fd, off_t(previous.size())) == 0)
            khio::sys::Fsync(out.fd);
    } catch (const FileError&) {
    }
    ThrowStep(code, RewriteStep::MoveIntoPlace, real);
}

// The backup a rewrite replaces, kept under a temporary name until the new
// content is in place, and put back when the rewrite fails for any reason.
class PreviousBackup {
public:
    explicit PreviousBackup(const std::string& backup) : backup_(backup) {}
    ~PreviousBackup() { Restore(); }
    PreviousBackup(const PreviousBackup&) = delete;
    PreviousBackup& operator=(const PreviousBackup&) = delete;

    // Moves an existing backup to a temporary name of target; 0 or the error.
    int MoveAside(const std::string& target)
    {
        armed_ = true; // from now on the backup's name may hold something new
        struct stat st;
        if (::lstat(backup_.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : errno;
        Fd reserve{detail::OpenTemp(target, &aside_)};
        if (reserve.fd < 0) {
            aside_.clear();
            return errno;
        }
        if (khio::sys::Rename(backup_.c_str(), aside_.c_str()) != 0) {
            const int code = errno;
            ::unlink(aside_.c_str());
            aside_.clear();
            return code;
        }
        return 0;
    }
    // Puts the previous backup back (or removes a new one where there was none).
    void Restore()
    {
        if (!armed_)
            return;
        armed_ = false;
        if (!aside_.empty())
            khio::sys::Rename(aside_.c_str(), backup_.c_str());
        else if (placed_)
            ::unlink(backup_.c_str());
    }
    // The new backup has taken the backup's name.
    void Placed() { placed_ = true; }
    // The rewrite is through: the previous backup goes.
    void Drop()
    {
        armed_ = false;
        if (!aside_.empty())
            ::unlink(aside_.c_str());
    }

private:
    std::string backup_;
    std::string aside_;
    bool armed_ = false;
    bool placed_ = false;
};

// A backup name the file system cannot hold would only fail after the new
// content is in place; find out before anything is written.
int BackupNameProblem(const std::string& backup)
{
    struct stat st;
    if (::lstat(backup.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? EISDIR : 0;
    return errno == ENOENT ? 0 : errno;
}

// How private the written file comes out.
enum class Privacy {
    AsBefore,   // a replaced file keeps its mode, a new one gets the user's usual mode
    NewPrivate, // a replaced file keeps its mode, a new one is the user's alone
    Private,    // the user's alone, new or replaced
};

// Returns whether the backup was made; raises only when it is required.
bool Replace(const std::string& target, std::string_view content, const std::string& backupName, bool backupRequired,
             Privacy privacy = Privacy::AsBefore)
{
    const std::string real = RealPath(target);
    RequireWritable(real);
    const std::string backup = backupName == target ? real : backupName;
    bool wantBackup = !backup.empty() && backup != real;
    if (wantBackup) {
        if (const int problem = BackupNameProblem(backup)) {
            if (backupRequired)
                ThrowStep(problem, problem == EISDIR ? RewriteStep::RemoveOldBackup : RewriteStep::MakeBackup, backup);
            wantBackup = false;
        }
    }

    struct stat st {};
    Fd from{::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    const bool regular = from.fd >= 0 && ::fstat(from.fd, &st) == 0 && S_ISREG(st.st_mode);

    TempName tempGuard;
    std::string& temp = tempGuard.name;
    Fd out{detail::OpenTemp(real, &temp)};
    if (out.fd < 0) {
        temp.clear();
        ThrowStep(errno, RewriteStep::WriteTemp, real);
    }
    bool ownIdentity = true;
    if (regular) {
        ownIdentity = CopyIdentity(from.fd, st, out.fd);
    } else if (privacy == Privacy::AsBefore) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(out.fd, 0666 & ~mask);
    }
    // The temporary file was made 0600 and stays so where the file is to be private.
    const bool privateFile = privacy == Privacy::Private;
    if (privateFile)
        ::fchmod(out.fd, 0600);
    if (regular && (!ownIdentity || st.st_nlink > 1)) {
        ::close(out.fd);
        out.fd = -1;
        ::unlink(temp.c_str());
        temp.clear();
        // Without a backup a kill could cut the in-place write; one of our temporary names
        // then holds the previous bytes until the write is through.
        ReplaceInPlace(real, content, wantBackup ? backup : detail::TempPrefix(real) + "backup", wantBackup, from.fd,
                       st, privateFile);
        return wantBackup;
    }
    int code = FillAndSync(out.fd, content, temp);
    if (::close(out.fd) != 0 && code == 0)
        code = errno;
    out.fd = -1;
    if (code != 0) {
        ::unlink(temp.c_str());
        temp.clear();
        ThrowStep(code, RewriteStep::WriteTemp, real);
    }
    detail::Reach(RewritePoint::TempWritten, real);

    TempName backupGuard;
    std::string& backupTemp = backupGuard.name;
    if (wantBackup && regular) {
        if (const int failed = BackupTemp(real, from.fd, st, &backupTemp)) {
            backupTemp.clear();
            if (backupRequired)
                ThrowStep(failed, RewriteStep::MakeBackup, backup);
        }
    }
    // The backup takes its name before the new content takes the file's, so a
    // crash between the two leaves both holding the previous content; the
    // previous backup waits aside until the new content is in place.
    PreviousBackup previous(backup);
    bool madeBackup = false;
    if (!backupTemp.empty()) {
        int failed = previous.MoveAside(real);
        if (failed == 0 && khio::sys::Rename(backupTemp.c_str(), backup.c_str()) != 0)
            failed = errno;
        if (failed != 0) {
            previous.Restore();
            if (backupRequired)
                ThrowStep(failed, RewriteStep::MakeBackup, backup);
        } else {
            backupTemp.clear();
            previous.Placed();
            madeBackup = true;
            Record(FileStep::BackupMovedIntoPlace, backup);
            detail::Reach(RewritePoint::BackupMade, real);
        }
    }
    if (khio::sys::Rename(temp.c_str(), real.c_str()) != 0) {
        const int failed = errno;
        // Where the file itself went away meanwhile, the new backup is the
        // only copy of its content and stays; otherwise the guards put the
        // previous backup back.
        struct stat now;
        if (madeBackup && (::stat(real.c_str(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev))
            previous.Drop();
        ThrowStep(failed, RewriteStep::MoveIntoPlace, real);
    }
    temp.clear();
    Record(FileStep::MovedIntoPlace, real);
    previous.Drop();
    detail::SyncFolder(real);
    return madeBackup;
}

} // namespace

std::string WriteTempBeside(const std::string& target, std::string_view content)
{
    std::string name;
    Fd out{detail::OpenTemp(target, &name)};
    if (out.fd < 0)
        ThrowStep(errno, RewriteStep::WriteTemp, target);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(out.fd, 0666 & ~mask);
    int code = FillAndSync(out.fd, content, name);
    if (::close(out.fd) != 0 && code == 0)
        code = errno;
    out.fd = -1;
    if (code != 0) {
        ::unlink(name.c_str());
        ThrowStep(code, RewriteStep::WriteTemp, target);
    }
    return name;
}

void ReplaceFile(const std::string& target, std::string_view content, const std::string& backup)
{
    Replace(target, content, backup, true);
}

bool ReplaceFileBackupIfPossible(const std::string& target, std::string_view content, const std::string& backup)
{
    return Replace(target, content, backup, false);
}

void ReplacePrivateFile(const std::string& target, std::string_view content, const std::string& backup)
{
    Replace(target, content, backup, true, Privacy::Private);
}

void ReplaceFileNewPrivate(const std::string& target, std::string_view content, const std::string& backup)
{
    Replace(target, content, backup, true, Privacy::NewPrivate);
}

} // namespace khio
