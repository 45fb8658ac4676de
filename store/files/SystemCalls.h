#pragma once
// The few system calls that make a change of a file durable, behind one narrow
// seam: the file layer calls these instead of the system directly, so a test
// can see every call with its descriptor and make any of them fail or come
// back short (as a disk that is full, or gone, would).

#include <cstddef>
#include <sys/types.h>

namespace khio::sys {

enum class Call { Write, PWrite, Fsync, Ftruncate, Rename };

// A test's view of the calls. Before() runs ahead of each call: it returns 0
// to let the call run, or an error number to make it fail with that errno
// without running it; for Write and PWrite it may lower `count` so the call
// comes back short. After() sees what the call returned.
class CallWatcher {
public:
    virtual ~CallWatcher() = default;
    // `fd` is -1 for Rename; `from`/`to` are null except for Rename.
    virtual int Before(Call call, int fd, const char* from, const char* to, size_t& count) = 0;
    virtual void After(Call call, int fd, const char* from, const char* to, long result) = 0;
};

// Installs watcher for every following call (nullptr removes it); a test seam,
// unused by the programs.
void SetCallWatcher(CallWatcher* watcher);

ssize_t Write(int fd, const void* data, size_t count);
ssize_t PWrite(int fd, const void* data, size_t count, off_t offset);
int Fsync(int fd);
int Ftruncate(int fd, off_t length);
int Rename(const char* from, const char* to);

} // namespace khio::sys
