#include "store/keyfile/KeyFile.h"

#include <cerrno>
#include <limits>
#include <optional>
#include <unistd.h>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileLock.h"
#include "store/files/FileStamp.h"
#include "store/keyfile/KeyIds.h"
#include "store/files/RealPath.h"
#include "store/keyfile/SortOrder.h"
#include "store/base/Text.h"

int32_t NextId(int32_t id)
{
    if (id == std::numeric_limits<int32_t>::max())
        throw ConvertError::NotAnInteger(IntToStr(int64_t{id} + 1));
    return id + 1;
}

void EnsureHighestId(ListState& state)
{
    const auto stamp = StampOf(state.KeyFileName);
    if (state.HighestIdComplete && stamp && (stamp == state.KeyFileStamp || !stamp->regular))
        return;
    // Another window may have added records since this one last read or wrote
    // the file; under the lock the file as it is now decides.
    const std::string data = khio::ReadFile(state.KeyFileName);
    state.HighestId = HighestIdIn(data, state.Separator, state.HighestId);
    state.HighestIdComplete = true;
    state.KeyFileStamp = stamp;
}

namespace {

// The refusal for a key file that is gone while its backup survives; both
// names kept apart from the words, so they are shown as the file system names them.
std::optional<AppError> MissingKeyFileError(const std::string& keyFile)
{
    if (keyFile.empty())
        return std::nullopt;
    const std::string real = khio::RealPath(keyFile);
    const std::string backup = BackupName(real, ".tmp");
    if (backup == real || khio::FileExists(real) || khio::FolderExists(real) || !khio::FileExists(backup))
        return std::nullopt;
    return AppError(Message{MessageCode::KeyFileMissingBackupThere, {FileName(keyFile), FileName(backup)}});
}

} // namespace

std::string MissingKeyFileNotice(const std::string& keyFile)
{
    const std::optional<AppError> error = MissingKeyFileError(keyFile);
    return error ? error->text() : std::string();
}

void RequireKeyFile(const std::string& keyFile)
{
    if (khio::FileExists(keyFile))
        return;
    if (khio::FolderExists(keyFile))
        throw FileError::FromErrno(EISDIR, keyFile);
    if (std::optional<AppError> error = MissingKeyFileError(keyFile))
        throw *error;
    throw FileError::FromErrno(ENOENT, keyFile);
}

void RequireStorable(std::string_view text, char separator)
{
    for (char c : text)
        if (c == separator || c == '\r' || c == '\n')
            throw AppError(Say(MessageCode::FieldHoldsSeparator));
}

void TidyKeyFileFolder(const std::string& keyFile)
{
    if (!khio::FileExists(keyFile))
        return;
    try {
        FileLock lock(keyFile, std::chrono::milliseconds(0));
        khio::RemoveStaleTemps(lock.path());
        // Older versions named the temporary copies of a backup after the backup.
        khio::RemoveStaleTemps(BackupName(lock.path(), ".tmp"));
        khio::RemoveStaleTemps(BackupName(lock.path(), ".old"));
    } catch (const AppError&) {
        // Another window is at work; its own next change tidies up.
    }
}

void RemoveReplaceBackup(const std::string& keyFile)
{
    if (keyFile.empty())
        return;
    const std::string real = khio::RealPath(keyFile);
    const std::string backup = BackupName(real, ".tmp");
    // Without its key file the backup may be the only copy of the records.
    if (backup == real || !khio::FileExists(real))
        return;
    ::unlink(backup.c_str());
}

namespace {

void RequireStorableRecord(const KeyRecord& record, char separator)
{
    for (const std::string* field : {&record.Manufacturer, &record.Program, &record.Key, &record.Remark})
        RequireStorable(*field, separator);
}

// Notes an appended record line; the file counts as known afterwards only
// where it was known as it was before the append.
void NoteAppend(SeenKeyFile& seen, const std::optional<FileStamp>& before, const std::optional<FileStamp>& after,
                std::string_view line, int32_t id)
{
    seen.Lines.Add(id, line.substr(0, line.size() - 2));
    if (!seen.Known || !before || seen.Stamp != before || !after) {
        seen.Known = false;
        return;
    }
    // The appender ends an unended last line first.
    if (!seen.Last.empty() && seen.Last.back() != '\n')
        seen.Extend("\r\n");
    seen.Extend(line);
    seen.Stamp = after;
}

} // namespace

