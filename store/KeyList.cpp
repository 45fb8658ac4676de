#include "store/KeyList.h"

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
    state_.Separator = ';';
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
    AppendRecord(state_, record);
}

void KeyList::Replace(int32_t id, const KeyRecord& record)
{
    ReplaceRecord(state_, IntToStr(id), record);
}

bool KeyList::Sort(const std::function<bool()>& confirm)
{
    return SortKeyFile(state_, confirm);
}

void KeyList::Import(const ImportOptions& options)
{
    ImportKeys(state_, options);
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
