#pragma once
// The open list: its list file's settings, its state and the table of the
// current tab, with every operation the windows run on it. The windows hold
// one and hand it on; none of them keeps ids or file names of its own.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/sync/ConflictMerge.h"
#include "store/exchange/CsvImport.h"
#include "store/keyfile/DuplicateKeys.h"
#include "store/exchange/Import.h"
#include "store/keyfile/KeyFileChange.h"
#include "store/listfile/ListFileEdit.h"
#include "store/keyfile/KeyRecord.h"
#include "store/keyfile/KeyTable.h"
#include "store/listfile/ListSettings.h"
#include "store/keyfile/ListState.h"
#include "store/keyfile/SeenKeyFile.h"
#include "store/keyfile/StaleRecords.h"

// A load of the key file's rows made apart from the list, so it can run on
// another thread while the list goes on showing what it has; the list takes
// its rows over in one step (KeyList::TakeLoad).
struct KeyListLoad {
    ListState State;
    KeyTable Table;
    SeenKeyFile Seen;
    int Filter = 0;
    int Rows = 0;
    size_t FileBytes = 0;     // the key file's size when the load began
    std::exception_ptr Error; // what the read raised; its rows read so far stay
};

// Reads the rows of `load`, touching nothing else; `onPiece` hears the bytes
// read after each piece, and what it raises ends the read as an error does.
void RunKeyListLoad(KeyListLoad& load, const std::function<void(size_t bytesRead)>& onPiece = {});

class KeyList {
public:
    // A list before any list file is open: no key file, no groups.
    KeyList() = default;

    // Remembers `path` as the list file without reading it (the program start
    // names the default list before the user has chosen one).
    void SetListFileName(const std::string& path);

    // Reads the list file at `path` and makes it the open list: key column,
    // double-click action and key file from its settings. The rows are not
    // loaded; Load does that, so the caller can bracket it. Removes our own
    // temporary files that a killed change left beside the key file. Never fails.
    const ListSettings& Open(const std::string& path);

    // What the user must be told about the key file before anything else (its
    // ".tmp" backup survives where the key file is missing); empty when all is well.
    std::string KeyFileNotice() const;
    // Whether the list names a key file and nothing, not even a folder, is there.
    bool KeyFileMissing() const;
    // Whether the key file is there but cannot be written (write-protected, or
    // its folder or file system refuses), so that the window can say so first.
    bool KeyFileReadOnly() const;
    // Creates the missing key file with the header of a new list; FileError
    // when its folder is missing or refuses.
    void CreateMissingKeyFile();

    // The group a freshly opened list shows first: 1, or 0 ("Alle") when the
    // list has no groups.
    int FirstFilter() const { return settings_.GroupNames.empty() ? 0 : 1; }

    // Loads the header and the records of group `filter` (0: all) into the
    // table: what a later change checks its records against. Raises what
    // LoadRows raises; the rows read so far stay.
    void Load(int filter);
    // The key file's first line (its column captions) without its line end,
    // read alone so a window can show the captions before the rows; empty
    // when it cannot be read.
    std::string CaptionLine() const;
    // What a load of group `filter` starts from, to run with RunKeyListLoad
    // apart from the list; nothing of the list changes meanwhile.
    KeyListLoad PrepareLoad(int filter) const;
    // Makes the rows `load` read the list's own, as Load would have left
    // them, and raises what the read raised.
    void TakeLoad(KeyListLoad&& load);

    // What Refresh found.
    struct RefreshResult {
        enum class Kind { Unchanged, Appended, Reloaded } KeyFile = Kind::Unchanged;
        bool ListFileChanged = false;   // settings, title and groups were read again
        size_t FirstNewRow = 0;         // Appended: the first table row added
    };
    // Brings the open list up to the files as they are now: the list file's
    // settings again when it changed; the current filter's rows: nothing when
    // the key file is as this list last read or wrote it, only the new tail
    // when it only grew and what was there is unchanged, else a full reload.
    // This list's own changes count as read (the caller reloads after them).
    // `beforeReload` runs just before a full reload changes the rows already
    // read, so a view can drop them; a tail read only adds rows after them.
    // Raises what Load raises.
    RefreshResult Refresh(const std::function<void()>& beforeReload = {});
    // The filter of the last Load.
    int Filter() const { return filter_; }

    // Appends a record with the next id. No key file: nothing happens.
    void Append(const KeyRecord& record);
    // Adds the records this list appended since its rows were read to the
    // rows (those of the current filter), as a tail another writer appended
    // would be; FirstNewRow tells where they begin. Where that cannot be
    // told from what this list wrote, the rows are read anew (Reloaded),
    // `beforeReload` run first as Refresh does. Raises what Load raises.
    RefreshResult ShowOwnAppends(const std::function<void()>& beforeReload = {});
    // Replaces every record line of `id`, keeping the previous file as ".tmp".
    // IfUnchanged: raises RecordChangedElsewhere and writes nothing when the
    // lines of `id` on disk are not those this list shows (its table rows) or
    // last wrote. A record that is gone raises it (Gone) with either choice.
    void Replace(int32_t id, const KeyRecord& record, WriteOver over = WriteOver::IfUnchanged);
    // Sorts the key file after confirm() said yes; false when it said no.
    bool Sort(const std::function<bool()>& confirm);
    // Imports the keys of an import file as new records.
    void Import(const ImportOptions& options);
    // Imports the rows of a CSV file as new records, new groups included;
    // the settings follow a list file that gained groups; the next Refresh
    // reads the new records as an append when the key file was as last read.
    // Returns what came in.
    CsvOutcome ImportCsv(const CsvImportOptions& options);
    // Removes the records of `ids` in one rewrite (".tmp" backup); returns how
    // many lines. IfUnchanged checks every id as Replace does.
    size_t Delete(const std::vector<int32_t>& ids, WriteOver over = WriteOver::IfUnchanged);
    // Puts the records of `ids` into group `group` in one rewrite; returns how
    // many lines. IfUnchanged checks every id as Replace does.
    size_t Move(const std::vector<int32_t>& ids, int32_t group, WriteOver over = WriteOver::IfUnchanged);

