#pragma once
// Keeps two windows (two processes) from changing one key file at once.

#include <chrono>
#include <string>

#include "store/base/Message.h"

// Holds an exclusive lock on the key file itself (an open-file-description
// record lock, which NFS clients forward to the server) for its lifetime.
// Links are followed, so windows that opened one file by different paths
// exclude each other. A rewrite renames a new file in, so after taking the
// lock the path must still name the locked file, else the lock is taken
// again. Waits up to `wait` for another holder and then raises AppError
// kListBusy; where no lock can be had at all (a file that cannot be opened for
// writing, a file system without locks) raises FileError: nothing is changed
// unlocked.
class FileLock {
public:
    explicit FileLock(const std::string& path, std::chrono::milliseconds wait = std::chrono::seconds(5));
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The locked file's real path (links followed); changes go there.
    const std::string& path() const { return real_; }

private:
    std::string real_;
    int fd_ = -1;
};

// Shown when another window holds the lock for longer than we wait.
inline const std::string kListBusy = GermanText(Say(MessageCode::ListBusy));
