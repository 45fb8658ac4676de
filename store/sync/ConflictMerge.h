#pragma once
// Merging a sync engine's conflict copy into the list: nothing is dropped
// unasked, since without a common earlier version an edit cannot be told from
// a deletion.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/sync/ConflictCopies.h"
#include "store/base/Errors.h"
#include "store/keyfile/KeyFileChange.h"
#include "store/keyfile/KeyRecord.h"
#include "store/keyfile/ListState.h"

// Which side a record of the same id and other content keeps.
enum class Take {
    List,   // the list's record stays, the copy's goes
    Copy,   // the copy's record takes the list's place under the same id
    Both,   // both stay; the copy's gets the next free id
};

// A record of a key file by its id.
struct MergeRecord {
    int32_t Id = 0;
    KeyRecord Record;
};

// A record whose id both sides have, with other content.
struct DifferingRecord {
    int32_t Id = 0;
    KeyRecord InList;
    KeyRecord InCopy;
};

// An entry of the list file that says other things on the two sides (title, options).
struct SettingDifference {
    std::string Section;
    std::string Key;
    std::string InList;   // empty where the list has no such entry
    std::string InCopy;
};

// What a merge would do, by kind, as the merge dialog shows it.
struct MergePlan {
    // Key file copy:
    std::vector<MergeRecord> OnlyInCopy;     // taken by default
    std::vector<DifferingRecord> Differing;  // same id, other content: asked per record
    size_t OnlyInList = 0;                   // kept
    size_t Same = 0;                         // on both sides alike (also under another id)
    // Lines of the copy that are no records (no whole-number id or group, not
    // the key file's six fields) and that the list lacks: never merged, they
    // keep the copy on disk. Its caption line and blank lines do not count.
    size_t NotRecords = 0;
    // The copy is left alone: a key file copy without any record (a binary
    // file, another file under that name), a list file copy that is no list file.
    bool Refused = false;
    // List file copy:
    std::vector<std::string> GroupsOnlyInCopy;   // added after the list's groups
    std::vector<SettingDifference> Settings;     // title and options: asked
};

// The answers to the plan. The defaults lose nothing.
struct MergeChoices {
    bool TakeOnlyInCopy = true;
    std::map<int32_t, Take> Differing;   // ids not named here: Take::Both
    // List file copy: the entries (section, key) whose copy value is taken; the
    // list's value stays for every other.
    std::set<std::pair<std::string, std::string>> SettingsFromCopy;
};

// What a merge did.
struct MergeReport {
    size_t Taken = 0;      // records of the copy written into the list
    size_t NewIds = 0;     // of those, how many got a new id
    size_t KeptTwice = 0;  // records of one id kept in both versions
    size_t NotRecords = 0; // lines of the copy that are no records; the copy then stays
    size_t GroupsAdded = 0;                 // list file copy: groups taken
    std::vector<SettingDifference> KeptFromList;   // list file copy: differences where the list's stayed
    // List file copy: the copy's group names by its numbers (entry n-1 names
    // its group n), which the key file copy of the same conflict uses.
    std::vector<std::string> CopyGroupNames;
};

// What merging `copy` into the open list would do, from both files as they are
// now. `copyGroups`, for a key file copy, are the group names of the machine
// that left it by its numbers (MergeReport::CopyGroupNames of its list file
// copy): its records count in the list's group of the same name. Empty: the
// copy's group numbers stand as they are. Raises FileError when either file
// cannot be read.
MergePlan PlanMerge(const ListState& state, const ConflictCopy& copy,
                    const std::vector<std::string>& copyGroups = {});

// A conflict copy that holds nothing of the list's files: it is left alone.
class RefusedCopyError : public AppError {
public:
    explicit RefusedCopyError(const AppError& named) : AppError(named) {}
};

// Why `copy` with this plan is left alone, naming it; nullopt when it can be merged.
std::optional<RefusedCopyError> MergeRefusal(const ConflictCopy& copy, const MergePlan& plan);

// Merges `copy` into the list under the key file's lock, in one atomic rewrite
// (the key file for a key file copy, leaving its ".tmp" backup; the list file
// for a list file copy, whose previous content the receipt keeps), then
// removes the copy, so the sync engine carries the result to every machine.
// Only records are merged: a copy with lines that are no records stays as it
// is beside the list, and merging it again adds nothing twice, since a record
// the list holds (under any id) counts as there.
// The plan is made afresh under the lock; choices for ids that no longer
// differ are ignored. `change`, when given, receives what
// takes the merge back: the previous file and the removed copy with its mode.
// `copyGroups` as for PlanMerge. Raises RefusedCopyError for a refused
// copy and FileError (nothing written, the copy stays) when a
// file cannot be read or written; when only the removal of the copy fails, the
// merge stands and FileError names the copy.
MergeReport MergeConflictCopy(ListState& state, const ConflictCopy& copy, const MergeChoices& choices,
                              KeyFileChange* change = nullptr, const std::vector<std::string>& copyGroups = {});

// "1 Zeile der Kopie ist kein Eintrag und bleibt in der Kopie", or for n lines
// "n Zeilen der Kopie sind keine Einträge und bleiben in der Kopie" (Windows-1252 bytes).
Message NotRecordsMessage(size_t lines);
// NotRecordsMessage in German (Windows-1252).
std::string NotRecordsText(size_t lines);

// What a merge of `copy` gave, in words (Windows-1252): for a key file copy the
// records taken, the ids given anew, the records kept twice and the lines that
// stayed in the copy (NotRecordsText); for a list
// file copy the groups taken and the entries where the list's value stayed.
Message MergeReportMessage(const ConflictCopy& copy, const MergeReport& report);
// MergeReportMessage in German (Windows-1252), as the command line prints it.
std::string MergeReportText(const ConflictCopy& copy, const MergeReport& report);
