/*
 * Makes temporary files beside a target, writes and syncs file content, and clears away leftovers
 * of earlier runs. TempPrefix fixes the first part of each temporary name; OpenTemp and LinkTemp
 * add kTempRandom characters to it, and RemoveStaleTemps recognises leftovers by the same prefix
 * and length. The write and sync helpers go through khio::sys and hand back error numbers for the
 * caller to raise. Reach and Record pass progress to process-wide callbacks, which are held in
 * atomics.
 */
#include "store/files/TempFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "store/files/RealPath.h"
#include "store/files/SystemCalls.h"

namespace khio {

namespace {

constexpr std::string_view kTempMark = ".~kh";

std::atomic<RewriteHook> rewriteHook{nullptr};
std::atomic<StepRecorder> stepRecorder{nullptr};
std::atomic<int> linkRefusal{0};

// When this process began, as wall-clock time: temporary files older than
// that cannot belong to a rewrite of ours.
const std::chrono::system_clock::time_point processStart = std::chrono::system_clock::now();

// pathconf gives -1 both on error and where there is no fixed limit; 255 stands in for either.
size_t NameLimit(const std::string& folder)
{
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? size_t(limit) : 255;
}

// Keeps only the lowest `digits` hex digits, zero-padded: Hex(0x1a2, 2) is "a2", Hex(0x1a2, 4) is
// "01a2".
std::string Hex(uint64_t value, int digits)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out(size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[size_t(i)] = kDigits[value & 15];
    return out;
}

// FNV-1a: only needs to tell long names that share their beginning apart.
uint64_t NameHash(std::string_view name)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace

namespace detail {

std::string TempPrefix(const std::string& target)
{
    const std::string folder = FolderOf(target);
    std::string base = target.substr(folder.size());
    const size_t limit = NameLimit(folder);
    // A name too long for the folder is cut and gets "~" plus 8 hash digits, so the finished
    // temporary name is exactly `limit` bytes. With a limit of 255, the 4-byte mark and the 9-byte
    // hash part leave 242 - kTempRandom bytes of the base.
    if (base.size() + kTempMark.size() + kTempRandom > limit) {
        const std::string hash = "~" + Hex(NameHash(base), 8);
        const size_t keep = limit - kTempMark.size() - kTempRandom - hash.size();
        base = base.substr(0, keep) + hash;
    }
    return folder + base + std::string(kTempMark);
}

int OpenTemp(const std::string& target, std::string* name)
{
    *name = TempPrefix(target) + std::string(kTempRandom, 'X');
    // mkostemp fills in the X's within *name. On failure *name is not empty, so a caller whose
    // guard unlinks by name must clear it first.
    return ::mkostemp(name->data(), O_CLOEXEC); // O_EXCL: a planted link is never followed
}

int LinkTemp(const std::string& existing, const std::string& target, std::string* name)
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string prefix = TempPrefix(target);
    // link() refuses a name that exists instead of replacing it, so a clash just draws another
    // name. Any other error goes straight back, and BackupTemp then makes a copy instead.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = prefix;
        for (size_t i = 0; i < kTempRandom; ++i)
            *name += kAlphabet[random() % (sizeof kAlphabet - 1)];
        if (const int refused = linkRefusal.load())
            return refused;
        if (::link(existing.c_str(), name->c_str()) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

namespace {

// Writes all of data through `write(from, count, done)`, which returns what the
// system call returns; 0 or the error number of the failed write.
template <class Write>
int WriteLoop(std::string_view data, Write write)
{
    size_t done = 0;
    // A short write is continued from where it stopped: if 4 of 10 bytes went out, the next call
    // gets the remaining 6 with done = 4.
    while (done < data.size()) {
        const ssize_t w = write(data.data() + done, data.size() - done, done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress and no errno: without this the loop could spin forever.
        if (w == 0)
            return EIO;
        done += static_cast<size_t>(w);
    }
    return 0;
}

} // namespace

int WriteAll(int fd, std::string_view data)
{
    return WriteLoop(data, [fd](const char* from, size_t count, size_t) { return khio::sys::Write(fd, from, count); });
}

int WriteAllAt(int fd, std::string_view data, long long offset)
{
    // The position is passed explicitly, so ReplaceInPlace can write from 0 again on the same
    // descriptor when it puts the old bytes back.
    return WriteLoop(data, [fd, offset](const char* from, size_t count, size_t done) {
        return khio::sys::PWrite(fd, from, count, off_t(offset + static_cast<long long>(done)));
    });
}

int SyncFile(int fd, FileStep step, const std::string& path)
{
    if (khio::sys::Fsync(fd) != 0)
        return errno;
    Record(step, path);
    return 0;
}

// Makes a rename or unlink in path's folder durable, since syncing a file does not cover its
// directory entry. Failures are not reported.
void SyncFolder(const std::string& path)
{
    std::string folder = FolderOf(path);
    if (folder.empty())
        folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        khio::sys::Fsync(fd);
        ::close(fd);
    }
    Record(FileStep::FolderSynced, folder);
}

void Reach(RewritePoint point, const std::string& target)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread resets the
    // hook in between.
    if (RewriteHook hook = rewriteHook.load())
        hook(point, target);
}

void Record(FileStep step, const std::string& path)
{
    if (StepRecorder recorder = stepRecorder.load())
        recorder(step, path);
}

void ThrowErrno(int code, const std::string& path)
{
    throw FileError::FromErrno(code, path);
}

} // namespace detail

void RemoveStaleTemps(const std::string& target)
{
    // Rewrites put their temporary files beside the file a link leads to, so the search goes there
    // too.
    const std::string real = RealPath(target);
    const std::string folder = FolderOf(real);
    const std::string prefix = detail::TempPrefix(real).substr(folder.size());
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const int64_t startNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(processStart.time_since_epoch()).count();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // readdir yields bare names, hence the prefix without its folder. The length must match as
        // well, so a longer name that merely starts alike is left alone.
        if (name.size() != prefix.size() + detail::kTempRandom || name.substr(0, prefix.size()) != prefix)
            continue;
        const std::string path = folder + std::string(name);
        struct stat st;
        // lstat keeps symbolic links out, and a file modified since this process started stays, as
        // a running rewrite may still need it.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
            && int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec < startNs)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

void SetRewriteHook(RewriteHook hook)
{
    rewriteHook.store(hook);
}

// A nonzero code makes LinkTemp return it without linking, which drives BackupTemp into its copy
// path; 0 turns this off.
void SetLinkRefusal(int code)
{
    linkRefusal.store(code);
}

void SetStepRecorder(StepRecorder recorder)
{
    stepRecorder.store(recorder);
}

} // namespace khio
