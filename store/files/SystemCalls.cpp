/*
 * Sends each file-changing system call through Watched, which runs it directly when no watcher is
 * installed and otherwise asks Before first and reports to After. Callers see the usual result and
 * errno either way.
 */
#include "store/files/SystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace khio::sys {

namespace {

// Not owned: whoever installs a watcher keeps it alive until it is replaced or removed.
CallWatcher* g_watcher = nullptr;

// Runs `call` unless the watcher refuses it, and lets the watcher see the result.
template <class Run>
long Watched(Call call, int fd, const char* from, const char* to, size_t& count, Run run)
{
    if (!g_watcher)
        return run();
    // The caller's lambda holds `count` by reference, so a value lowered here reaches the system
    // call: 100 cut to 10 writes 10 bytes.
    if (const int refused = g_watcher->Before(call, fd, from, to, count)) {
        g_watcher->After(call, fd, from, to, -1);
        errno = refused;
        return -1;
    }
    const long result = run();
    // After may change errno, which callers read next.
    const int saved = errno;
    g_watcher->After(call, fd, from, to, result);
    errno = saved;
    return result;
}

} // namespace

void SetCallWatcher(CallWatcher* watcher)
{
    g_watcher = watcher;
}

ssize_t Write(int fd, const void* data, size_t count)
{
    return Watched(Call::Write, fd, nullptr, nullptr, count, [&] { return long(::write(fd, data, count)); });
}

ssize_t PWrite(int fd, const void* data, size_t count, off_t offset)
{
    return Watched(Call::PWrite, fd, nullptr, nullptr, count, [&] { return long(::pwrite(fd, data, count, offset)); });
}

int Fsync(int fd)
{
    size_t none = 0;
    return int(Watched(Call::Fsync, fd, nullptr, nullptr, none, [&] { return long(::fsync(fd)); }));
}

int Ftruncate(int fd, off_t length)
{
    size_t none = 0;
    return int(Watched(Call::Ftruncate, fd, nullptr, nullptr, none, [&] { return long(::ftruncate(fd, length)); }));
}

int Rename(const char* from, const char* to)
{
    size_t none = 0;
    return int(Watched(Call::Rename, -1, from, to, none, [&] { return long(::rename(from, to)); }));
}

} // namespace khio::sys
