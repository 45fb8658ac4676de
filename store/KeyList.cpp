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
    settings_ = ReadListSettings(path);
    state_.KeyColumn = settings_.KeyColumn;
    state_.DoubleClickAction = settings_.DoubleClickAction;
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

void KeyList::Load(int filter)
{
    filter_ = filter;
    LoadRows(state_, table_, filter);
}

void KeyList::Append(const KeyRecord& record)
{
    AppendRecord(state_, record, &lastChange_);
}

void KeyList::Replace(int32_t id, const KeyRecord& record)
{
    ReplaceRecord(state_, id, record, &lastChange_);
}

bool KeyList::Sort(const std::function<bool()>& confirm)
{
    return SortKeyFile(state_, confirm, &lastChange_);
}

void KeyList::Import(const ImportOptions& options)
{
    ImportKeys(state_, options, &lastChange_);
}

CsvOutcome KeyList::ImportCsv(const CsvImportOptions& options)
{
    const CsvOutcome outcome = ::ImportCsv(state_, options, &lastChange_);
    if (!outcome.NewGroups.empty())
        settings_ = ReadListSettings(state_.ListFileName);
    return outcome;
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

size_t KeyList::Delete(const std::vector<int32_t>& ids)
{
    return DeleteRecords(state_, ids, &lastChange_);
}

size_t KeyList::Move(const std::vector<int32_t>& ids, int32_t group)
{
    return MoveRecords(state_, ids, group, &lastChange_);
}

bool KeyList::CanUndo() const
{
    return CanTakeBack(state_.KeyFileName, lastChange_);
}

void KeyList::Undo()
{
    const bool groupsBack = !lastChange_.listFile.empty();
    TakeBack(state_, lastChange_);
    lastChange_ = KeyFileChange();
    if (groupsBack)
        settings_ = ReadListSettings(state_.ListFileName);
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
    // The key file is untouched, so its last change can still be taken back.
    const KeyFileChange kept = lastChange_;
    Open(state_.ListFileName);
    lastChange_ = kept;
}

void KeyList::SaveColumnWidths(const std::vector<int32_t>& widths)
{
    WriteColumnWidths(state_.ListFileName, widths);
}

bool KeyList::GroupHasRecords(int32_t group) const
{
    return ::GroupHasRecords(state_, group);
}
