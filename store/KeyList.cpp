/*
 * Runs the operations of an open list by handing its state to free functions and keeping the table
 * rows, the view of the key file and the last change in step with the results. Open fills the
 * state from the list file, and the rows then come from Load, or from PrepareLoad, RunKeyListLoad
 * and TakeLoad when the read runs apart. Most changes pass lastChange_, which Undo takes back, and
 * seen_, against which checked changes compare. Open clears lastChange_, so code that reopens the
 * same list saves it first and restores it after.
 */
#include "store/KeyList.h"

#include "store/keyfile/BulkChange.h"
#include "store/exchange/Export.h"
#include "store/files/FileIO.h"
#include "store/keyfile/KeyFile.h"
#include "store/base/Text.h"
#include "store/keyfile/BulkChange.h"
#include "store/exchange/Export.h"
#include "store/files/FileIO.h"
#include "store/keyfile/KeyFile.h"
#include "store/files/ReadPieces.h"
#include "store/base/Text.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

void KeyList::SetListFileName(const std::string& path)
{
    // Merged group names belong to one list file. Reopening the same path keeps them, so a later
    // merge of the matching key file copy still finds them.
    if (path != state_.ListFileName)
        mergedListCopies_.clear();
    state_.ListFileName = path;
}

const ListSettings& KeyList::Open(const std::string& path)
{
    if (path != state_.ListFileName)
        mergedListCopies_.clear();
    state_.ListFileName = path;
    // The stamp is taken before the settings are read: a write between the two leaves an older
    // stamp here, which shows up as a difference instead of being missed.
    listStamp_ = StampOf(path);
    settings_ = ReadListSettings(path);
    state_.KeyColumn = settings_.KeyColumn;
    state_.KeyFileName = settings_.KeyFileName;
    state_.Separator = kKeyFileSeparator;
    lastChange_ = KeyFileChange();
    // Leftovers of a change that was killed midway go before anything is read.
    TidyKeyFileFolder(state_.KeyFileName);
    return settings_;
}

std::string KeyList::KeyFileNotice() const
{
    return MissingKeyFileNotice(state_.KeyFileName);
}

bool KeyList::KeyFileMissing() const
{
    const std::string& keyFile = state_.KeyFileName;
    // A folder of that name counts as present, because no key file could be created in its place.
    return !keyFile.empty() && !khio::FileExists(keyFile) && !khio::FolderExists(keyFile);
}

bool KeyList::KeyFileReadOnly() const
{
    if (!khio::FileExists(state_.KeyFileName))
        return false;
    try {
        // RequireWritable answers by raising, so an AppError becomes true here; other exceptions
        // pass through to the caller.
        khio::RequireWritable(state_.KeyFileName);
        return false;
    } catch (const AppError&) {
        return true;
    }
}

void KeyList::CreateMissingKeyFile()
{
    // The escape is the single byte FC, the u umlaut in Windows-1252, and it ends before the s
    // because that is no hex digit.
    CreateKeyFile(state_.KeyFileName, {"Hersteller", "Programm", "Schl\xFCssel", "Bemerkung"});
}

void KeyList::Load(int filter)
{
    ownAppended_.clear();
    ownLost_ = false;
    filter_ = filter;
    // Should LoadRows raise, the count stays 0: NoteShownLines then takes nothing from the table,
    // and Append marks its line as lost so that ShowOwnAppends loads anew.
    rows_ = 0;
    rows_ = LoadRows(state_, table_, filter, &seen_);
}

