#include "store/keyfile/KeyFile.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileStamp.h"
#include "store/keyfile/KeyIds.h"
#include "store/keyfile/KeyLine.h"
#include "store/files/ReadPieces.h"
#include "store/keyfile/RecordLines.h"
#include "store/base/Text.h"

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

namespace {

// ParseKeyLine's steps; `splitLine` tells that the line came from splitting
// the file into lines (see KeyTable::AssignLine).
bool ParseLine(ListState& state, KeyTable& table, std::string_view line, int filter, int row, bool splitLine)
{
    const char sep = state.Separator;
    std::string_view rest = line;
    size_t p = line.find(sep);
    if (p != std::string_view::npos) {
        rest = keyline::After(line, p);
        const int32_t id = IdValue(line.substr(0, p));
        if (id > state.HighestId)
            state.HighestId = id;
    }
    int32_t group = 0;
    bool counts = false;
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
        counts = true;
    }
    // The table splits the line into its cells (KeyLine.h) when they are asked
    // for; a load itself never looks at the fields.
    table.AssignLine(row, group, line, sep, splitLine);
    return counts;
}

} // namespace

void NoteLines(SeenLines& seen, std::string_view lines, char separator, bool& firstLine)
{
    khio::ForEachLine(lines, [&](std::string_view line) {
        if (std::exchange(firstLine, false))
            return;   // the header
        const size_t p = line.find(separator);
        if (p == std::string_view::npos)
            return;
        if (const auto id = TryStrToInt(line.substr(0, p)))
            seen.Add(*id, line);
    });
}

bool ParseKeyLine(ListState& state, KeyTable& table, std::string_view line, int filter, int row)
{
    return ParseLine(state, table, line, filter, row, false);
}

int LoadRows(ListState& state, KeyTable& table, int filter, SeenKeyFile* seen,
             const std::function<void(size_t bytesRead)>& onPiece)
{
    state.HighestId = 0;
    state.KeyFileStamp.reset();
    table.Clear();
    if (seen) {
        seen->Lines.Clear();
        seen->Known = false;
    }
    // A folder in the key file's place is an error the user must see, not an empty list.
    if (khio::FolderExists(state.KeyFileName)) {
        state.HighestIdComplete = false;
        throw FileError::FromErrno(EISDIR, state.KeyFileName);
    }
    if (!khio::FileExists(state.KeyFileName)) {
        state.HighestIdComplete = true;
        if (seen)
            seen->SetWhole(std::nullopt, {});
        return 0;
    }
    // HighestId counts for the file as it was read only if nothing changed it meanwhile.
    const auto stampBefore = StampOf(state.KeyFileName);
    // What was read counts as seen only if nothing changed the file meanwhile;
    // after a conversion error the rows stop early, so no tail can follow them.
    SeenKeyFile read;
    const auto keepStamp = [&](bool complete) {
        if (stampBefore && StampOf(state.KeyFileName) == stampBefore) {
            state.KeyFileStamp = stampBefore;
            if (seen) {
                seen->Stamp = stampBefore;
                seen->End = complete ? read.End : 0;
                seen->Last = complete ? std::move(read.Last) : std::string();
                seen->Known = true;
            }
        }
    };
    // Room for every line, which only a load of all groups fills; a record
    // line is rarely shorter than 32 bytes. Room not filled costs no memory,
    // and the slack lets lines that are appended later join without a copy.
    const size_t size = khio::RegularFileSize(state.KeyFileName);
    table.Reserve(static_cast<int>(std::min<size_t>(size / 32 + 2, 1u << 30)), size + size / 16 + (size_t(1) << 16));

    int row = 0;
    size_t bytesRead = 0;
    std::exception_ptr convertError;
    try {
        khio::ReadPieces(state.KeyFileName, table.ReadStorage(), [&](std::string_view lines) {
            if (seen)
                read.Extend(lines);
            bytesRead += lines.size();
            if (convertError) {
                // The rest of the file is still read for its ids, so that records
                // written before the next full load cannot reuse one of them.
                state.HighestId = HighestIdIn(lines, state.Separator, state.HighestId);
                return;
            }
            std::string_view current;
            try {
                khio::ForEachLine(lines, [&](std::string_view line) {
                    current = line;
                    if (ParseLine(state, table, line, filter, row, true))
                        ++row;
                });
            } catch (const ConvertError&) {
                convertError = std::current_exception();
                const size_t end = lines.find('\n', static_cast<size_t>(current.data() - lines.data()) + current.size());
                if (end != std::string_view::npos)
                    state.HighestId = HighestIdIn(lines.substr(end + 1), state.Separator, state.HighestId);
            }
            if (onPiece)
                onPiece(bytesRead);
        });
    } catch (...) {
        // The rows read up to here stay, without a fixed header row.
        table.ClearRow(row);
        table.SetRowCount(row);
        state.HighestIdComplete = false;
        throw;
    }
    if (convertError) {
        table.ClearRow(row);
        table.SetRowCount(row);
        state.HighestIdComplete = true;
        keepStamp(false);
        std::rethrow_exception(convertError);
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
    keepStamp(true);
    return row;
}

std::optional<KeyRecord> ReadRecord(const ListState& state, int32_t id, uint64_t* linesHash)
{
    const std::string data = khio::ReadFile(state.KeyFileName);
    std::optional<KeyRecord> found;
    uint64_t hash = 0;
    RecordLineReader(state.Separator).Feed(data, [&](const RecordLineParts& line) {
        // Every line of the id counts for the hash; for the record, the first.
        if ((found && !linesHash) || !line.HasId || TryStrToInt(line.IdText) != id)
            return;
        hash += LineHash(line.Line);
        if (!found)
            found = RecordAfterId(line.Rest, state.Separator);
    });
    if (linesHash)
        *linesHash = hash;
    return found;
}
