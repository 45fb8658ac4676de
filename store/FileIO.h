#pragma once
// Whole-file reading and crash-safe rewriting for the store. Every failure is
// raised as FileError carrying the system's errno.

#include <string>
#include <string_view>

namespace khio {

// True when something other than a folder exists at path (an empty path names nothing).
bool FileExists(const std::string& path);

// The complete bytes of the file; FileError when it cannot be opened or read.
std::string ReadFile(const std::string& path);

// The folder part of path including its last '/', or empty when it has none.
std::string FolderOf(const std::string& path);

// Writes content to a new file in target's folder, flushed to disk and closed,
// and returns its name. Nothing is left behind when this raises.
std::string WriteTempBeside(const std::string& target, std::string_view content);

// Puts content in place of target so that target is either entirely old or
// entirely new. With a backup name, an older backup is deleted and the previous
// target is moved there first. On failure the previous target stays and no
// temporary file remains. A backup name equal to target makes no backup, since
// deleting the "older backup" would delete target itself.
void ReplaceFile(const std::string& target, std::string_view content, const std::string& backup = {});

// As ReplaceFile, but a backup that cannot be made (an older backup that cannot
// be deleted, a rename that is refused) does not stop the replacement: target
// still gets content, and the backup is then missing or an older one. Returns
// whether the backup was made.
bool ReplaceFileBackupIfPossible(const std::string& target, std::string_view content, const std::string& backup);

} // namespace khio

namespace khio {

// Appends content to the existing file at path. When the file is not empty and
// its last byte is not LF, CR LF goes first so that content starts a line of its
// own. *written becomes true once bytes may have reached the file.
void AppendLines(const std::string& path, std::string_view content, bool* written = nullptr);

// Calls f with each line of text, without its CR LF or LF; a last line without
// line end counts, an empty last piece does not.
template <class F>
void ForEachLine(std::string_view text, F&& f)
{
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            f(text.substr(pos));
            return;
        }
        size_t end = nl;
        if (end > pos && text[end - 1] == '\r')
            --end;
        f(text.substr(pos, end - pos));
        pos = nl + 1;
    }
}

} // namespace khio
