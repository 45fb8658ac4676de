#include "store/KeyFile.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unistd.h>

#include "store/Errors.h"
#include "store/FileIO.h"
#include "store/KeyIds.h"
#include "store/Text.h"

namespace {

constexpr size_t kMaxRest = 255;

std::string_view AfterSeparator(std::string_view text, size_t sep)
{
    return text.substr(sep + 1, kMaxRest);
}

} // namespace

int32_t HighestIdIn(std::string_view text, char separator, int32_t floor)
{
    int32_t highest = floor;
    khio::ForEachLine(text, [&](std::string_view line) {
        size_t p = line.find(separator);
        if (p != std::string_view::npos)
            highest = std::max(highest, IdValue(line.substr(0, p)));
    });
    return highest;
}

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

bool ParseKeyLine(ListState& state, KeyTable& table, std::string_view line, int filter, int row)
{
    const char sep = state.Separator;
    bool counts = false;
    std::string_view idText;
    std::string_view rest = line;
    size_t p = line.find(sep);
    if (p != std::string_view::npos) {
        idText = line.substr(0, p);
        rest = AfterSeparator(line, p);
        const int32_t id = IdValue(idText);
        if (id > state.HighestId)
            state.HighestId = id;
    }
    int32_t group = 0;
    p = rest.find(sep);
    if (p != std::string_view::npos) {
        const std::string_view groupText = rest.substr(0, p);
        if (row != 0 && filter != 0) {
            const auto g = TryStrToInt(groupText);
            if (!g)
                throw ConvertError::NotAnInteger(std::string(groupText));
            if (*g != filter)
                return false;
            group = *g;
        } else {
            group = IdValue(groupText);
        }
        rest = AfterSeparator(rest, p);
        counts = true;
    }
    // Kept between calls so that splitting a line allocates nothing.
    thread_local std::vector<std::string_view> cells;
    cells.clear();
    cells.push_back(idText);
    for (;;) {
        p = rest.find(sep);
        if (p == std::string_view::npos) {
            cells.push_back(rest);
            break;
        }
        cells.push_back(rest.substr(0, p));
        rest = AfterSeparator(rest, p);
    }
    table.AssignRow(row, group, cells.data(), cells.size());
    return counts;
}

void LoadRows(ListState& state, KeyTable& table, int filter)
{
    state.HighestId = 0;
    table.Clear();
    if (!khio::FileExists(state.KeyFileName)) {
        state.HighestIdComplete = true;
        return;
    }
    std::string data;
    try {
        data = khio::ReadFile(state.KeyFileName);
    } catch (const FileError&) {
        state.HighestIdComplete = false;
        throw;
    }
    // The cells point into the file's bytes, which the table keeps.
    const std::string_view text = table.AdoptText(std::move(data));
    // A record line is rarely shorter than 32 bytes; the guess only saves regrowth.
    table.Reserve(static_cast<int>(text.size() / 32) + 2);

    int row = 0;
    std::string_view current;
    try {
        khio::ForEachLine(text, [&](std::string_view line) {
            current = line;
            if (ParseKeyLine(state, table, line, filter, row))
                ++row;
        });
    } catch (const ConvertError&) {
        // The rest of the file is still read for its ids, so that records
        // written before the next full load cannot reuse one of them.
        table.ClearRow(row);
        table.SetRowCount(row);
        const size_t lineEnd = text.find('\n', static_cast<size_t>(current.data() - text.data()) + current.size());
        const std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
        state.HighestId = HighestIdIn(rest, state.Separator, state.HighestId);
        state.HighestIdComplete = true;
        throw;
    }
    if (row < 2) {
        table.ClearRow(1);
        table.SetRowCount(2);
    } else {
        table.ClearRow(row); // what a trailing line that did not count left there
        table.SetRowCount(row);
    }
    table.SetFixedRows(1);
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

namespace {

// Field k of a record line (0 the id, 1 the group, ...): up to the next
// separator or the end of the line; empty when the line has fewer fields.
std::string_view FieldOf(std::string_view line, char sep, int k)
{
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        size_t p = line.find(sep, start);
        if (p == std::string_view::npos)
            return {};
        start = p + 1;
    }
    size_t end = line.find(sep, start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace

std::vector<size_t> ExchangeSortOrder(const std::vector<std::string_view>& lines, char sep)
{
    const size_t n = lines.size();
    struct Key {
        std::string_view manufacturer, program;
    };
    std::vector<Key> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = Key{FieldOf(lines[i], sep, 2), FieldOf(lines[i], sep, 3)};
    auto less = [&](size_t a, size_t b) {
        int c = keys[a].manufacturer.compare(keys[b].manufacturer);
        return c < 0 || (c == 0 && keys[a].program.compare(keys[b].program) < 0);
    };
    // One comparison sort gives every line a rank (equal keys share one), so
    // the exchange sort below only compares integers.
    std::vector<size_t> byKey(n);
    std::iota(byKey.begin(), byKey.end(), size_t{0});
    std::sort(byKey.begin(), byKey.end(), less);
    std::vector<uint32_t> rank(n);
    uint32_t r = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && less(byKey[i - 1], byKey[i]))
            ++r;
        rank[byKey[i]] = r;
    }
    // The exchange sort decides where equal keys end up, so it is kept as it is.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<uint32_t> at(rank);
    for (size_t p = n; p-- > 1;) {
        for (size_t i = 0; i < p; ++i) {
            if (at[p] < at[i]) {
                std::swap(at[p], at[i]);
                std::swap(order[p], order[i]);
            }
        }
    }
    return order;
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
