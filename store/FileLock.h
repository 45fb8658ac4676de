#pragma once
// Keeps two windows (two processes) from changing one key file at once.

#include <chrono>
#include <string>

// Holds an exclusive advisory lock (flock) on "<path>.lock" beside the file
// for its lifetime and deletes that file again as it lets go. Waits up to
// `wait` for another holder and then raises AppError kListBusy. Where no lock
// file can be made (a folder that is not writable) the change goes ahead
// unlocked, as with a single window: no rewrite can happen in such a folder.
class FileLock {
public:
    explicit FileLock(const std::string& path, std::chrono::milliseconds wait = std::chrono::seconds(5));
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock file's name for path.
    static std::string LockFileName(const std::string& path);

private:
    std::string name_;
    int fd_ = -1;
};

// Shown when another window holds the lock for longer than we wait.
inline constexpr const char* kListBusy = "Die Liste wird gerade von einem anderen Fenster ge\xE4ndert";
