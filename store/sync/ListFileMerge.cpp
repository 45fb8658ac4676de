/*
 * Compares a conflict copy of the list file with the list and either reports the differences or
 * writes them into the list's text. Both entry points build the same comparison from the two
 * texts: it matches groups by name, then restates the copy's entries in the list's group
 * numbering. The plan returns new groups and differing values as questions; the merge adds what
 * the list lacks and settles each difference by the choices. Nothing is kept between the two
 * calls, so choices are matched again by section and key.
 */
#include "store/sync/ListFileMerge.h"

#include <algorithm>
#include <optional>

#include "store/base/Errors.h"
#include "store/listfile/IniEdit.h"
#include "store/listfile/IniFile.h"
#include "store/base/Text.h"

namespace {

// Folds only ASCII letters, so bytes such as Windows-1252 umlauts must match exactly.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// Numbering must run from 1 without a gap: the first number that reads as "*" ends the list, and
// groups behind it are not seen.
std::vector<std::string> GroupNames(const IniFile& ini)
{
    std::vector<std::string> names;
    for (int n = 1;; ++n) {
        std::string name = ini.ReadString("Gruppen", IntToStr(n), "*");
        if (name == "*")
            return names;
        names.push_back(std::move(name));
    }
}

// The group number of "Start<n>", or nullopt for another section.
std::optional<int32_t> StartGroup(std::string_view section)
{
    if (section.size() < 6 || !SameName(section.substr(0, 5), "Start"))
        return std::nullopt;
    return TryStrToInt(section.substr(5));
}

// One entry the merge adds or asks about, in the list's numbering.
struct Entry {
    std::string section;
    std::string key;
    // nullopt means the list has no such entry, which the merge then adds; an empty string is a
    // value that can differ.
    std::optional<std::string> inList;
    std::string inCopy;
};

// Both files compared: the groups to add and every entry of the copy with
// what the list says there.
struct Comparison {
    std::vector<std::string> newGroups;
    std::vector<std::string> copyGroups;
    size_t listGroups = 0;
    std::vector<Entry> entries;

    // With list groups A, B and copy groups B, C, `mapped` becomes {2, 3}: the copy's Start1 is
    // compared with the list's Start2, and its Start2 becomes Start3.
    Comparison(std::string_view listText, std::string_view copyText)
    {
        const IniFile list = IniFile::Parse(listText);
        const IniFile copy = IniFile::Parse(copyText);
        const std::vector<std::string> names = GroupNames(list);
        listGroups = names.size();
        // The copy's group n is the list's group mapped[n - 1] (1-based).
        std::vector<int32_t> mapped;
        copyGroups = GroupNames(copy);
        for (const std::string& name : copyGroups) {
            const auto at = std::find(names.begin(), names.end(), name);
            if (at != names.end()) {
                // A new name that the copy repeats gets the number already given to it, so the
                // group is added once.
                mapped.push_back(static_cast<int32_t>(at - names.begin()) + 1);
            } else if (const auto added = std::find(newGroups.begin(), newGroups.end(), name); added != newGroups.end()) {
                mapped.push_back(static_cast<int32_t>(listGroups + (added - newGroups.begin())) + 1);
            } else {
                newGroups.push_back(name);
                mapped.push_back(static_cast<int32_t>(listGroups + newGroups.size()));
            }
        }
        for (const auto& [section, keys] : copy.Outline()) {
            if (SameName(section, "Gruppen"))
                continue;
            std::string target = section;
            if (const auto group = StartGroup(section)) {
                // Group 0 passes and keeps its number, since `mapped` covers only 1 and up.
                if (*group < 0 || *group > static_cast<int32_t>(mapped.size()))
                    continue;   // a start command of no group
                target = "Start" + IntToStr(*group == 0 ? 0 : mapped[static_cast<size_t>(*group) - 1]);
            }
            for (const std::string& key : keys) {
                // Column widths are each machine's own; the key column is not.
                if (key.empty() || key.front() == ';' || (SameName(section, "Spalten") && !SameName(key, "Key")))
                    continue;
                std::string value = copy.Value(section, key).value_or(std::string());
                entries.push_back({target, key, list.Value(target, key), std::move(value)});
            }
        }
    }
};

} // namespace

MergePlan PlanListFile(std::string_view listText, std::string_view copyText)
{
    const Comparison c(listText, copyText);
    MergePlan plan;
    plan.GroupsOnlyInCopy = c.newGroups;
    // Entries the list lacks are left out here, as the merge adds them without asking.
    for (const Entry& e : c.entries)
        if (e.inList && *e.inList != e.inCopy)
            plan.Settings.push_back({e.section, e.key, *e.inList, e.inCopy});
    return plan;
}

std::string MergedListFile(std::string_view listText, std::string_view copyText, const MergeChoices& choices,
                           MergeReport& report)
{
    const Comparison c(listText, copyText);
    IniEdit edit(listText);
    // New groups continue the list's numbering, matching `mapped`: with two list groups the first
    // new one becomes 3.
    for (size_t i = 0; i < c.newGroups.size(); ++i)
        edit.Set("Gruppen", IntToStr(static_cast<int64_t>(c.listGroups + i) + 1), c.newGroups[i]);
    report.GroupsAdded = c.newGroups.size();
    report.CopyGroupNames = c.copyGroups;
    for (const Entry& e : c.entries) {
        if (!e.inList) {
            try {
                edit.Set(e.section, e.key, e.inCopy);
            } catch (const ListTextError&) {
                // A name no reader can look up ("]" in it): it holds nothing to keep.
            }
        } else if (*e.inList != e.inCopy) {
            // Choices name sections in the list's numbering, as the plan reported them, not by the
            // copy's own Start numbers.
            const bool fromCopy = std::any_of(choices.SettingsFromCopy.begin(), choices.SettingsFromCopy.end(),
                                              [&](const auto& s) { return SameName(s.first, e.section) && SameName(s.second, e.key); });
            if (fromCopy)
                edit.Set(e.section, e.key, e.inCopy);
            else
                report.KeptFromList.push_back({e.section, e.key, *e.inList, e.inCopy});
        }
    }
    return edit.Text();
}
