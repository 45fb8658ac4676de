#include "store/sync/ConflictMerge.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cerrno>
#include <functional>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileLock.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyIds.h"
#include "store/listfile/ListFileCheck.h"
#include "store/sync/ListFileMerge.h"
#include "store/listfile/ListSettings.h"
#include "store/files/TempFiles.h"
#include "store/base/Text.h"

namespace {

// One line of a key file after its header.
struct Line {
    std::string_view text;
    uint32_t idEnd = kNoId;   // the separator after the id; kNoId: no record line
    int32_t id = 0;
    static constexpr uint32_t kNoId = UINT32_MAX;
    bool IsRecord() const { return idEnd != kNoId; }
    std::string_view Rest() const { return text.substr(idEnd + 1); }
};

Line LineOf(std::string_view text, char sep)
{
    Line l{text};
    const size_t p = text.find(sep);
    if (p != std::string_view::npos && p < Line::kNoId) {
        if (const auto id = TryStrToInt(text.substr(0, p))) {
            l.idEnd = static_cast<uint32_t>(p);
            l.id = *id;
        }
    }
    return l;
}

// The fields of a record: id, group, manufacturer, program, key, remark.
constexpr size_t kRecordFields = 6;

// A line of a copy as a merge takes it: a record only with a whole-number id
// and group and the key file's fields (the last one may end in a separator,
// as every writer leaves it). Any other line is never merged: its fields
// would turn into a record nobody wrote, or stop the table at a group that is
// no number.
Line CopyLineOf(std::string_view text, char sep)
{
    Line l = LineOf(text, sep);
    if (!l.IsRecord())
        return l;
    const size_t seps = static_cast<size_t>(std::count(text.begin(), text.end(), sep));
    const bool fields = seps == kRecordFields - 1 || (seps == kRecordFields && text.back() == sep);
    const std::string_view rest = l.Rest();
    if (!fields || !TryStrToInt(rest.substr(0, rest.find(sep))))
        l.idEnd = Line::kNoId;
    return l;
}

// Whether the copy's first line is the key file's caption line ("id;Gruppe;...")
// rather than a line of its own.
bool IsCaption(std::string_view first, std::string_view listHeader, char sep)
{
    return first == listHeader
           || (first.size() > 2 && (first[0] == 'i' || first[0] == 'I') && (first[1] == 'd' || first[1] == 'D')
               && first[2] == sep);
}

// Calls f(line) for each line of the copy but its caption, without keeping
// them: the copy is as large as the list. True when the copy had a caption.
template <class F>
bool ForEachCopyLine(std::string_view text, char sep, std::string_view listHeader, F&& f)
{
    bool first = true;
    bool caption = false;
    khio::ForEachLine(text, [&](std::string_view text) {
        const Line line = CopyLineOf(text, sep);
        if (std::exchange(first, false) && !line.IsRecord() && IsCaption(text, listHeader, sep)) {
            caption = true;
            return;
        }
        f(line);
    });
    return caption;
}

// A copy without any record is no key file copy (binary bytes, another file
// under that name), unless it is a key file whose records were all deleted.
bool Refused(size_t records, bool caption, size_t notRecords)
{
    return records == 0 && (!caption || notRecords > 0);
}

RefusedCopyError RefusalOf(const ConflictCopy& copy)
{
    return RefusedCopyError(
        copy.OfListFile
            ? AppError(Message{MessageCode::CopyNotListFile, {FileName(copy.Path)}})
            : AppError(Message{MessageCode::CopyWithoutRecord, {FileName(copy.Path)}}));
}

// The list's key file read for merging: lines in order, looked up by id and by content.
struct KeyText {
    std::string_view header;
    bool hasHeader = false;
    std::vector<Line> lines;
    std::vector<std::pair<int32_t, uint32_t>> byId;      // sorted; the first line of an id first
    std::vector<std::pair<size_t, uint32_t>> byContent;  // hash of what follows the id, sorted
    int32_t highest = 0;

