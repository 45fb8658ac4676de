#pragma once
// What tells whether a file changed since it was last read or written.

#include <cstdint>
#include <optional>
#include <string>

struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;  // a rewrite renames a new file in, so the inode changes
    int64_t size = 0;
    int64_t modifiedNs = 0;
    bool regular = true; // false for a device or pipe, which has no content to rescan
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path; nullopt when nothing can be found there.
std::optional<FileStamp> StampOf(const std::string& path);

// The stamp of an open file; nullopt when it cannot be had.
std::optional<FileStamp> StampOfOpenFile(int fd);