void AppendRecord(ListState& state, const KeyRecord& record, KeyFileChange* change, SeenKeyFile* seen)
{
    RequireStorableRecord(record, state.Separator);
    RequireKeyFile(state.KeyFileName);
    // An append makes no temporary file, so it leaves tidying to the rewrites.
    FileLock lock(state.KeyFileName);
    RequireKeyFile(state.KeyFileName);
    EnsureHighestId(state);
    const int32_t id = NextId(state.HighestId);
    const auto before = StampOf(lock.path());
    const std::string line = RecordLine(id, record, state.Separator);
    khio::AppendLines(lock.path(), line);
    state.HighestId = id;
    state.KeyFileStamp = StampOf(state.KeyFileName);
    if (change && before)
        *change = AppendedChange(lock.path(), before->size);
    if (seen)
        NoteAppend(*seen, before, state.KeyFileStamp, line, id);
}

void ReplaceRecord(const ListState& state, int32_t id, const KeyRecord& record, const RewriteBy& how)
{
    const char sep = state.Separator;
    RequireStorableRecord(record, sep);
    const std::string line = RecordLine(id, record, sep);
    const size_t hits = RewriteLines(
        state, {id}, [&](std::string_view, size_t, std::string& out) { out += line; }, how);
    // An edit of a record that is gone would be lost without a word.
    if (hits == 0)
        throw RecordChangedElsewhere({}, {id});
}

bool SortKeyFile(const ListState& state, const std::function<bool()>& confirm, KeyFileChange* change,
                 SeenKeyFile* seen)
{
    if (!confirm || !confirm())
        return false;
    RequireKeyFile(state.KeyFileName);
    FileLock lock(state.KeyFileName);
    khio::RemoveStaleTemps(lock.path());
    const auto before = StampOf(lock.path());
    const std::string data = khio::ReadFile(lock.path());
    std::vector<std::string_view> lines;
    khio::ForEachLine(data, [&](std::string_view line) { lines.push_back(line); });
    std::string out;
    out.reserve(data.size() + lines.size() + 2);
    if (!lines.empty()) {
        out.append(lines.front());
        out += "\r\n";
        std::vector<std::string_view> records(lines.begin() + 1, lines.end());
        for (size_t i : ExchangeSortOrder(records, state.Separator)) {
            out.append(records[i]);
            out += "\r\n";
        }
    }
    // The sort goes through even when the ".old" backup cannot be made.
    const std::string backup = BackupName(lock.path(), ".old");
    const bool backedUp = khio::ReplaceFileBackupIfPossible(lock.path(), out, backup);
    if (change)
        *change = backedUp ? RewrittenChange(lock.path(), backup) : KeyFileChange();
    // The lines are the same, only their order is new.
    if (seen && seen->Known && before && seen->Stamp == before)
        seen->SetWhole(StampOf(lock.path()), out);
    else if (seen)
        seen->Known = false;
    return true;
}

void CreateKeyFile(const std::string& path, const std::vector<std::string>& columns, KeyFileChange* change)
{
    std::string header = "id;Gruppe";
    for (size_t i = 0; i < columns.size() && i < 4; ++i)
        RequireStorable(columns[i], kKeyFileSeparator);
    for (size_t i = 0; i < columns.size() && i < 4; ++i) {
        header += kKeyFileSeparator;
        header += columns[i];
    }
    header += "\r\n";
    if (!khio::FileExists(path)) {
        // Nothing to lock yet; the new file appears whole under its name.
        khio::ReplaceFileNewPrivate(path, header);
        if (change)
            *change = KeyFileChange();
        return;
    }
    FileLock lock(path);
    khio::RemoveStaleTemps(lock.path());
    // The records it held are somebody's keys: they stay in the backup, and the
    // receipt lets the window put them back.
    const std::string backup = BackupName(lock.path(), ".old");
    khio::ReplaceFileNewPrivate(lock.path(), header, backup);
    if (change)
        *change = RewrittenChange(lock.path(), backup);
}

std::string BackupName(const std::string& path, std::string_view extension)
{
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot >= start)
        return path.substr(0, dot) + std::string(extension);
    return path + std::string(extension);
}
