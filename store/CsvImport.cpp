#include "store/CsvImport.h"

#include <optional>
#include <utility>

#include "store/CsvCells.h"
#include "store/CsvReader.h"
#include "store/DuplicateKeys.h"
#include "store/Errors.h"
#include "store/FileIO.h"
#include "store/FileLock.h"
#include "store/FileStamp.h"
#include "store/IniEdit.h"
#include "store/KeyIds.h"
#include "store/KeyRecord.h"
#include "store/ListSettings.h"
#include "store/Text.h"

namespace {

[[noreturn]] void Refuse(const char* why, const std::string& path)
{
    throw AppError(std::string(why) + " (" + path + ")");
}

// The file's text as the reader parses it, refused when it holds no rows,
// is not text, or no column is to give the keys.
std::string LoadCsvText(const CsvImportOptions& options)
{
    std::string text = DecodeCsvBytes(khio::ReadFile(options.FileName), options.Format.Encoding);
    if (IsBlankText(text))
        Refuse(kCsvEmpty, options.FileName);
    if (!LooksLikeText(std::string_view(text).substr(0, size_t(64) << 10)))
        Refuse(kCsvNotText, options.FileName);
    if (options.Format.Columns.Key == kNoColumn)
        Refuse(kCsvNoKeys, options.FileName);
    return text;
}

bool IsBlankCell(std::string_view cell)
{
    return cell.find_first_not_of(" \t") == std::string_view::npos;
}

// Case-blind for a to z and the Latin-1 letters, as people retype group names.
bool SameGroupName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    auto lower = [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 32 : c;
    };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Reads the rows into records, deciding for each whether it comes in.
class RowReader {
public:
    RowReader(const CsvImportOptions& options, std::vector<std::string> groupNames, const ListState& state)
        : o_(options), utf8_(ParsesAsUtf8(options.Format.Encoding)), groups_(std::move(groupNames)),
          keyColumn_(state.KeyColumn)
    {
        if (!o_.TakeSameKeys)
            keys_ = KeySet::OfKeyFile(state);
    }

    // Calls f(record) for each row that comes in, in the order of the file.
    template <class F>
    void Read(std::string_view text, F&& f)
    {
        CsvCursor cursor(text, o_.Format.Separator);
        bool captions = o_.Format.Captions;
        while (cursor.Next(fields_)) {
            if (std::exchange(captions, false))
                continue;
            if (ToRecord())
                f(record_);
        }
        if (outcome_.Records == 0 && outcome_.WithoutKey > 0 && outcome_.SameKeys == 0 && outcome_.Unstorable == 0)
            Refuse(kCsvNoKeys, o_.FileName);
    }

    CsvOutcome& Outcome() { return outcome_; }

private:
    std::string_view Cell(int col) const
    {
        return col >= 0 && static_cast<size_t>(col) < fields_.size() ? std::string_view(fields_[col]) : "";
    }

    // Converts the cell into `out`, counting it when it had to change.
    void Take(int col, std::string& out, bool keepSemicolon = false)
    {
        if (ToKeyFileText(Cell(col), utf8_, out, keepSemicolon))
            ++changed_;
    }

    bool ToRecord()
    {
        bool blank = true;
        for (const std::string& f : fields_)
            blank = blank && IsBlankCell(f);
        if (blank)
            return false;   // a blank line or a row of empty cells is no record
        const CsvColumns& c = o_.Format.Columns;
        changed_ = 0;
        Take(c.Key, scratch_);
        if (IsBlankCell(scratch_)) {
            ++outcome_.WithoutKey;
            return false;
        }
        record_.Key = NormaliseKey(scratch_, o_.Rules);
        Take(c.Manufacturer, record_.Manufacturer);
        Take(c.Program, record_.Program);
        record_.Remark.clear();
        for (int col : c.Remarks) {
            Take(col, scratch_);
            if (IsBlankCell(scratch_))
                continue;
            if (!record_.Remark.empty())
                record_.Remark += ", ";
            record_.Remark += scratch_;
        }
        Take(c.Group, group_, true);
        if (changed_ > 0 && !o_.ReplaceCells) {
            ++outcome_.Unstorable;
            return false;
        }
        if (keys_ && !keys_->Insert(FieldInColumn(record_, keyColumn_))) {
            ++outcome_.SameKeys;
            return false;
        }
        record_.Group = GroupOf(Trim(group_));
        outcome_.ChangedCells += changed_;
        ++outcome_.Records;
        return true;
    }

