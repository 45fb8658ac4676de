#pragma once
// The conflict copies that sync engines leave beside a file both sides changed
// while apart. They are only ever read, and only where they lie in the folder
// of the file they copy.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Who left a conflict copy. Nextcloud also stands for ownCloud, whose client names them alike.
enum class SyncEngine { Syncthing, Nextcloud, Dropbox };

// One conflict copy beside the key file or the list file.
struct ConflictCopy {
    std::string Path;          // where it lies, in the folder of the file it copies
    SyncEngine Engine = SyncEngine::Syncthing;
    std::string When;          // the time as the name says it ("20261217-144030", "2026-12-17 144030", "2026-12-17")
    std::string Device;        // Syncthing: the device id part; Dropbox: "Anna's"; Nextcloud: the user, if named
    bool OfListFile = false;   // a copy of the list file, not of the key file
};

// The engine's conflict copy that `fileName` names for the file `originalName`
// (both without folder), or nullopt: other files and look-alikes (wrong digits,
// an impossible date, another base name or extension) are no copies.
std::optional<ConflictCopy> RecogniseConflictName(std::string_view fileName, std::string_view originalName);

// The conflict copies beside the key file and the list file, oldest first; of
// two copies of one time, the list file's first, since its groups are the ones
// the key file copy's records name.
// Only regular files count; a link counts only where it stays in the folder, so
// nothing outside it is ever read. A folder that cannot be read holds none.
std::vector<ConflictCopy> FindConflictCopies(const std::string& keyFile, const std::string& listFile);

// The bytes of the copy, read only while it lies in its folder (a link only
// where it stays there, never a link that took its place meanwhile). Raises
// FileError naming the copy otherwise, or when it cannot be read.
std::string ReadConflictCopy(const ConflictCopy& copy);

// Whether a and b were left by one conflict: the same engine, time and device.
bool SameConflict(const ConflictCopy& a, const ConflictCopy& b);

// The engine's name as the user knows it: "Syncthing", "Nextcloud/ownCloud", "Dropbox".
const char* SyncEngineName(SyncEngine engine);

// The copy's time for people: "17.12.2026 14:40:30", or "17.12.2026" where the name has no time.
std::string ConflictTimeText(const ConflictCopy& copy);

// The copy's time as "YYYYMMDDHHMMSS" (a missing time as 000000), which orders copies oldest first.
std::string ConflictSortKey(const ConflictCopy& copy);

// The file name of the copy, without its folder.
std::string ConflictFileName(const ConflictCopy& copy);