    // Whether this window has changed the key file since it opened the list
    // (and not taken that change back).
    bool HasChange() const { return lastChange_.kind != KeyFileChange::Kind::None; }
    // Whether this window's last change of the key file (add, edit, delete,
    // move, import, sort) can still be taken back: the file is as it left it.
    bool CanUndo() const;
    // Why that change can no longer be taken back, or nullopt.
    std::optional<MessageCode> WhyNoUndo() const;
    // Makes `change`, made to this list's key file before it was opened (a new
    // list that replaced it), the change Undo takes back.
    void TakeOverChange(const KeyFileChange& change) { lastChange_ = change; }
    // Takes that change back; raises AppError kListChangedMeanwhile when the
    // file changed since. One level: afterwards there is nothing to take back.
    // True when the change had written the list file too, whose settings were
    // then read again.
    bool Undo();

    // The sync engines' conflict copies beside the key file and the list file, oldest first.
    std::vector<ConflictCopy> ConflictCopies() const;
    // What merging `copy` would do, from the files as they are now.
    MergePlan PlanMerge(const ConflictCopy& copy) const;
    // Merges `copy` with these answers and removes it; Undo puts back the
    // previous file and the copy. A list file copy reopens the list's settings.
    // The records of a key file copy whose list file copy this list merged
    // (the same conflict) go to the groups of their names, as they do in the plan.
    MergeReport Merge(const ConflictCopy& copy, const MergeChoices& choices);

    // The first other record whose key is the same as `key` (ignoring case,
    // blanks and dashes), as the key file holds it now.
    std::optional<KeyHolder> SameKey(std::string_view key, std::optional<int32_t> ownId) const;
    // How many keys of an import are in the list already or twice in its file.
    size_t CountSameKeys(const ImportOptions& options) const;

    // The list file's settings as the file holds them now, for the list
    // settings dialog to show.
    ListSettings EditableSettings() const;
    // Writes what that dialog changes to the list file, keeping everything
    // else it holds.
    void SaveSettings(const ListSettings& settings);
    // Writes the table's column widths to the list file.
    void SaveColumnWidths(const std::vector<int32_t>& widths);
    // Whether any record lies in group `group`.
    bool GroupHasRecords(int32_t group) const;

    // The record with `id` as the key file holds it now, every field whole;
    // nullopt when no line carries the id. Raises FileError when the key file
    // cannot be read.
    std::optional<KeyRecord> Record(int32_t id) const;
    // Record(id), taken as what this list shows of `id`: a checked Replace,
    // Delete or Move of it compares against the lines read here.
    std::optional<KeyRecord> RecordToEdit(int32_t id);
    // The records whose id is among `ids` as the key file holds them now, every
    // field whole, in the order of the file. FileError when it cannot be read.
    std::vector<KeyHolder> Records(const std::vector<int32_t>& ids) const;

    // The group names as the list file says them now (an edit made since the
    // list was opened counts); none when it cannot be read.
    std::vector<std::string> GroupNames() const;
    // Program and parameter template of group `group`'s start command.
    StartCommand StartCommandOf(int32_t group) const;
    // The column caption of the key file's header line; empty before a load.
    std::string Caption(RecordColumn column) const;

    // The settings of the list file as last opened.
    const ListSettings& Settings() const { return settings_; }
    const ListState& State() const { return state_; }
    ListState& State() { return state_; }
    const KeyTable& Table() const { return table_; }
    KeyTable& Table() { return table_; }

private:
    ListSettings settings_;
    ListState state_;
    KeyTable table_;
    // Reads the list file's settings again, keeping the last change's receipt.
    void Reopen();
    // Adds the rows of the bytes after what was read; false where it cannot.
    bool ReadTail(size_t* firstNewRow);
    // Notes the lines the table shows for those of `ids` that this list has
    // not written since its load, so a checked change compares against them.
    void NoteShownLines(const std::vector<int32_t>& ids);

    // The group names of the list file copies merged here, by the copy's
    // numbers, for the key file copy of the same conflict.
    std::vector<std::pair<ConflictCopy, std::vector<std::string>>> mergedListCopies_;
    const std::vector<std::string>& CopyGroupsFor(const ConflictCopy& copy) const;

    int filter_ = 0;
    KeyFileChange lastChange_;
    SeenKeyFile seen_;   // its Lines: what this list wrote since the load, and what it checked
    std::optional<FileStamp> listStamp_;
    int rows_ = 0;   // table rows that hold a line of the file, the header included
    // Record lines this list appended after the rows read, not yet rows;
    // ownLost_ when one of them is not known that way.
    std::string ownAppended_;
    bool ownLost_ = false;
    // Adds the lines of `bytes` after the rows; false on a conversion error.
    bool AddRows(std::string_view bytes);
};