    KeyText(std::string_view text, char sep)
    {
        khio::ForEachLine(text, [&](std::string_view line) {
            if (!hasHeader) {
                hasHeader = true;
                header = line;
                return;
            }
            lines.push_back(LineOf(line, sep));
            if (lines.back().IsRecord())
                highest = std::max(highest, lines.back().id);
        });
        std::hash<std::string_view> hash;
        for (uint32_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].IsRecord())
                continue;
            byId.emplace_back(lines[i].id, i);
            byContent.emplace_back(hash(lines[i].Rest()), i);
        }
        std::sort(byId.begin(), byId.end());
        std::sort(byContent.begin(), byContent.end());
    }

    // The first record line of id, or nullptr.
    const Line* WithId(int32_t id) const
    {
        const auto it = std::lower_bound(byId.begin(), byId.end(), std::make_pair(id, uint32_t(0)));
        return it != byId.end() && it->first == id ? &lines[it->second] : nullptr;
    }
    bool HasIdWithRest(int32_t id, std::string_view rest) const
    {
        for (auto it = std::lower_bound(byId.begin(), byId.end(), std::make_pair(id, uint32_t(0)));
             it != byId.end() && it->first == id; ++it)
            if (lines[it->second].Rest() == rest)
                return true;
        return false;
    }
    bool HasRest(std::string_view rest) const
    {
        const size_t h = std::hash<std::string_view>()(rest);
        for (auto it = std::lower_bound(byContent.begin(), byContent.end(), std::make_pair(h, uint32_t(0)));
             it != byContent.end() && it->first == h; ++it)
            if (lines[it->second].Rest() == rest)
                return true;
        return false;
    }
    // Whether a line of the list says exactly `text`; the lines are hashed at
    // the first question, as a copy of bytes may ask for each of its lines.
    bool HasLine(std::string_view text) const
    {
        if (allLines.empty())
            for (const Line& l : lines)
                allLines.insert(l.text);
        return allLines.count(text) != 0;
    }
    mutable std::unordered_set<std::string_view> allLines;
};

enum class Kind { Same, OnlyInCopy, Differing, Other };

// How a line of the copy stands to the list. A record the list holds under
// another id counts as there: an earlier merge gave it that id.
Kind KindOf(const KeyText& list, const Line& line)
{
    if (!line.IsRecord())
        return line.text.empty() || list.HasLine(line.text) ? Kind::Same : Kind::Other;
    if (list.HasIdWithRest(line.id, line.Rest()) || list.HasRest(line.Rest()))
        return Kind::Same;
    return list.WithId(line.id) ? Kind::Differing : Kind::OnlyInCopy;
}

MergePlan PlanKeyFile(std::string_view listText, std::string_view copyText, char sep)
{
    const KeyText list(listText, sep);
    MergePlan plan;
    std::vector<int32_t> copyIds;
    const bool caption = ForEachCopyLine(copyText, sep, list.header, [&](const Line& line) {
        if (line.IsRecord())
            copyIds.push_back(line.id);
        switch (KindOf(list, line)) {
        case Kind::Same:
            ++plan.Same;
            break;
        case Kind::OnlyInCopy:
            plan.OnlyInCopy.push_back({line.id, RecordAfterId(line.Rest(), sep)});
            break;
        case Kind::Differing:
            plan.Differing.push_back(
                {line.id, RecordAfterId(list.WithId(line.id)->Rest(), sep), RecordAfterId(line.Rest(), sep)});
            break;
        case Kind::Other:
            ++plan.NotRecords;
            break;
        }
    });
    plan.Refused = Refused(copyIds.size(), caption, plan.NotRecords);
    std::sort(copyIds.begin(), copyIds.end());
    for (const auto& [id, index] : list.byId)
        if (!std::binary_search(copyIds.begin(), copyIds.end(), id))
            ++plan.OnlyInList;
    return plan;
}

Take ChoiceFor(const MergeChoices& choices, int32_t id)
{
    const auto it = choices.Differing.find(id);
    return it == choices.Differing.end() ? Take::Both : it->second;
}

// The merged key file: the list's lines in their order (a record whose copy
// was chosen in its place), then the records taken from the copy in the
// copy's order. `refused` tells that the copy is no key file copy at all.
std::string MergedKeyFile(std::string_view listText, std::string_view copyText, char sep,
                          const MergeChoices& choices, int32_t& highest, MergeReport& report, bool& refused)
{
    const KeyText list(listText, sep);
    highest = std::max(highest, list.highest);
    ForEachCopyLine(copyText, sep, list.header, [&](const Line& line) {
        if (line.IsRecord())
            highest = std::max(highest, line.id);
    });
    std::unordered_map<int32_t, std::string_view> replaced;   // id, the copy's line
    std::string tail;
    std::unordered_set<int32_t> idsTaken;
    std::unordered_set<std::string_view> restsTaken;
    const auto append = [&](int32_t id, std::string_view rest) {
        tail += IntToStr(id);
        tail += sep;
        tail.append(rest);
        tail += "\r\n";
        ++report.Taken;
    };
    size_t records = 0;
    const bool caption = ForEachCopyLine(copyText, sep, list.header, [&](const Line& line) {
        records += line.IsRecord() ? 1 : 0;
        const Kind kind = KindOf(list, line);
        if (kind == Kind::Other) {
            // Not a record the list lacks: it stays in the copy, which then stays too.
            ++report.NotRecords;
            return;
        }
        if (kind == Kind::Same || !restsTaken.insert(line.Rest()).second)
            return;
        if (kind == Kind::OnlyInCopy) {
            if (!choices.TakeOnlyInCopy)
                return;
            if (idsTaken.insert(line.id).second) {
                append(line.id, line.Rest());
            } else {
                highest = NextId(highest);
                append(highest, line.Rest());
                ++report.NewIds;
            }
            return;
        }
        switch (ChoiceFor(choices, line.id)) {
        case Take::List:
            break;
        case Take::Copy:
            if (replaced.emplace(line.id, line.text).second)
                ++report.Taken;
            break;
        case Take::Both:
            highest = NextId(highest);
            append(highest, line.Rest());
            ++report.NewIds;
            ++report.KeptTwice;
            break;
        }
    });
    refused = Refused(records, caption, report.NotRecords);
    std::string out;
    out.reserve(listText.size() + tail.size() + 2);
    if (list.hasHeader) {
        out.append(list.header);
        out += "\r\n";
    }
    std::unordered_set<int32_t> replacedDone;
    for (const Line& line : list.lines) {
        std::string_view text = line.text;
        if (line.IsRecord() && !replaced.empty()) {
            const auto it = replaced.find(line.id);
            // Only the first line of the id: a second one is another record that happens to share it.
            if (it != replaced.end() && replacedDone.insert(line.id).second)
                text = it->second;
        }
        out.append(text);
        out += "\r\n";
    }
    out += tail;
    return out;
}

