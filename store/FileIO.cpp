/*
 * Reads files whole, replaces them through a temporary file renamed over the target, and appends
 * to them in place or on a copy. A replacement keeps a fixed order: check the target, write and
 * flush the temporary file, make the backup, rename, sync the folder. Both appenders expect Write
 * calls and then Commit; destroying one without Commit discards what was written. System errors
 * travel as errno values and are raised as exceptions, with the failed step added inside a
 * replacement.
 */
#include "store/FileIO.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/FileStamp.h"

namespace khio {

namespace {

[[noreturn]] void ThrowErrno(int code)
{
    throw FileError::FromErrno(code);
}

[[noreturn]] void ThrowStep(int code, RewriteStep step)
{
    throw RewriteError(FileError::FromErrno(code), step);
}

std::atomic<RewriteHook> rewriteHook{nullptr};

// Loads the pointer once into a local, so a hook cleared between test and call cannot lead to a
// call through null.
void Reach(RewritePoint point, const std::string& target)
{
    if (RewriteHook hook = rewriteHook.load())
        hook(point, target);
}

// Temporary files are "<target>.~kh" plus mkstemp's six characters.
constexpr std::string_view kTempMark = ".~kh";
constexpr size_t kTempRandom = 6;

// When this process began, as wall-clock time: temporary files older than
// that cannot belong to a rewrite of ours.
const std::chrono::system_clock::time_point processStart = std::chrono::system_clock::now();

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
        // write may take only part: if it accepts 60 of 100 bytes, the next round offers the
        // remaining 40 from offset 60.
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress and no errno; without this exit the loop could spin forever.
        if (w == 0)
            return EIO;
        done += static_cast<size_t>(w);
    }
    return 0;
}

// Access denied is what opening a folder as a file reports on the system the
// file formats come from; EISDIR would only show as a bare error number.
int OpenErrno(int code)
{
    return code == EISDIR ? EACCES : code;
}

} // namespace

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st;
    // stat follows links, so a link that leads nowhere counts as missing.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads until end of file instead of relying on the size from fstat, so a file that grows
