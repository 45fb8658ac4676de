// Appending whole lines to a key file: in place for single records, through a
// copy for many.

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

using detail::ThrowErrno;
using detail::WriteAll;

LineAppender::LineAppender(const std::string& path) : path_(path)
{
    bool canRead = true;
    fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    // A file the user may write but not read (mode 0200, say) still opens write-only. Its last
    // byte cannot be looked at then, so needLineEnd_ stays false.
    if (fd_ < 0 && errno == EACCES) {
        canRead = false;
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd_ < 0)
        ThrowErrno(errno, path);
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
        const int code = errno;
        ::close(fd_);
        fd_ = -1;
        ThrowErrno(code, path);
    }
    // CutBack truncates to this length, which would also take away lines another writer appended
    // after this point: the caller must be the file's only writer meanwhile.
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

// Best effort: its callers go on to close the file or raise the first error. As the file is open
// with O_APPEND, a Write after the cut starts at the restored end.
void LineAppender::CutBack() noexcept
{
    if (khio::sys::Ftruncate(fd_, startLength_) == 0)
        khio::sys::Fsync(fd_);
}

void LineAppender::Write(std::string_view lines)
{
    int code;
    if (needLineEnd_) {
        std::string joined;
        joined.reserve(lines.size() + 2);
        joined += "\r\n";
        joined.append(lines);
        code = WriteAll(fd_, joined);
        // After a failure the file is cut back to its unfinished last line, so the next Write must
        // end that line again.
        needLineEnd_ = code != 0;
    } else {
        code = WriteAll(fd_, lines);
    }
    if (code != 0) {
        CutBack();
        ThrowErrno(code, path_);
    }
}

void LineAppender::Commit()
{
    // EINVAL and EROFS say that this kind of file cannot be synced at all, so they do not count as
    // a failed write.
    if (khio::sys::Fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        const int code = errno;
        CutBack();
        ThrowErrno(code, path_);
    }
    committed_ = true;
    const int fd = fd_;
    // Given up before close, so that the destructor neither closes the descriptor twice nor cuts
    // the committed lines back. Linux releases it even when close reports EINTR.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno, path_);
}

namespace {

// Copies all of `in` to `out` from the start; 0 or the error number.
int CopyContent(int in, int out, off_t size)
{
    // The null offsets make each call advance both files' own positions, so the next one goes on
    // where the last stopped: of 5000 bytes with 4096 copied, 904 are left.
    for (off_t left = size; left > 0;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
        if (n > 0) {
            left -= n;
        } else if (n == 0) {
            return 0; // the file got shorter meanwhile: what is there is copied
        } else if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
            // Takes over from the current positions, even when part is copied already, and reads
            // to the end of the file instead of counting `left` down.
            char buf[1 << 16];
            ssize_t got;
            int code = 0;
            while ((got = ::read(in, buf, sizeof buf)) > 0 && (code = WriteAll(out, {buf, size_t(got)})) == 0) {
            }
            return got < 0 ? errno : code;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

} // namespace

CopyAppender::CopyAppender(const std::string& path) : path_(RealPath(path))
{
    // A rename needs rights on the folder, not on the file, so without this check a read-only file
    // would be replaced.
    RequireWritable(path_);
    const int in = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        ThrowErrno(errno, path_);
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int code = S_ISDIR(st.st_mode) ? EISDIR : errno != 0 && !S_ISREG(st.st_mode) ? EACCES : errno;
        ::close(in);
        ThrowErrno(code, path_);
    }
    fd_ = detail::OpenTemp(path_, &temp_);
    if (fd_ < 0) {
        const int code = errno;
        ::close(in);
        temp_.clear();
        ThrowErrno(code, path_);
    }
    if (!CopyIdentity(in, st, fd_) || st.st_nlink > 1) {
        // A copy renamed over would take the file's owner or its other names
        // away: keep a synced copy aside and append to the file itself.
        ::close(fd_);
        fd_ = -1;
        ::unlink(temp_.c_str());
        temp_.clear();
        StartInPlace(in, st);
        return;
    }
    int code = CopyContent(in, fd_, st.st_size);
    if (code == 0 && st.st_size > 0) {
        char last = 0;
        needLineEnd_ = ::pread(in, &last, 1, st.st_size - 1) == 1 && last != '\n';
    }
    ::close(in);
    if (code != 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(temp_.c_str());
        temp_.clear();
        ThrowErrno(code, path_);
    }
}

// Takes over `in` and closes it, also when the copy fails. The copy is synced under a temporary
// name before it is renamed to safetyCopy_, so a failed copy never gets that name, and only then
// is the file itself opened for appending.
void CopyAppender::StartInPlace(int in, const struct stat& st)
{
    safetyCopy_ = detail::TempPrefix(path_) + "backup";
    std::string copy;
    int out = detail::OpenTemp(path_, &copy);
    int code = out < 0 ? errno : 0;
    if (out >= 0) {
        // With an original of mode 0640 and a copy left in another group, 0640 is narrowed to
        // 0600.
        if (!CopyIdentity(in, st, out))
            NarrowToOriginal(out, st);
        code = CopyContent(in, out, st.st_size);
        if (code == 0 && khio::sys::Fsync(out) != 0)
            code = errno;
        if (::close(out) != 0 && code == 0)
            code = errno;
        if (code == 0 && khio::sys::Rename(copy.c_str(), safetyCopy_.c_str()) != 0)
            code = errno;
        if (code != 0)
            ::unlink(copy.c_str());
    }
    ::close(in);
    if (code != 0) {
        safetyCopy_.clear();
        ThrowErrno(code, path_);
    }
    detail::SyncFolder(path_);
    inPlace_ = std::make_unique<LineAppender>(path_);
}

CopyAppender::~CopyAppender()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    inPlace_.reset(); // cuts an uncommitted append back
    if (!safetyCopy_.empty())
        ::unlink(safetyCopy_.c_str());
}

void CopyAppender::Write(std::string_view lines)
{
    if (inPlace_) {
        inPlace_->Write(lines);
        return;
    }
    // The line end may go out in a write of its own here, since the copy does not bear the file's
    // name yet.
    if (needLineEnd_) {
        if (const int code = WriteAll(fd_, "\r\n"))
            ThrowErrno(code, path_);
        needLineEnd_ = false;
    }
    if (const int code = WriteAll(fd_, lines))
        ThrowErrno(code, path_);
}

void CopyAppender::Commit()
{
    if (inPlace_) {
        inPlace_->Commit();
        return;
    }
    // The content must be on disk before the rename, or a power cut could leave the file's name on
    // an incomplete copy.
    int code = detail::SyncFile(fd_, FileStep::TempSynced, temp_);
    if (::close(fd_) != 0 && code == 0)
        code = errno;
    fd_ = -1;
    if (code != 0)
        ThrowErrno(code, path_);
    detail::Reach(RewritePoint::TempWritten, path_);
    if (khio::sys::Rename(temp_.c_str(), path_.c_str()) != 0)
        ThrowErrno(errno, path_);
    detail::Record(FileStep::MovedIntoPlace, path_);
    temp_.clear();
    detail::SyncFolder(path_);
}

void AppendLines(const std::string& path, std::string_view content)
{
    // Without the Commit, the destructor would cut the lines away again.
    LineAppender appender(path);
    appender.Write(content);
    appender.Commit();
}

} // namespace khio