// The copy's text with each record's group number taken from the copy's
// machine to the list: its group n is copyGroups[n - 1], which the list may
// hold under another number. A name the list lacks keeps its number. Empty
// when no number changes, so the copy is not held twice for nothing.
std::string InListGroups(std::string_view copyText, char sep, const std::vector<std::string>& copyGroups,
                         const std::vector<std::string>& listGroups)
{
    std::vector<int32_t> to(copyGroups.size());
    bool moves = false;
    for (size_t i = 0; i < copyGroups.size(); ++i) {
        const auto at = std::find(listGroups.begin(), listGroups.end(), copyGroups[i]);
        to[i] = static_cast<int32_t>((at == listGroups.end() ? i : size_t(at - listGroups.begin())) + 1);
        moves = moves || to[i] != static_cast<int32_t>(i + 1);
    }
    if (!moves)
        return {};
    std::string out;
    out.reserve(copyText.size() + copyText.size() / 64);
    khio::ForEachLine(copyText, [&](std::string_view text) {
        const Line line = CopyLineOf(text, sep);
        const std::string_view rest = line.IsRecord() ? line.Rest() : std::string_view();
        const size_t groupEnd = std::min(rest.find(sep), rest.size());
        const auto group = line.IsRecord() ? TryStrToInt(rest.substr(0, groupEnd)) : std::nullopt;
        if (group && *group >= 1 && size_t(*group) <= to.size() && to[size_t(*group) - 1] != *group) {
            out.append(text.substr(0, line.idEnd + 1));
            out += IntToStr(to[size_t(*group) - 1]);
            out.append(rest.substr(groupEnd));
        } else {
            out.append(text);
        }
        out += "\r\n";
    });
    return out;
}

// Removes the merged copy and makes that last; FileError naming the copy on failure.
void RemoveCopy(const ConflictCopy& copy)
{
    if (::unlink(copy.Path.c_str()) != 0 && errno != ENOENT)
        throw FileError::FromErrno(errno, copy.Path);
    khio::detail::SyncFolder(copy.Path);
}

// Hands the merge's receipt on with the copy it removed, then removes the
// copy, unless it holds lines the merge left in it. A copy that added nothing
// leaves the previous change to take back.
void HandOverAndRemove(KeyFileChange receipt, const ConflictCopy& copy, std::string copyText, KeyFileChange* change,
                       bool keepCopy = false)
{
    if (receipt.kind != KeyFileChange::Kind::None) {
        if (!keepCopy) {
            struct stat st {};
            receipt.removedCopy = copy.Path;
            receipt.removedCopyBytes = std::move(copyText);
            if (::stat(copy.Path.c_str(), &st) == 0)
                receipt.removedCopyMode = st.st_mode & 07777;
        }
        if (change)
            *change = std::move(receipt);
    }
    if (!keepCopy)
        RemoveCopy(copy);
}

