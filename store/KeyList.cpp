#include "store/KeyList.h"

#include "store/BulkChange.h"
#include "store/KeyFile.h"
#include "store/Text.h"

void KeyList::SetListFileName(const std::string& path)
{
    state_.ListFileName = path;
}

const ListSettings& KeyList::Open(const std::string& path)
{
    state_.ListFileName = path;
    listStamp_ = StampOf(path);
    settings_ = ReadListSettings(path);
    state_.KeyColumn = settings_.KeyColumn;
    state_.DoubleClickAction = settings_.DoubleClickAction;
    state_.KeyFileName = settings_.KeyFileName;
    state_.Separator = ';';
    lastChange_ = KeyFileChange();
    // Leftovers of a change that was killed midway go before anything is read.
    TidyKeyFileFolder(state_.KeyFileName);
    return settings_;
}

std::string KeyList::KeyFileNotice() const
{
    return MissingKeyFileNotice(state_.KeyFileName);
}

void KeyList::Load(int filter)
{
    filter_ = filter;
    rows_ = 0;
    rows_ = LoadRows(state_, table_, filter, &seen_);
}

void KeyList::Append(const KeyRecord& record)
{
    AppendRecord(state_, record, &lastChange_, &seen_);
}

void KeyList::Replace(int32_t id, const KeyRecord& record, WriteOver over)
{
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

std::optional<KeyRecord> KeyList::Record(int32_t id) const
{
    return ReadRecord(state_, id);
}

std::vector<std::string> KeyList::GroupNames() const
{
    return ReadGroupNames(state_.ListFileName);
}

StartCommand KeyList::StartCommandOf(int32_t group) const
{
    return ReadStartCommand(state_.ListFileName, group);
}

std::string KeyList::Caption(int col) const
{
    return std::string(table_.Cell(col, 0));
}

size_t KeyList::Delete(const std::vector<int32_t>& ids, WriteOver over)
{
    return DeleteRecords(state_, ids, &lastChange_, &seen_, over);
}

size_t KeyList::Move(const std::vector<int32_t>& ids, int32_t group, WriteOver over)
{
    return MoveRecords(state_, ids, group, &lastChange_, &seen_, over);
}

bool KeyList::CanUndo() const
{
    return CanTakeBack(state_.KeyFileName, lastChange_);
}

void KeyList::Undo()
{
    const bool listFile = lastChange_.kind == KeyFileChange::Kind::ListRewrite;
    TakeBack(state_, lastChange_);
    lastChange_ = KeyFileChange();
    if (listFile)
        Open(state_.ListFileName);
}

std::vector<ConflictCopy> KeyList::ConflictCopies() const
{
    return FindConflictCopies(state_.KeyFileName, state_.ListFileName);
}

MergePlan KeyList::PlanMerge(const ConflictCopy& copy) const
{
    return ::PlanMerge(state_, copy);
}

MergeReport KeyList::Merge(const ConflictCopy& copy, const MergeChoices& choices)
{
    const MergeReport report = MergeConflictCopy(state_, copy, choices, &lastChange_);
    if (copy.OfListFile) {
        // The window follows the file at once: title, groups and options.
        const KeyFileChange kept = lastChange_;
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

ListFileSettings KeyList::EditableSettings() const
{
    return ReadListFileSettings(state_.ListFileName);
}

void KeyList::SaveSettings(const ListFileSettings& settings)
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
    WriteColumnWidths(state_.ListFileName, widths);
    if (known)
        listStamp_ = StampOf(state_.ListFileName);
}

bool KeyList::GroupHasRecords(int32_t group) const
{
    return ::GroupHasRecords(state_, group);
}
