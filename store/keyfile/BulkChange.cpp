#include "store/keyfile/BulkChange.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "store/files/FileIO.h"
#include "store/files/FileLock.h"
#include "store/files/FileStamp.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyIds.h"
#include "store/base/Text.h"

namespace {

// The ids whose lines on disk are not those `seen` notes: changed (or never
// read) and gone. `onDisk` holds the sum of the line hashes of each wanted id
// found, in the order of `wanted`; `found` whether any line carried it.
void RequireAsSeen(SeenLines& seen, const std::vector<int32_t>& wanted, const std::vector<uint64_t>& onDisk,
                   const std::vector<bool>& found)
{
    std::vector<int32_t> changed;
    std::vector<int32_t> gone;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!found[i])
            gone.push_back(wanted[i]);
        else if (seen.Of(wanted[i]) != onDisk[i])
            changed.push_back(wanted[i]);
    }
    if (!changed.empty() || !gone.empty())
        throw RecordChangedElsewhere(std::move(changed), std::move(gone));
}

} // namespace

size_t RewriteLines(const ListState& state, const std::vector<int32_t>& ids, const LineEdit& edit,
                    const RewriteBy& how)
{
    std::vector<int32_t> wanted(ids);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const char sep = state.Separator;
    RequireKeyFile(state.KeyFileName);
    FileLock lock(state.KeyFileName);
    khio::RemoveStaleTemps(lock.path());
    // Read under the lock, so that what another window wrote stays.
    const auto before = StampOf(lock.path());
    const std::string data = khio::ReadFile(lock.path());
    std::string out;
    out.reserve(data.size() + data.size() / 16 + 64);
    // Per wanted id: the hashes of its lines as they are and as they will be.
    std::vector<uint64_t> oldHashes(wanted.size(), 0);
    std::vector<uint64_t> newHashes(wanted.size(), 0);
    std::vector<bool> found(wanted.size(), false);
    size_t hits = 0;
    bool header = true;
    khio::ForEachLine(data, [&](std::string_view line) {
        if (!std::exchange(header, false)) {
            const size_t p = line.find(sep);
            if (p != std::string_view::npos) {
                const auto id = TryStrToInt(line.substr(0, p));
                const auto at = id ? std::lower_bound(wanted.begin(), wanted.end(), *id) : wanted.end();
                if (at != wanted.end() && *at == *id) {
                    const size_t i = static_cast<size_t>(at - wanted.begin());
                    ++hits;
                    found[i] = true;
                    oldHashes[i] += LineHash(line);
                    const size_t start = out.size();
                    edit(line, p, out);
                    khio::ForEachLine(std::string_view(out).substr(start),
                                      [&](std::string_view written) { newHashes[i] += LineHash(written); });
                    return;
                }
            }
        }
        out.append(line);
        out += "\r\n";
    });
    if (how.seen && how.over == WriteOver::IfUnchanged)
        RequireAsSeen(how.seen->Lines, wanted, oldHashes, found);
    if (hits == 0)
        return 0;
    const std::string backup = BackupName(lock.path(), ".tmp");
    khio::ReplaceFile(lock.path(), out, backup);
    if (how.change)
        *how.change = RewrittenChange(lock.path(), backup);
    if (how.seen) {
        SeenKeyFile& seen = *how.seen;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (found[i] && newHashes[i] != 0)
                seen.Lines.Set(wanted[i], newHashes[i]);
        }
        std::vector<int32_t> removed;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (found[i] && newHashes[i] == 0)
                removed.push_back(wanted[i]);
        }
        seen.Lines.Forget(removed);
        // Only where this window knew the file as it was is the new one all known.
        if (seen.Known && before && seen.Stamp == before)
            seen.SetWhole(StampOf(lock.path()), out);
        else
            seen.Known = false;
    }
    return hits;
}

size_t DeleteRecords(const ListState& state, const std::vector<int32_t>& ids, KeyFileChange* change,
                     SeenKeyFile* seen, WriteOver over)
{
    return RewriteLines(state, ids, [](std::string_view, size_t, std::string&) {}, RewriteBy{change, seen, over});
}

size_t MoveRecords(const ListState& state, const std::vector<int32_t>& ids, int32_t group, KeyFileChange* change,
                   SeenKeyFile* seen, WriteOver over)
{
    const std::string groupText = IntToStr(group);
    const char sep = state.Separator;
    return RewriteLines(
        state, ids,
        [&](std::string_view line, size_t idEnd, std::string& out) {
            out.append(line.substr(0, idEnd + 1));
            out += groupText;
            const size_t groupEnd = line.find(sep, idEnd + 1);
            if (groupEnd != std::string_view::npos)
                out.append(line.substr(groupEnd));
            out += "\r\n";
        },
        RewriteBy{change, seen, over});
}

std::optional<KeyRecord> ReadRecordAsSeen(const ListState& state, int32_t id, SeenLines& seen)
{
    // A rewrite renames a whole new file in, so a read without the lock sees one version.
    uint64_t hash = 0;
    const std::optional<KeyRecord> found = ReadRecord(state, id, &hash);
    if (found)
        seen.Set(id, hash);
    else
        seen.Forget({id});
    return found;
}
