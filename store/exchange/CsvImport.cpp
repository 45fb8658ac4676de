#include "store/exchange/CsvImport.h"

#include <optional>
#include <unordered_map>
#include <utility>

#include "store/exchange/CsvCells.h"
#include "store/exchange/CsvReader.h"
#include "store/keyfile/DuplicateKeys.h"
#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileLock.h"
#include "store/files/FileStamp.h"
#include "store/listfile/IniEdit.h"
#include "store/keyfile/KeyIds.h"
#include "store/keyfile/KeyRecord.h"
#include "store/listfile/ListSettings.h"
#include "store/base/Text.h"

namespace {

[[noreturn]] void Refuse(MessageCode why, const std::string& path)
{
    throw AppError(Message{MessageCode::FileNamed, {Inner(Say(why)), FileName(path)}});
}

// The file's bytes, or their decoding, and where the text the reader parses
// starts in them (after a UTF-8 byte order mark).
struct CsvText {
    std::string Bytes;
    size_t Start = 0;
    std::string_view Text() const { return std::string_view(Bytes).substr(Start); }
};

// The file's text, refused when it holds no rows, is not text, or no column
// is to give the keys. UTF-8 is read in place, without a copy of the file.
CsvText LoadCsvText(const CsvImportOptions& options)
{
    CsvText loaded;
    loaded.Bytes = khio::ReadFile(options.FileName);
    if (options.Format.Encoding != CsvEncoding::Utf8)
        loaded.Bytes = DecodeCsvBytes(std::move(loaded.Bytes), options.Format.Encoding);
    else if (loaded.Bytes.starts_with("\xEF\xBB\xBF"))
        loaded.Start = 3;
    const std::string_view text = loaded.Text();
    if (IsBlankText(text))
        Refuse(MessageCode::CsvEmpty, options.FileName);
    if (!LooksLikeText(text.substr(0, size_t(64) << 10)))
        Refuse(MessageCode::CsvNotText, options.FileName);
    if (options.Format.Columns.Key == kNoColumn)
        Refuse(MessageCode::CsvNoKeys, options.FileName);
    return loaded;
}

bool IsBlankCell(std::string_view cell)
{
    return cell.find_first_not_of(" \t") == std::string_view::npos;
}

// A group name as compared case-blind: a to z and the Latin-1 letters, as
// people retype group names.
void FoldGroupName(std::string_view name, std::string& out)
{
    out.assign(name);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = static_cast<char>(c + 32);
    }
}

std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