    int32_t GroupOf(const std::string& name)
    {
        if (name.empty())
            return o_.Group;
        for (size_t i = 0; i < groups_.size(); ++i)
            if (groups_[i] == name)
                return static_cast<int32_t>(i + 1);
        for (size_t i = 0; i < groups_.size(); ++i)
            if (SameGroupName(groups_[i], name))
                return static_cast<int32_t>(i + 1);
        if (!o_.NewGroups)
            return o_.Group;
        groups_.push_back(name);
        outcome_.NewGroups.push_back(name);
        return static_cast<int32_t>(groups_.size());
    }

    const CsvImportOptions& o_;
    bool utf8_;
    std::vector<std::string> groups_;
    RecordColumn keyColumn_;
    std::optional<KeySet> keys_;
    std::vector<std::string> fields_;
    KeyRecord record_;
    std::string group_;
    std::string scratch_;
    size_t changed_ = 0;
    CsvOutcome outcome_;
};

// The list file's text with the new groups added to [Gruppen] after the known ones.
std::string WithNewGroups(const std::string& listText, size_t known, const std::vector<std::string>& names)
{
    IniEdit edit(listText);
    for (size_t i = 0; i < names.size(); ++i)
        edit.Set("Gruppen", IntToStr(static_cast<int64_t>(known + i + 1)), names[i]);
    return edit.Text();
}

} // namespace

CsvOutcome PlanCsvImport(const ListState& state, const CsvImportOptions& options)
{
    const std::string text = LoadCsvText(options);
    RowReader reader(options, ReadGroupNames(state.ListFileName), state);
    reader.Read(text, [](const KeyRecord&) {});
    return reader.Outcome();
}

CsvOutcome ImportCsv(ListState& state, const CsvImportOptions& options, KeyFileChange* change)
{
    RequireKeyFile(state.KeyFileName);
    const std::string text = LoadCsvText(options);

    FileLock lock(state.KeyFileName);
    RequireKeyFile(state.KeyFileName);
    khio::RemoveStaleTemps(lock.path());
    EnsureHighestId(state);
    const std::vector<std::string> groups = ReadGroupNames(state.ListFileName);
    RowReader reader(options, groups, state);

    // Built in pieces, so memory stays near the file's size; written to a
    // copy of the key file that takes its place at the end.
    constexpr size_t kChunk = size_t(1) << 20;
    std::string chunk;
    chunk.reserve(kChunk + 4096);
    const auto before = StampOf(lock.path());
    khio::CopyAppender out(lock.path());
    int32_t id = state.HighestId;
    reader.Read(text, [&](const KeyRecord& record) {
        id = NextId(id);
        chunk += RecordLine(id, record, state.Separator);
        if (chunk.size() >= kChunk) {
            out.Write(chunk);
            chunk.clear();
        }
    });
    CsvOutcome outcome = std::move(reader.Outcome());
    if (outcome.Records == 0)
        return outcome;   // the copy goes unused: the key file stays as it was
    if (!chunk.empty())
        out.Write(chunk);

    // The list file changes first and is put back if the key file cannot
    // follow, so both change together or neither does.
    std::string listBefore;
    const bool addsGroups = !outcome.NewGroups.empty();
    if (addsGroups) {
        listBefore = khio::ReadFile(state.ListFileName);
        khio::RequireWritable(state.ListFileName);
        khio::ReplaceFile(state.ListFileName, WithNewGroups(listBefore, groups.size(), outcome.NewGroups));
    }
    try {
        out.Commit();
    } catch (...) {
        if (addsGroups) {
            try {
                khio::ReplaceFile(state.ListFileName, listBefore);
            } catch (const AppError&) {
                // The key file's error is the one to show; empty groups lose nothing.
            }
        }
        throw;
    }
    outcome.FirstId = state.HighestId + 1;
    outcome.LastId = id;
    state.HighestId = id;
    state.KeyFileStamp = StampOf(state.KeyFileName);
    if (change && before) {
        *change = AppendedChange(lock.path(), before->size);
        if (addsGroups)
            AlsoWroteListFile(*change, state.ListFileName, std::move(listBefore));
    }
    return outcome;
}