// meanwhile is still read to its end.
std::string ReadFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowErrno(OpenErrno(errno));
    std::string data;
    struct stat st;
    // Opening a folder read-only succeeds, so it is turned away here with the code OpenErrno would
    // give.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        ThrowErrno(EACCES);
    }
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        data.reserve(static_cast<size_t>(st.st_size) + 1);
    char buf[1 << 16];
    for (;;) {
        size_t room = data.capacity() - data.size();
        ssize_t got;
        if (room >= sizeof buf) {
            size_t old = data.size();
            // The string is grown to its capacity so that read can fill it directly, then cut to
            // what arrived; a failed read restores the old length.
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
            // Saved first, since close may overwrite errno.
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
    // The slash stays, so folder plus name gives the path again: "a/b.txt" yields "a/", "/b.txt"
    // yields "/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A rename needs write permission on the folder only, so without this test a read-only file would
// be replaced all the same. A target that cannot be looked up passes, as it may be about to be
// created.
void RequireWritable(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        ThrowErrno(EACCES);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        ThrowErrno(errno);
}

namespace {

// Creates "<target>.~kh??????" for writing; its name goes to *name. -1 and errno on failure.
int OpenTempBeside(const std::string& target, std::string* name)
{
    *name = target + std::string(kTempMark) + std::string(kTempRandom, 'X');
    // The file sits in the target's folder because rename cannot cross file systems. mkostemp
    // fills in the X characters in place and never opens an existing file.
    return ::mkostemp(name->data(), O_CLOEXEC);
}

} // namespace

// The caller takes over the returned name and has to rename or unlink it.
std::string WriteTempBeside(const std::string& target, std::string_view content)
{
    std::string name;
    int fd = OpenTempBeside(target, &name);
    if (fd < 0)
        ThrowStep(errno, RewriteStep::WriteTemp);
    // A replaced file keeps its permission bits; a new one gets the usual ones.
    struct stat st;
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        // With a mask of 022 a new file gets 0644; mkostemp alone would leave it at 0600.
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    int code = WriteAll(fd, content);
    // Flushed before the caller renames it; otherwise a crash could leave the target's name on a
    // file whose bytes never reached the disk.
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0) {
        ::unlink(name.c_str());
        ThrowStep(code, RewriteStep::WriteTemp);
    }
    return name;
}

// Run this with the target's FileLock held: age alone does not rule out a rewrite by another
// process that started earlier.
void RemoveStaleTemps(const std::string& target)
{
    std::string folder = FolderOf(target);
    const std::string base = target.substr(folder.size());
    const std::string prefix = base + std::string(kTempMark);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const int64_t startNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(processStart.time_since_epoch()).count();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // For target "keys.csv" a match is "keys.csv.~kh" plus six characters, 18 in all.
        if (name.size() != prefix.size() + kTempRandom || name.substr(0, prefix.size()) != prefix)
            continue;
        const std::string path = folder + std::string(name);
        struct stat st;
        // lstat judges the entry itself, so a link with a matching name is left alone.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
            && int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec < startNs)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

namespace {

// Copies the previous target's bytes to backup, for file systems without hard links.
int CopyToBackup(const std::string& target, const std::string& backup)
{
    // The copy is renamed into place too, so backup never carries a half-written file.
    try {
        const std::string old = ReadFile(target);
        const std::string temp = WriteTempBeside(backup, old);
        if (::rename(temp.c_str(), backup.c_str()) != 0) {
            int code = errno;
            ::unlink(temp.c_str());
            return code;
        }
        return 0;
    } catch (const FileError& e) {
        // A code of 0 would read as success to Replace, hence EIO.
        return e.code() != 0 ? e.code() : EIO;
    }
}

// Makes backup name the previous target; returns 0 or the error and its step.
int MakeBackup(const std::string& target, const std::string& backup, RewriteStep& failedStep)
{
    // link refuses an existing name, so the older backup has to go first.
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        failedStep = RewriteStep::RemoveOldBackup;
        return errno;
    }
    failedStep = RewriteStep::MakeBackup;
    // The old file gets a second name without copying. The later rename takes away only the
    // target's name, so target is never missing in between.
    if (::link(target.c_str(), backup.c_str()) == 0)
        return 0;
    const int code = errno;
    // ENOENT means there is no target to back up, which ends a replacement that requires a backup.
    // Other errors, such as missing hard link support, lead to a copy.
    if (code == ENOENT || code == EEXIST)
        return code;
    return CopyToBackup(target, backup);
}

// Returns whether the backup was made; raises only when it is required.
bool Replace(const std::string& target, std::string_view content, const std::string& backup, bool backupRequired)
{
    RequireWritable(target);
    // The new content is complete on disk before backup or target is touched, so a full disk costs
    // neither.
    const std::string temp = WriteTempBeside(target, content);
    Reach(RewritePoint::TempWritten, target);
    bool madeBackup = false;
    if (!backup.empty() && backup != target) {
        RewriteStep step = RewriteStep::MakeBackup;
        const int code = MakeBackup(target, backup, step);
        if (code != 0 && backupRequired) {
            ::unlink(temp.c_str());
            ThrowStep(code, step);
        }
        madeBackup = code == 0;
        if (madeBackup)
            Reach(RewritePoint::BackupMade, target);
    }
    // The moment of change: rename swaps the name in one step.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        ThrowStep(code, RewriteStep::MoveIntoPlace);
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

void SetRewriteHook(RewriteHook hook)
{
    rewriteHook.store(hook);
}

LineAppender::LineAppender(const std::string& path)
{
    bool canRead = true;
    fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    // A file may be writable but not readable; appending still works, only the last byte cannot be
    // inspected.
    if (fd_ < 0 && errno == EACCES) {
        canRead = false;
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd_ < 0)
        ThrowErrno(OpenErrno(errno));
    struct stat st;
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if (::fstat(fd_, &st) != 0) {
        const int code = errno;
        ::close(fd_);
        fd_ = -1;
        ThrowErrno(code);
    }
    startLength_ = st.st_size;
    if (canRead && st.st_size > 0) {
        char last = 0;
        needLineEnd_ = ::pread(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n';
    }
}

LineAppender::~LineAppender()
{
    if (fd_ < 0)
        return;
    if (!committed_)
        CutBack();
    ::close(fd_);
}

// Returns the file to its length at opening. Bytes another process appended since would go as
// well, so other writers must be locked out while the object lives.
void LineAppender::CutBack() noexcept
{
    if (::ftruncate(fd_, startLength_) == 0)
        ::fsync(fd_);
}

void LineAppender::Write(std::string_view lines)
{
    int code;
    if (needLineEnd_) {
        // Joined so that the missing line end and the new lines are offered to the system in one
        // write.
        std::string joined;
        joined.reserve(lines.size() + 2);
        joined += "\r\n";
        joined.append(lines);
        code = WriteAll(fd_, joined);
        needLineEnd_ = code != 0;
    } else {
        code = WriteAll(fd_, lines);
    }
    if (code != 0) {
        // Drops everything since opening, earlier Write calls included.
        CutBack();
        ThrowErrno(code);
    }
}

void LineAppender::Commit()
{
    // EINVAL and EROFS mean that this kind of file does not support syncing.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        const int code = errno;
        CutBack();
        ThrowErrno(code);
    }
    committed_ = true;
    const int fd = fd_;
    // Cleared before close, so the destructor does not close the descriptor again if an error is
    // raised.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

// Appends to a copy that replaces the file at Commit. Changes others make to the original after
// this copy are lost then, so the file should be locked meanwhile.
CopyAppender::CopyAppender(const std::string& path) : path_(path)
{
    RequireWritable(path);
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        ThrowErrno(OpenErrno(errno));
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int code = errno != 0 && !S_ISREG(st.st_mode) ? EACCES : errno;
        ::close(in);
        ThrowErrno(code);
    }
    fd_ = OpenTempBeside(path, &temp_);
    if (fd_ < 0) {
        const int code = errno;
        ::close(in);
        ThrowErrno(code);
    }
    ::fchmod(fd_, st.st_mode & 07777);
    int code = 0;
    for (off_t left = st.st_size; left > 0 && code == 0;) {
        const ssize_t n = ::copy_file_range(in, nullptr, fd_, nullptr, static_cast<size_t>(left), 0);
        if (n > 0) {
            left -= n;
        } else if (n == 0) {
            break; // the file got shorter meanwhile: what is there is copied
        } else if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
            // Both file offsets have moved past what was already copied, so this loop carries on
            // from there.
            char buf[1 << 16];
            ssize_t got;
            while ((got = ::read(in, buf, sizeof buf)) > 0 && (code = WriteAll(fd_, {buf, size_t(got)})) == 0) {
            }
            if (got < 0)
                code = errno;
            break;
        } else if (errno != EINTR) {
            code = errno;
        }
    }
    if (code == 0 && st.st_size > 0) {
        char last = 0;
        needLineEnd_ = ::pread(in, &last, 1, st.st_size - 1) == 1 && last != '\n';
    }
    ::close(in);
    // As in LineAppender, no destructor follows a throw here, so descriptor and temporary file are
    // disposed of by hand.
    if (code != 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(temp_.c_str());
        ThrowErrno(code);
    }
}

CopyAppender::~CopyAppender()
{
    if (fd_ >= 0)
        ::close(fd_);
    // A name still held here marks a copy that never took the file's place.
    if (!temp_.empty())
        ::unlink(temp_.c_str());
}

void CopyAppender::Write(std::string_view lines)
{
    if (needLineEnd_) {
        // A separate write is enough here, since a partial result stays in the copy.
        if (const int code = WriteAll(fd_, "\r\n"))
            ThrowErrno(code);
        needLineEnd_ = false;
    }
    if (const int code = WriteAll(fd_, lines))
        ThrowErrno(code);
}

void CopyAppender::Commit()
{
    int code = 0;
    // The copy must be on disk before it takes over the name.
    if (::fsync(fd_) != 0)
        code = errno;
    if (::close(fd_) != 0 && code == 0)
        code = errno;
    fd_ = -1;
    if (code != 0)
        ThrowErrno(code);
    Reach(RewritePoint::TempWritten, path_);
    if (::rename(temp_.c_str(), path_.c_str()) != 0)
        ThrowErrno(errno);
    // From here on the destructor has nothing to delete.
    temp_.clear();
    SyncFolder(path_);
}

void AppendLines(const std::string& path, std::string_view content)
{
    LineAppender appender(path);
    appender.Write(content);
    appender.Commit();
}

} // namespace khio

// Device and inode reveal a replaced file, size and time one changed in place; EnsureHighestId
// compares stamps to decide whether to read the file again.
std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    // 5 s and 20 ns become 5000000020.
    stamp.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    stamp.regular = S_ISREG(st.st_mode);
    return stamp;
}
