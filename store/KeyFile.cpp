#include "store/KeyFile.h"

#include <cerrno>
#include <limits>
#include <optional>
#include <unistd.h>

#include "store/Errors.h"
#include "store/FileIO.h"
#include "store/FileLock.h"
#include "store/FileStamp.h"
#include "store/KeyIds.h"
#include "store/RealPath.h"
#include "store/SortOrder.h"
#include "store/Text.h"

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
    return AppError::Naming({"Die Schl\xFCsseldatei ", keyFile, " fehlt, ihre Sicherung ", backup,
                             " ist aber vorhanden. Benennen Sie die Sicherung in den Namen der Schl\xFCsseldatei um."});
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
            throw AppError(kFieldHoldsSeparator);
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

} // namespace

void AppendRecord(ListState& state, const KeyRecord& record, KeyFileChange* change)
{
    RequireStorableRecord(record, state.Separator);
    RequireKeyFile(state.KeyFileName);
    // An append makes no temporary file, so it leaves tidying to the rewrites.
    FileLock lock(state.KeyFileName);
    RequireKeyFile(state.KeyFileName);
    EnsureHighestId(state);
    const int32_t id = NextId(state.HighestId);
    const auto before = StampOf(lock.path());
    khio::AppendLines(lock.path(), RecordLine(id, record, state.Separator));
    state.HighestId = id;
    state.KeyFileStamp = StampOf(state.KeyFileName);
    if (change && before)
        *change = AppendedChange(lock.path(), before->size);
}

void ReplaceRecord(const ListState& state, std::string_view idText, const KeyRecord& record)
{
    ReplaceRecord(state, StrToInt(idText), record);
}

void ReplaceRecord(const ListState& state, int32_t id, const KeyRecord& record, KeyFileChange* change)
{
    const char sep = state.Separator;
    RequireStorableRecord(record, sep);
    RequireKeyFile(state.KeyFileName);
    FileLock lock(state.KeyFileName);
    khio::RemoveStaleTemps(lock.path());
    // Read under the lock, so that what another window wrote stays.
    const std::string data = khio::ReadFile(lock.path());
    std::string out;
    out.reserve(data.size() + data.size() / 16 + 64);
    bool header = true;
    khio::ForEachLine(data, [&](std::string_view line) {
        if (!header) {
            size_t p = line.find(sep);
            if (p != std::string_view::npos) {
                const auto lineId = TryStrToInt(line.substr(0, p));
                if (lineId && *lineId == id) {
                    out += RecordLine(id, record, sep);
                    return;
                }
            }
        }
        header = false;
        out.append(line);
        out += "\r\n";
    });
    const std::string backup = BackupName(lock.path(), ".tmp");
    khio::ReplaceFile(lock.path(), out, backup);
    if (change)
        *change = RewrittenChange(lock.path(), backup);
}

bool SortKeyFile(const ListState& state, const std::function<bool()>& confirm, KeyFileChange* change)
{
    if (!confirm || !confirm())
        return false;
    RequireKeyFile(state.KeyFileName);
    FileLock lock(state.KeyFileName);
    khio::RemoveStaleTemps(lock.path());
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
    return true;
}

void CreateKeyFile(const std::string& path, const std::vector<std::string>& columns)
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
        khio::ReplaceFile(path, header);
        return;
    }
    FileLock lock(path);
    khio::RemoveStaleTemps(lock.path());
    khio::ReplaceFile(lock.path(), header);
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