MergeReport MergeKeyFile(ListState& state, const ConflictCopy& copy, const MergeChoices& choices,
                         KeyFileChange* change, const std::vector<std::string>& copyGroups)
{
    RequireKeyFile(state.KeyFileName);
    FileLock lock(state.KeyFileName);
    khio::RemoveStaleTemps(lock.path());
    const std::string listText = khio::ReadFile(lock.path());
    std::string copyText = ReadConflictCopy(copy);
    MergeReport report;
    int32_t highest = state.HighestId;
    std::string merged;
    {
        const std::string regrouped = copyGroups.empty()
            ? std::string()
            : InListGroups(copyText, state.Separator, copyGroups, ReadGroupNames(state.ListFileName));
        bool refused = false;
        merged = MergedKeyFile(listText, regrouped.empty() ? copyText : regrouped, state.Separator, choices,
                               highest, report, refused);
        if (refused)
            throw RefusalOf(copy);
    }
    KeyFileChange receipt;
    if (merged != listText) {
        const std::string backup = BackupName(lock.path(), ".tmp");
        khio::ReplaceFile(lock.path(), merged, backup);
        receipt = RewrittenChange(lock.path(), backup);
        state.HighestId = highest;
        state.KeyFileStamp = StampOf(state.KeyFileName);
    }
    HandOverAndRemove(std::move(receipt), copy, std::move(copyText), change, report.NotRecords > 0);
    return report;
}

MergeReport MergeListFile(ListState& state, const ConflictCopy& copy, const MergeChoices& choices,
                          KeyFileChange* change)
{
    // The key file's lock keeps two merges of one list apart.
    FileLock lock(state.KeyFileName);
    const std::string listText = khio::ReadFile(state.ListFileName);
    std::string copyText = ReadConflictCopy(copy);
    if (!IsListFileText(copyText))
        throw RefusalOf(copy);
    MergeReport report;
    const std::string merged = MergedListFile(listText, copyText, choices, report);
    KeyFileChange receipt;
    if (merged != listText) {
        // The previous list file stays in the receipt rather than in a backup
        // file, which would need a name no user file and no key file backup has.
        khio::ReplaceFile(state.ListFileName, merged);
        AlsoWroteListFile(receipt, state.ListFileName, listText);
    }
    HandOverAndRemove(std::move(receipt), copy, std::move(copyText), change);
    return report;
}

Message Count(size_t n, MessageCode one, MessageCode many)
{
    return n == 1 ? Say(one) : Message{many, {CountArg(n)}};
}

} // namespace

MergePlan PlanMerge(const ListState& state, const ConflictCopy& copy, const std::vector<std::string>& copyGroups)
{
    std::string copyText = ReadConflictCopy(copy);
    if (copy.OfListFile) {
        MergePlan plan = PlanListFile(khio::ReadFile(state.ListFileName), copyText);
        plan.Refused = !IsListFileText(copyText);
        return plan;
    }
    if (!copyGroups.empty()) {
        std::string regrouped = InListGroups(copyText, state.Separator, copyGroups, ReadGroupNames(state.ListFileName));
        if (!regrouped.empty())
            copyText = std::move(regrouped);
    }
    return PlanKeyFile(khio::ReadFile(state.KeyFileName), copyText, state.Separator);
}

MergeReport MergeConflictCopy(ListState& state, const ConflictCopy& copy, const MergeChoices& choices,
                              KeyFileChange* change, const std::vector<std::string>& copyGroups)
{
    return copy.OfListFile ? MergeListFile(state, copy, choices, change)
                           : MergeKeyFile(state, copy, choices, change, copyGroups);
}

std::optional<RefusedCopyError> MergeRefusal(const ConflictCopy& copy, const MergePlan& plan)
{
    if (!plan.Refused)
        return std::nullopt;
    return RefusalOf(copy);
}

Message NotRecordsMessage(size_t lines)
{
    return Count(lines, MessageCode::NotRecordsOne, MessageCode::NotRecordsMany);
}

std::string NotRecordsText(size_t lines)
{
    return GermanText(NotRecordsMessage(lines));
}

Message MergeReportMessage(const ConflictCopy& copy, const MergeReport& report)
{
    if (!copy.OfListFile) {
        Message line{MessageCode::KeyFileMergeReport,
                     {Inner(Count(report.Taken, MessageCode::TakenOne, MessageCode::TakenMany)),
                      Inner(Count(report.NewIds, MessageCode::NewIdOne, MessageCode::NewIdMany)),
                      Inner(Count(report.KeptTwice, MessageCode::KeptTwiceOne, MessageCode::KeptTwiceMany))}};
        if (report.NotRecords == 0)
            return line;
        return Message{MessageCode::MergeReportWithNotRecords,
                       {Inner(std::move(line)), Inner(NotRecordsMessage(report.NotRecords))}};
    }
    Message groups = Count(report.GroupsAdded, MessageCode::GroupsTakenOne, MessageCode::GroupsTakenMany);
    if (report.KeptFromList.empty())
        return groups;
    std::string kept;
    for (size_t i = 0; i < report.KeptFromList.size(); ++i)
        kept += (i ? ", [" : "[") + report.KeptFromList[i].Section + "] " + report.KeptFromList[i].Key;
    return Message{MessageCode::ListFileMergeReportKept, {Inner(std::move(groups)), Words(std::move(kept))}};
}

std::string MergeReportText(const ConflictCopy& copy, const MergeReport& report)
{
    return GermanText(MergeReportMessage(copy, report));
}
