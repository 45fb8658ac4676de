#pragma once
// Our own temporary files beside a file that is being rewritten, and the small
// system-call helpers the rewriting code shares. Internal to the store.

#include <string>
#include <string_view>

#include "store/files/FileIO.h"

namespace khio::detail {

// Temporary files of target are "<prefix>" plus six random characters, where
// the prefix is "<target>.~kh", or, when that would not fit the file system's
// name limit, the target's name cut short with a hash of the whole name.
std::string TempPrefix(const std::string& target);

// Number of random characters after the prefix.
inline constexpr size_t kTempRandom = 6;

// Creates a new temporary file of target, mode 0600, for writing; its name goes
// to *name. -1 and errno on failure. Never follows a link at the new name.
int OpenTemp(const std::string& target, std::string* name);

// Makes a hard link to `existing` under a new temporary name of target; that
// name goes to *name. 0 or the error number.
int LinkTemp(const std::string& existing, const std::string& target, std::string* name);

// Writes all of data; returns 0 or the system error number of the failed write.
int WriteAll(int fd, std::string_view data);

// Writes all of data at offset; 0 or the error number.
int WriteAllAt(int fd, std::string_view data, long long offset);

// Makes what was written to fd durable and tells the step recorder that step
// was taken; 0 or the error number. The one way the rewriting code syncs a file.
int SyncFile(int fd, FileStep step, const std::string& path);

// Makes renames in path's folder durable; a failure here loses nothing already in place.
void SyncFolder(const std::string& path);

// Tells the installed hooks that the rewrite of target reached a point / took a step.
void Reach(RewritePoint point, const std::string& target);
void Record(FileStep step, const std::string& path);

// Raises the FileError for code, naming path.
[[noreturn]] void ThrowErrno(int code, const std::string& path);

} // namespace khio::detail