std::string KeyList::CaptionLine() const
{
    // A header is short; a file without a line end in its first bytes has none.
    constexpr size_t kMost = 4096;
    std::string line(kMost, '\0');
    // O_NONBLOCK keeps the open from waiting for a writer when the name belongs to a pipe.
    const int fd = ::open(state_.KeyFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    const ssize_t got = ::read(fd, line.data(), kMost);
    ::close(fd);
    line.resize(got > 0 ? static_cast<size_t>(got) : 0);
    const size_t end = line.find('\n');
    if (end == std::string::npos)
        return {};
    // With "A;B\r\n" the line feed is at 4 and the carriage return at 3, so 3 characters stay. The
    // test for end > 0 covers a file that starts with a line feed.
    line.resize(end > 0 && line[end - 1] == '\r' ? end - 1 : end);
    return line;
}

KeyListLoad KeyList::PrepareLoad(int filter) const
{
    KeyListLoad load;
    // The load works on its own copy of the state, so the read cannot disturb the list meanwhile.
    load.State = state_;
    load.Filter = filter;
    return load;
}

void RunKeyListLoad(KeyListLoad& load, const std::function<void(size_t bytesRead)>& onPiece)
{
    try {
        if (khio::FileExists(load.State.KeyFileName))
            load.FileBytes = khio::RegularFileSize(load.State.KeyFileName);
        load.Rows = LoadRows(load.State, load.Table, load.Filter, &load.Seen, onPiece);
    } catch (...) {
        // An exception must not leave a thread's function, so it is kept here until TakeLoad
        // raises it in the caller's thread.
        load.Error = std::current_exception();
    }
}

void KeyList::TakeLoad(KeyListLoad&& load)
{
    ownAppended_.clear();
    ownLost_ = false;
    filter_ = load.Filter;
    rows_ = load.Rows;
    // Just these three fields come back from the copy; file names, key column and separator stay
    // the list's own.
    state_.HighestId = load.State.HighestId;
    state_.HighestIdComplete = load.State.HighestIdComplete;
    state_.KeyFileStamp = load.State.KeyFileStamp;
    table_.TakeFrom(std::move(load.Table));
    seen_ = std::move(load.Seen);
    // Raised last, so the list has already taken over the table and the state when the caller
    // hears of the error.
    if (load.Error)
        std::rethrow_exception(load.Error);
}

void KeyList::Append(const KeyRecord& record)
{
    // Both values are taken before the write because AppendRecord is handed seen_ to update. If
    // End goes from 1000 to 1040, the last 40 bytes of Last are the new line; if Last holds fewer
    // than 40, the line counts as lost.
    const bool known = seen_.Known && rows_ >= 1;
    const int64_t endBefore = seen_.End;
    AppendRecord(state_, record, &lastChange_, &seen_);
    // The bytes written are the last ones of what this list has seen, when
    // nothing came between.
    const int64_t added = seen_.End - endBefore;
    if (known && seen_.Known && added > 0 && added <= static_cast<int64_t>(seen_.Last.size()))
        ownAppended_.append(seen_.Last, seen_.Last.size() - static_cast<size_t>(added), static_cast<size_t>(added));
    else
        ownLost_ = true;
}

KeyList::RefreshResult KeyList::ShowOwnAppends(const std::function<void()>& beforeReload)
{
    RefreshResult result;
    // Rows count from 0 with the header included, so with 5 rows present the first new one has
    // index 5.
    const size_t first = static_cast<size_t>(rows_);
    if (ownLost_ || !AddRows(ownAppended_)) {
        result.KeyFile = RefreshResult::Kind::Reloaded;
        if (beforeReload)
            beforeReload();
        Load(filter_);
        return result;
    }
    ownAppended_.clear();
    result.KeyFile = RefreshResult::Kind::Appended;
    result.FirstNewRow = first;
    return result;
}

void KeyList::Replace(int32_t id, const KeyRecord& record, WriteOver over)
{
    // This must come before the rewrite, which compares the lines on disk with what seen_ holds
    // for the id.
    NoteShownLines({id});
    ReplaceRecord(state_, id, record, RewriteBy{&lastChange_, &seen_, over});
}

bool KeyList::Sort(const std::function<bool()>& confirm)
{
    return SortKeyFile(state_, confirm, &lastChange_, &seen_);
}

void KeyList::Import(const ImportOptions& options)
{
    ImportKeys(state_, options, &lastChange_);
}

CsvOutcome KeyList::ImportCsv(const CsvImportOptions& options)
{
    const std::optional<FileStamp> before = StampOf(state_.KeyFileName);
    // The leading :: reaches the free function; the member of the same name would hide it.
    const CsvOutcome outcome = ::ImportCsv(state_, options, &lastChange_);
    // Reading the settings directly, not through Open, leaves the import's entry in lastChange_
    // for Undo.
    if (!outcome.NewGroups.empty())
        settings_ = ReadListSettings(state_.ListFileName);
    // The import's copy holds the bytes read so far in front of its new
    // lines, so a Refresh reads only those lines as an append, unless the
    // file had changed since it was read (ReadTail checks the bytes too).
    const std::optional<FileStamp> after = StampOf(state_.KeyFileName);
    if (outcome.Records > 0 && seen_.Stamp && seen_.Stamp == before && after) {
        // Device and inode alone are taken over. The rest of the stamp stays as last read, so the
        // added lines still show as a difference.
        seen_.Stamp->device = after->device;
        seen_.Stamp->inode = after->inode;
    }
    return outcome;
}

std::optional<KeyRecord> KeyList::Record(int32_t id) const
{
    return ReadRecord(state_, id);
}

std::optional<KeyRecord> KeyList::RecordToEdit(int32_t id)
{
    // The lines read here go into seen_.Lines, and NoteShownLines skips ids found there, so a
    // later checked change compares against this read and not the older table row.
    return ReadRecordAsSeen(state_, id, seen_.Lines);
}

std::vector<KeyHolder> KeyList::Records(const std::vector<int32_t>& ids) const
{
    return ReadRecords(state_, ids);
}

std::vector<std::string> KeyList::GroupNames() const
{
    return ReadGroupNames(state_.ListFileName);
}

StartCommand KeyList::StartCommandOf(int32_t group) const
{
    return ReadStartCommand(state_.ListFileName, group);
}

std::string KeyList::Caption(RecordColumn column) const
{
    return std::string(table_.Cell(0, column));
}

size_t KeyList::Delete(const std::vector<int32_t>& ids, WriteOver over)
{
    NoteShownLines(ids);
    return DeleteRecords(state_, ids, &lastChange_, &seen_, over);
}

size_t KeyList::Move(const std::vector<int32_t>& ids, int32_t group, WriteOver over)
{
    NoteShownLines(ids);
    return MoveRecords(state_, ids, group, &lastChange_, &seen_, over);
}

bool KeyList::CanUndo() const
{
    return CanTakeBack(state_.KeyFileName, lastChange_);
}

std::optional<MessageCode> KeyList::WhyNoUndo() const
{
    return WhyNoTakeBack(state_.KeyFileName, lastChange_);
}

bool KeyList::Undo()
{
    // Read now because lastChange_ is emptied below. If TakeBack raises, lastChange_ is still
    // whole.
    const bool listFileWritten = !lastChange_.listFile.path.empty();
    TakeBack(state_, lastChange_);
    lastChange_ = KeyFileChange();
    // The window follows the list file at once: title, groups and options.
    if (listFileWritten)
        Reopen();
    return listFileWritten;
}

std::vector<ConflictCopy> KeyList::ConflictCopies() const
{
    return FindConflictCopies(state_.KeyFileName, state_.ListFileName);
}

const std::vector<std::string>& KeyList::CopyGroupsFor(const ConflictCopy& copy) const
{
    // Static, so the returned reference outlives the call. A reference to a stored entry holds
    // only until mergedListCopies_ changes.
    static const std::vector<std::string> kNone;
    if (copy.OfListFile)
        return kNone;
    // The latest merge of that conflict's list file copy counts.
    for (auto it = mergedListCopies_.rbegin(); it != mergedListCopies_.rend(); ++it)
        if (SameConflict(it->first, copy))
            return it->second;
    return kNone;
}

MergePlan KeyList::PlanMerge(const ConflictCopy& copy) const
{
    return ::PlanMerge(state_, copy, CopyGroupsFor(copy));
}

MergeReport KeyList::Merge(const ConflictCopy& copy, const MergeChoices& choices)
{
    const MergeReport report = MergeConflictCopy(state_, copy, choices, &lastChange_, CopyGroupsFor(copy));
    if (copy.OfListFile) {
        mergedListCopies_.emplace_back(copy, report.CopyGroupNames);
        // The window follows the file at once: title, groups and options.
        const KeyFileChange kept = lastChange_;
        // The path is the one already open, so Open keeps the group names just added above.
        Open(state_.ListFileName);
        lastChange_ = kept;
    }
    return report;
}

std::optional<KeyHolder> KeyList::SameKey(std::string_view key, std::optional<int32_t> ownId) const
{
    return FindSameKey(state_, key, ownId);
}

size_t KeyList::CountSameKeys(const ImportOptions& options) const
{
    return ::CountSameKeys(state_, options);
}

ListSettings KeyList::EditableSettings() const
{
    return ReadListSettings(state_.ListFileName);
}

void KeyList::SaveSettings(const ListSettings& settings)
{
    WriteListFileSettings(state_.ListFileName, settings);
    // The window follows the file at once: title, groups and double click.
    Reopen();
}

void KeyList::Reopen()
{
    // The key file is untouched, so its last change can still be taken back.
    const KeyFileChange kept = lastChange_;
    Open(state_.ListFileName);
    lastChange_ = kept;
}

void KeyList::SaveColumnWidths(const std::vector<int32_t>& widths)
{
    // Only what this window wrote changed, when the file was as it knew it.
    const bool known = StampOf(state_.ListFileName) == listStamp_;
    // The comparison has to precede this write, which itself changes the stamp. If another writer
    // had changed the file, the old stamp stays and the difference can still be noticed.
    WriteColumnWidths(state_.ListFileName, widths);
    if (known)
        listStamp_ = StampOf(state_.ListFileName);
}

bool KeyList::GroupHasRecords(int32_t group) const
{
    return ::GroupHasRecords(state_, group);
}

void KeyList::NoteShownLines(const std::vector<int32_t>& ids)
{
    // The table holds every line it shows whole, so a load keeps nothing
    // beside it; only a change looks up the few lines it needs, once.
    std::vector<int32_t> missing;
    for (int32_t id : ids)
        if (!seen_.Lines.Of(id))
            missing.push_back(id);
    if (missing.empty())
        return;
    // Sorted and without duplicates, the ids allow a binary search whose position also indexes
    // sums and shown: 7, 3, 7 becomes 3, 7, and id 7 uses index 1.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    std::vector<uint64_t> sums(missing.size(), 0);
    std::vector<bool> shown(missing.size(), false);
    const char sep = state_.Separator;
    // Row 0 is the header, so records start at 1.
    for (int row = 1; row < rows_; ++row) {
        const std::string_view line = table_.RowLine(row);
        const size_t p = line.find(sep);
        if (p == std::string_view::npos)
            continue;
        const auto id = TryStrToInt(line.substr(0, p));
        const auto at = id ? std::lower_bound(missing.begin(), missing.end(), *id) : missing.end();
        if (at != missing.end() && *at == *id) {
            const size_t i = static_cast<size_t>(at - missing.begin());
            // Several lines may carry one id. Adding their hashes gives the same sum in whatever
            // order they stand, and unsigned overflow simply wraps.
            sums[i] += LineHash(line);
            shown[i] = true;
        }
    }
    // Ids without a row in the table, such as those of a group filtered out, get no entry. The
    // shown flag decides this, since a sum could be 0 by itself.
    for (size_t i = 0; i < missing.size(); ++i)
        if (shown[i])
            seen_.Lines.Set(missing[i], sums[i]);
}
