#include "store/exchange/Import.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "store/keyfile/DuplicateKeys.h"
#include "store/base/Errors.h"
#include "store/files/FileLock.h"
#include "store/files/FileStamp.h"
#include "store/files/FileIO.h"
#include "store/keyfile/KeyIds.h"
#include "store/keyfile/KeyNormalise.h"
#include "store/keyfile/KeyRecord.h"
#include "store/base/Text.h"

namespace {

bool IsBlankLine(std::string_view line)
{
    for (char c : line)
        if (static_cast<unsigned char>(c) > 32)
            return false;
    return true;
}

// The key and remark of one import line, after upper-casing.
struct ImportFields {
    std::string_view key;
    std::string_view remark; // empty when the line has none
};

ImportFields SplitImportLine(std::string_view line, char importSep)
{
    const size_t first = line.find(importSep);
    ImportFields fields{line.substr(0, first), {}};
    if (first != std::string_view::npos) {
        std::string_view rest = line.substr(first + 1);
        fields.remark = rest.substr(0, rest.find(importSep)); // beyond a second separator: ignored
    }
    return fields;
}

// Calls f(id, line) for each line that yields a record, with its key
// upper-cased when asked; every line, blank or not, uses up one id after `id`.
template <class F>
int64_t ForEachImportLine(std::string_view data, const ImportOptions& options, int64_t id, F&& f)
{
    std::string upper;
    khio::ForEachLine(data, [&](std::string_view line) {
        ++id; // a blank line uses up its id as well
        if (IsBlankLine(line))
            return;
        if (options.UpperCase) {
            // The remark is the user's own wording; only the key is a code.
            const size_t keyEnd = std::min(line.find(options.ImportSeparator), line.size());
            upper = NormaliseKey(line.substr(0, keyEnd), KeyRules{.UpperCase = true});
            upper.append(line.substr(keyEnd));
            line = upper;
        }
        f(id, line);
    });
    return id;
}

// Refuses, before anything is written, an import whose records could not be
// stored: a ";" in a key or remark would read back as another field. Returns
// the number of lines, each of which uses up an id.
int64_t CheckImport(std::string_view data, const ImportOptions& options, char separator)
{
    for (const std::string* text : {&options.Manufacturer, &options.Program, &options.DefaultRemark})
        RequireStorable(*text, separator);
    // Upper-casing changes no separator, so the check reads the lines as they are.
    ImportOptions asRead = options;
    asRead.UpperCase = false;
    return ForEachImportLine(data, asRead, 0, [&](int64_t lineNo, std::string_view line) {
        const ImportFields fields = SplitImportLine(line, options.ImportSeparator);
        if (fields.key.find(separator) != std::string_view::npos
            || fields.remark.find(separator) != std::string_view::npos)
            throw AppError(Say(MessageCode::SeparatorInImportLine, {std::to_string(lineNo), std::string(1, separator)}));
    });
}

} // namespace

size_t CountSameKeys(const ListState& state, const ImportOptions& options)
{
    if (!khio::FileExists(options.FileName))
        return 0;
    const std::string data = khio::ReadFile(options.FileName);
    KeySet keys = KeySet::OfKeyFile(state);
    size_t same = 0;
    ForEachImportLine(data, options, 0, [&](int64_t, std::string_view line) {
        if (!keys.Insert(SplitImportLine(line, options.ImportSeparator).key))
            ++same;
    });
    return same;
}

void ImportKeys(ListState& state, const ImportOptions& options, KeyFileChange* change)
{
    if (!khio::FileExists(options.FileName))
        return;
    RequireKeyFile(state.KeyFileName);
    const std::string data = khio::ReadFile(options.FileName);
    const int64_t lines = CheckImport(data, options, state.Separator);

    FileLock lock(state.KeyFileName);
    RequireKeyFile(state.KeyFileName);
    khio::RemoveStaleTemps(lock.path());
    EnsureHighestId(state);
    // Every id must fit before the first record is written.
    if (int64_t{state.HighestId} + lines > std::numeric_limits<int32_t>::max())
        throw ConvertError::NotAnInteger(IntToStr(int64_t{std::numeric_limits<int32_t>::max()} + 1));

    KeyRecord record;
    record.Group = options.Group;
    record.Manufacturer = options.Manufacturer;
    record.Program = options.Program;
    // Built in pieces, so memory stays near the import file's size; written to
    // a copy of the key file that takes its place at the end, so a kill or a
    // failure leaves the key file with all of the records or none.
    constexpr size_t kChunk = size_t(1) << 20;
    std::string chunk;
    chunk.reserve(kChunk + 4096);
    std::optional<KeySet> keys;
    if (options.SkipSameKeys)
        keys = KeySet::OfKeyFile(state);
    const auto before = StampOf(lock.path());
    khio::CopyAppender out(lock.path());
    const int64_t last = ForEachImportLine(data, options, state.HighestId, [&](int64_t id, std::string_view line) {
        const ImportFields fields = SplitImportLine(line, options.ImportSeparator);
        if (keys && !keys->Insert(fields.key))
            return;
        record.Key.assign(fields.key);
        if (fields.remark.empty())
            record.Remark = options.DefaultRemark;
        else
            record.Remark.assign(fields.remark);
        chunk += RecordLine(static_cast<int32_t>(id), record, state.Separator);
        if (chunk.size() >= kChunk) {
            out.Write(chunk);
            chunk.clear();
        }
    });
    if (!chunk.empty())
        out.Write(chunk);
    out.Commit();
    state.HighestId = static_cast<int32_t>(last);
    state.KeyFileStamp = StampOf(state.KeyFileName);
    if (change && before)
        *change = AppendedChange(lock.path(), before->size);
}
