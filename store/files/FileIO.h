#pragma once
// Whole-file reading and crash-safe rewriting for the store. Every failure is
// raised as FileError carrying the system's errno.

#include <memory>
#include <string>
#include <string_view>

struct stat;

#include "store/base/Errors.h"

namespace khio {

// True when something other than a folder exists at path (an empty path names nothing).
bool FileExists(const std::string& path);

// True when a folder exists at path.
bool FolderExists(const std::string& path);

// The complete bytes of the file; FileError when it cannot be opened or read.
std::string ReadFile(const std::string& path);

// The folder part of path including its last '/', or empty when it has none.
std::string FolderOf(const std::string& path);

// Raises the file error a writer would meet when path names an existing file
// the user may not write (no write permission, read-only file system), before
// anything is written. A missing file passes.
void RequireWritable(const std::string& path);

// The step of a rewrite that failed, so that a caller can word its own message.
enum class RewriteStep {
    WriteTemp,       // the new content could not be written beside the target
    RemoveOldBackup, // an older backup of that name could not be deleted
    MakeBackup,      // the target could not be linked or copied to its backup name
    MoveIntoPlace,   // the new file could not take the target's name
};

// A FileError raised by a rewrite; the target then still holds its previous content.
class RewriteError : public FileError {
public:
    RewriteError(const FileError& cause, RewriteStep step) : FileError(cause), step_(step) {}
    RewriteStep step() const { return step_; }

private:
    RewriteStep step_;
};

// Writes content to a new file in target's folder, flushed to disk and closed,
// and returns its name ("<target>.~kh" and six characters). Nothing is left
// behind when this raises.
std::string WriteTempBeside(const std::string& target, std::string_view content);

// Deletes our own temporary files of target (see TempPrefix) that are
// older than this process: leftovers of a rewrite that was killed. Call it
// only while holding target's FileLock, so no rewrite of another window is
// under way. Failures are ignored.
void RemoveStaleTemps(const std::string& target);

// Puts content in place of target so that target is at every moment either
// entirely old or entirely new and its name never goes missing: links at
// target are followed, the new file is written and synced beside the real
// file with its owner, group, mode, ACL and extended attributes, the backup
// (if named) is made as a hard link to the previous file (a copy no more
// readable than the file where links fail) and takes the backup's name, and
// the new file is renamed over the real file. The previous backup is kept
// aside until then and put back when anything fails, so a failed rewrite
// leaves no new backup. Where the new file cannot be made the file's own
// (another owner, or the file has several names) the previous content is
// first copied to the backup, synced, and the file is then overwritten in
// place. A target the user may not write is refused. On failure target keeps
// its previous content, no temporary file remains, and RewriteError names the
// step. A backup name equal to target makes no backup.
void ReplaceFile(const std::string& target, std::string_view content, const std::string& backup = {});

// As ReplaceFile, but a backup that cannot be made does not stop the
// replacement: target still gets content, and the backup is then missing or an
// older one. Returns whether the backup was made.
bool ReplaceFileBackupIfPossible(const std::string& target, std::string_view content, const std::string& backup);

// As ReplaceFile, but the file comes out readable and writable by the user
// alone (mode 0600), whether it is new or replaces one with a wider mode; the
// backup keeps the previous file's mode. A file in place that cannot be
// narrowed (another owner) is refused and keeps its content.
void ReplacePrivateFile(const std::string& target, std::string_view content, const std::string& backup = {});

// As ReplaceFile, but a file that did not exist comes out readable and
// writable by the user alone (0600); one that is replaced keeps its mode.
void ReplaceFileNewPrivate(const std::string& target, std::string_view content, const std::string& backup = {});

// The file-system steps of a rewrite, in the order that makes it safe against
// a crash or power cut; a test seam records them.
enum class FileStep {
    TempWritten,        // the new content is written to the temporary file
    TempSynced,         // ... and on disk
    BackupLinked,       // the previous file got a second (temporary) name
    BackupCopied,       // or a complete copy of it, on disk
    BackupMovedIntoPlace, // the backup took the backup's name (the target is still the previous file)
    MovedIntoPlace,     // the new file took the target's name
    FolderSynced,       // the renames are on disk
    WrittenInPlace,     // the target's own bytes were overwritten (several names, other owner)
    InPlaceSynced,      // ... and are on disk
};
using StepRecorder = void (*)(FileStep step, const std::string& path);

// Installs recorder (nullptr removes it); a test seam, unused by the programs.
void SetStepRecorder(StepRecorder recorder);

// Makes every hard link a rewrite tries fail with code (0: links work again),
// as on file systems without them; a test seam, unused by the programs.
void SetLinkRefusal(int code);

// Points a test can stop a rewrite at, to prove that a kill there loses nothing.
enum class RewritePoint {
    TempWritten, // the new file is complete beside the target
    BackupMade,  // the backup exists, the target is still the previous file
};
using RewriteHook = void (*)(RewritePoint point, const std::string& target);

// Installs hook (nullptr removes it); a test seam, unused by the programs.
void SetRewriteHook(RewriteHook hook);

} // namespace khio

namespace khio {

// Appends whole lines to an existing file: all of them or none. Each Write
// goes out in one call, so a process killed midway leaves whole lines; what
// was written but not committed is cut away again (the file gets back its
// length from before), also when a write fails.
class LineAppender {
public:
    // Opens the file for appending; FileError when it cannot be (a folder
    // counts as access denied). When the file is not empty and its last byte is
    // not LF, the first Write starts with CR LF so that it begins a line.
    explicit LineAppender(const std::string& path);
    ~LineAppender();
    LineAppender(const LineAppender&) = delete;
    LineAppender& operator=(const LineAppender&) = delete;

    // Writes whole lines; on failure the file is cut back and FileError raised.
    void Write(std::string_view lines);
    // Makes the written lines durable and keeps them; FileError (and cut back) on failure.
    void Commit();

private:
    void CutBack() noexcept;

    std::string path_;
    int fd_ = -1;
    long long startLength_ = 0;
    bool needLineEnd_ = false;
    bool committed_ = false;
};

// Appends many lines to an existing file so that it is at every moment entirely
// without or entirely with all of them, also when the process is killed: the
// file is copied beside itself (with its owner, mode, ACL and attributes), the
// lines go to the copy, and the copy is renamed over the file (a write can be
// cut short by a kill at any page boundary, so appending in place cannot
// promise whole lines). Where the copy cannot be the file's own (another
// owner, several names) a synced copy is kept aside and the lines are appended
// in place. Costs a copy of the file; meant for imports, not for single records.
class CopyAppender {
public:
    // Refuses a file the user may not write; FileError when it cannot be read
    // or the copy cannot be made. A last line without line end is ended first.
    explicit CopyAppender(const std::string& path);
    ~CopyAppender();
    CopyAppender(const CopyAppender&) = delete;
    CopyAppender& operator=(const CopyAppender&) = delete;

    // Adds whole lines to the copy; FileError on failure (the file is untouched).
    void Write(std::string_view lines);
    // Puts the copy in the file's place; FileError on failure (the file is untouched).
    void Commit();

private:
    void StartInPlace(int in, const struct stat& st);

    std::string path_;  // the real file, links followed
    std::string temp_;
    int fd_ = -1;
    bool needLineEnd_ = false;
    std::unique_ptr<LineAppender> inPlace_; // set where the copy could not be the file's own
    std::string safetyCopy_;                // the synced copy kept aside meanwhile
};

// Appends content (whole lines) to the existing file at path in one Write.
void AppendLines(const std::string& path, std::string_view content);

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
