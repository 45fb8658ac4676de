/*
 * Turns the non-blank lines of an import file into record lines and appends them to the key file
 * in one go. Ids continue from the highest one known, and the lines are collected in memory first,
 * so a failure while converting leaves the key file as it was.
 */
#include "store/Import.h"

#include "store/Errors.h"
#include "store/FileIO.h"
#include "store/KeyIds.h"
#include "store/KeyRecord.h"
#include "store/Text.h"

namespace {

// Spaces and control characters count as blank. The cast keeps bytes above 127 from comparing as
// negative where char is signed.
bool IsBlankLine(std::string_view line)
{
    for (char c : line)
        if (static_cast<unsigned char>(c) > 32)
            return false;
    return true;
}

} // namespace

void ImportKeys(ListState& state, const ImportOptions& options)
{
    if (!khio::FileExists(state.KeyFileName) || !khio::FileExists(options.FileName))
        return;
    // Must precede the use of HighestId below, or new ids could repeat ones already in the file.
    EnsureHighestId(state);
    const std::string data = khio::ReadFile(options.FileName);

    const char importSep = options.ImportSeparator;
    KeyRecord record;
    record.Group = options.Group;
    record.Manufacturer = options.Manufacturer;
    record.Program = options.Program;
    int32_t id = state.HighestId;
    std::string out;
    out.reserve(data.size() * 2);
    std::string upper;
    khio::ForEachLine(data, [&](std::string_view line) {
        id = NextId(id); // a blank line uses up its id as well
        if (IsBlankLine(line))
            return;
        if (options.UpperCase) {
            upper = UpperAZ(line);
            line = upper;
        }
        // With ';' as separator, "K1;note;x" gives key "K1" and remark "note"; without a separator
        // the whole line is the key.
        const size_t first = line.find(importSep);
        std::string_view key = line.substr(0, first);
        std::string_view remark;
        if (first != std::string_view::npos) {
            std::string_view rest = line.substr(first + 1);
            remark = rest.substr(0, rest.find(importSep)); // beyond a second separator: ignored
        }
        record.Key.assign(key);
        if (remark.empty())
            record.Remark = options.DefaultRemark;
        else
            record.Remark.assign(remark);
        out += RecordLine(id, record, state.Separator);
    });
    if (out.empty()) {
        state.HighestId = id;
        return;
    }
    bool written = false;
    try {
        khio::AppendLines(state.KeyFileName, out, &written);
    } catch (const FileError&) {
        if (written)
            state.HighestId = id; // some records may be in the file
        throw;
    }
    state.HighestId = id;
}
