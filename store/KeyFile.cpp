#include "store/KeyFile.h"

#include <limits>
#include <unistd.h>

#include "store/Errors.h"
#include "store/FileIO.h"
#include "store/KeyIds.h"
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
    if (state.HighestIdComplete)
        return;
    const std::string data = khio::ReadFile(state.KeyFileName);
    state.HighestId = HighestIdIn(data, state.Separator, state.HighestId);
    state.HighestIdComplete = true;
}

void AppendRecord(ListState& state, const KeyRecord& record)
{
    if (!khio::FileExists(state.KeyFileName))
        return;
    EnsureHighestId(state);
    const int32_t id = NextId(state.HighestId);
    bool written = false;
    try {
        khio::AppendLines(state.KeyFileName, RecordLine(id, record, state.Separator), &written);
    } catch (const FileError&) {
        if (written)
            state.HighestId = id; // part of the line may be in the file
        throw;
    }
    state.HighestId = id;
}

void ReplaceRecord(const ListState& state, std::string_view idText, const KeyRecord& record)
{
    const int32_t id = StrToInt(idText);
    const char sep = state.Separator;
    const std::string data = khio::ReadFile(state.KeyFileName);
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
    khio::ReplaceFile(state.KeyFileName, out, BackupName(state.KeyFileName, ".tmp"));
}

bool SortKeyFile(const ListState& state, const std::function<bool()>& confirm)
{
    if (!confirm || !confirm())
        return false;
    const std::string data = khio::ReadFile(state.KeyFileName);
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
    khio::ReplaceFileBackupIfPossible(state.KeyFileName, out, BackupName(state.KeyFileName, ".old"));
    return true;
}

void CreateKeyFile(const std::string& path, const std::vector<std::string>& columns)
{
    std::string header = "id;Gruppe";
    for (size_t i = 0; i < columns.size() && i < 4; ++i) {
        header += ';';
        header += columns[i];
    }
    header += "\r\n";
    if (khio::FileExists(path) && ::access(path.c_str(), W_OK) != 0)
        throw FileError::FromErrno(errno);
    khio::ReplaceFile(path, header);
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