bool HasLowerAscii(std::string_view text)
{
    for (char c : text)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

// Reads the rows into records, deciding for each whether it comes in. The
// cells are taken as views of the text where they need no change, and the
// record's strings keep their storage from row to row.
class RowReader {
public:
    RowReader(const CsvImportOptions& options, const std::vector<std::string>& groupNames, const ListState& state)
        : o_(options), utf8_(ParsesAsUtf8(options.Format.Encoding)), keyColumn_(state.KeyColumn)
    {
        if (!o_.TakeSameKeys)
            keys_ = KeySet::OfKeyFile(state);
        for (const std::string& name : groupNames)
            AddGroup(name);
    }

    // Calls f(record) for each row that comes in, in the order of the file.
    template <class F>
    void Read(std::string_view text, F&& f)
    {
        CsvCursor cursor(text, o_.Format.Separator);
        bool captions = o_.Format.Captions;
        while (cursor.Next(fields_)) {
            // Blank lines are no rows, not even before the captions, as the preview shows it.
            if (fields_.size() == 1 && fields_[0].empty())
                continue;
            if (std::exchange(captions, false))
                continue;
            ++row_;
            if (ToRecord())
                f(record_);
        }
        outcome_.UnclosedQuotes = cursor.UnclosedQuotes();
        outcome_.UnclosedQuoteLines = cursor.UnclosedQuoteLines();
        if (outcome_.Records == 0 && outcome_.WithoutKey > 0 && outcome_.SameKeys == 0 && outcome_.Unstorable == 0)
            Refuse(MessageCode::CsvNoKeys, o_.FileName);
    }

    CsvOutcome& Outcome() { return outcome_; }

private:
    std::string_view Cell(int col) const
    {
        return col >= 0 && static_cast<size_t>(col) < fields_.size() ? fields_[col] : std::string_view();
    }

    // The cell as the key file can hold it (in `buffer` where it changed),
    // counted when it had to change.
    std::string_view Take(int col, std::string& buffer, bool keepSemicolon = false)
    {
        const KeyFileCell cell = KeyFileText(Cell(col), utf8_, buffer, keepSemicolon);
        if (cell.Replaced)
            ++changed_;
        return cell.Text;
    }

    bool ToRecord()
    {
        bool blank = true;
        for (std::string_view f : fields_)
            blank = blank && IsBlankCell(f);
        if (blank)
            return false;   // a blank line or a row of empty cells is no record
        const CsvColumns& c = o_.Format.Columns;
        changed_ = 0;
        const std::string_view key = Take(c.Key, scratch_);
        if (IsBlankCell(key)) {
            ++outcome_.WithoutKey;
            return LeaveOut(LeftOut::WithoutKey);
        }
        NormaliseKeyInto(key, o_.Rules, record_.Key);
        const bool upperCased = o_.Rules.UpperCase && HasLowerAscii(key);
        record_.Manufacturer.assign(Take(c.Manufacturer, scratch_));
        record_.Program.assign(Take(c.Program, scratch_));
        record_.Remark.clear();
        for (int col : c.Remarks) {
            const std::string_view remark = Take(col, scratch_);
            if (IsBlankCell(remark))
                continue;
            if (!record_.Remark.empty())
                record_.Remark += ", ";
            record_.Remark += remark;
        }
        const std::string_view group = Take(c.Group, groupScratch_, true);
        if (changed_ > 0 && !o_.ReplaceCells) {
            ++outcome_.Unstorable;
            return LeaveOut(LeftOut::Unstorable);
        }
        if (keys_ && !keys_->Insert(FieldInColumn(record_, keyColumn_))) {
            ++outcome_.SameKeys;
            return LeaveOut(LeftOut::SameKey);
        }
        record_.Group = GroupOf(TrimView(group));
        outcome_.ChangedCells += changed_;
        outcome_.UpperCasedKeys += upperCased ? 1 : 0;
        ++outcome_.Records;
        return true;
    }

    bool LeaveOut(LeftOut why)
    {
        if (outcome_.LeftOutRows.size() < kLeftOutRowsNamed)
            outcome_.LeftOutRows.push_back({row_, why});
        return false;
    }

    void AddGroup(const std::string& name)
    {
        const auto number = static_cast<int32_t>(++groupCount_);
        exact_.try_emplace(name, number);
        FoldGroupName(name, foldScratch_);
        foldedGroups_.try_emplace(foldScratch_, number);
    }

    // The group of the name: the first of that exact name, else the first of
    // that name case-blind, else a new one (or the chosen one).
    int32_t GroupOf(std::string_view name)
    {
        if (name.empty())
            return o_.Group;
        nameScratch_.assign(name);
        if (const auto it = exact_.find(nameScratch_); it != exact_.end())
            return it->second;
        FoldGroupName(name, foldScratch_);
        if (const auto it = foldedGroups_.find(foldScratch_); it != foldedGroups_.end())
            return it->second;
        if (!o_.NewGroups)
            return o_.Group;
        outcome_.NewGroups.push_back(nameScratch_);
        AddGroup(nameScratch_);
        return static_cast<int32_t>(groupCount_);
    }

    const CsvImportOptions& o_;
    bool utf8_;
    size_t groupCount_ = 0;
    std::unordered_map<std::string, int32_t> exact_;
    std::unordered_map<std::string, int32_t> foldedGroups_;
    RecordColumn keyColumn_;
    std::optional<KeySet> keys_;
    std::vector<std::string_view> fields_;
    KeyRecord record_;
    std::string scratch_;
    std::string groupScratch_;
    std::string nameScratch_;
    std::string foldScratch_;
    size_t changed_ = 0;
    size_t row_ = 0;   // the row being read, counted as the preview counts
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
    const CsvText text = LoadCsvText(options);
    RowReader reader(options, ReadGroupNames(state.ListFileName), state);
    reader.Read(text.Text(), [](const KeyRecord&) {});
    return reader.Outcome();
}

CsvOutcome ImportCsv(ListState& state, const CsvImportOptions& options, KeyFileChange* change)
{
    RequireKeyFile(state.KeyFileName);
    const CsvText text = LoadCsvText(options);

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
    reader.Read(text.Text(), [&](const KeyRecord& record) {
        id = NextId(id);
        AppendRecordLine(chunk, id, record, state.Separator);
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
