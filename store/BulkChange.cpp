/*
 * Rewrites the key file in one pass, dropping the records with given ids or giving them another
 * group number. DeleteRecords and MoveRecords differ just in the edit they hand to RewriteLines,
 * which holds the lock from the read to the replacement, so that nothing another lock holder wrote
 * is lost. The new text is built whole in memory before the file is replaced.
 */
#include "store/BulkChange.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "store/FileIO.h"
#include "store/FileLock.h"
#include "store/KeyFile.h"
#include "store/KeyIds.h"
#include "store/Text.h"

namespace {

// Calls edit(line, out) for each record line whose id is among ids and copies
// every other line as it stands; rewrites the key file when edit was called.
template <class Edit>
size_t RewriteLines(const ListState& state, const std::vector<int32_t>& ids, KeyFileChange* change, Edit&& edit)
{
    // binary_search below needs the ids sorted; an id given twice does no harm.
    std::vector<int32_t> wanted(ids);
    std::sort(wanted.begin(), wanted.end());
    const char sep = state.Separator;
    RequireKeyFile(state.KeyFileName);
    FileLock lock(state.KeyFileName);
    khio::RemoveStaleTemps(lock.path());
    // Read under the lock, so that what another window wrote stays.
    const std::string data = khio::ReadFile(lock.path());
    std::string out;
    out.reserve(data.size() + data.size() / 16 + 64);
    size_t hits = 0;
    bool header = true;
    khio::ForEachLine(data, [&](std::string_view line) {
        // The first line is the header and is copied even if it starts with a wanted number.
        if (!std::exchange(header, false)) {
            const size_t p = line.find(sep);
            if (p != std::string_view::npos) {
                const auto id = TryStrToInt(line.substr(0, p));
                if (id && std::binary_search(wanted.begin(), wanted.end(), *id)) {
                    ++hits;
                    edit(line, p, out);
                    return;
                }
            }
        }
        out.append(line);
        out += "\r\n";
    });
    // Without a hit the key file and *change stay as they were.
    if (hits == 0)
        return 0;
    const std::string backup = BackupName(lock.path(), ".tmp");
    khio::ReplaceFile(lock.path(), out, backup);
    if (change)
        *change = RewrittenChange(lock.path(), backup);
    return hits;
}

} // namespace

size_t DeleteRecords(const ListState& state, const std::vector<int32_t>& ids, KeyFileChange* change)
{
    // An edit that appends nothing makes its line vanish from the new text.
    return RewriteLines(state, ids, change, [](std::string_view, size_t, std::string&) {});
}

size_t MoveRecords(const ListState& state, const std::vector<int32_t>& ids, int32_t group, KeyFileChange* change)
{
    const std::string groupText = IntToStr(group);
    const char sep = state.Separator;
    return RewriteLines(state, ids, change, [&](std::string_view line, size_t idEnd, std::string& out) {
        // With group 5, "12;3;Acme" becomes "12;5;Acme"; a line that ends after its group, "12;3",
        // becomes "12;5".
        out.append(line.substr(0, idEnd + 1));
        out += groupText;
        const size_t groupEnd = line.find(sep, idEnd + 1);
        if (groupEnd != std::string_view::npos)
            out.append(line.substr(groupEnd));
        out += "\r\n";
    });
}
