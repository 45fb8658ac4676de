/*
 * Changes single entries of a list file by loading its text into an IniEdit, setting or removing
 * entries there, and handing the finished text to ReplaceListFile in one go. An error raised while
 * editing therefore comes before the file is touched. The record check at the end works on the key
 * file instead and changes nothing.
 */
#include "store/listfile/ListFileEdit.h"

#include <utility>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileStamp.h"
#include "store/listfile/IniEdit.h"
#include "store/keyfile/RecordLines.h"
#include "store/base/Text.h"

namespace {

std::string ReadIfThere(const std::string& path)
{
    // A missing file gives an empty text, so the edits then build a new list file from nothing.
    return khio::FileExists(path) ? khio::ReadFile(path) : std::string();
}

std::string StartSection(size_t group) { return "Start" + IntToStr(static_cast<int64_t>(group)); }

void SetStart(IniEdit& edit, size_t group, const StartCommand& command)
{
    const std::string section = StartSection(group);
    // An empty start command leaves no empty section behind.
    if (command.Program.empty() && command.Parameter.empty()) {
        edit.Remove(section, "Programm");
        edit.Remove(section, "Parameter");
        return;
    }
    edit.Set(section, "Programm", command.Program);
    edit.Set(section, "Parameter", command.Parameter);
}

} // namespace

void WriteListFileSettings(const std::string& path, const ListSettings& settings)
{
    const std::string old = ReadIfThere(path);
    // Counted before the file is replaced, since the new settings do not tell how many groups
    // there were.
    const size_t oldGroups = ReadGroupNames(path).size();
    IniEdit edit(old);
    edit.Set("Optionen", "Titel", settings.Title);
    // Written only when it changes, so an entry as the user spelt it stays.
    if (settings.BlockSeparator != ReadTypingOptions(path).Separator)
        edit.Set("Optionen", "Trenner", settings.BlockSeparator == TypingSeparator::Nothing ? "Nichts"
                                        : settings.BlockSeparator == TypingSeparator::Dash  ? "Bindestrich"
                                                                                            : "Tab");
    edit.Set("Optionen", "Doppelklick", IntToStr(NumberOf(settings.DoubleClick)));
    for (size_t i = 0; i < settings.GroupNames.size(); ++i)
        edit.Set("Gruppen", IntToStr(static_cast<int64_t>(i) + 1), settings.GroupNames[i]);
    // With five old groups and three new names, this visits groups 4 and 5; the empty StartCommand
    // makes SetStart remove their entries.
    for (size_t group = settings.GroupNames.size() + 1; group <= oldGroups; ++group) {
        edit.Remove("Gruppen", IntToStr(static_cast<int64_t>(group)));
        SetStart(edit, group, StartCommand{});
    }
    // Group 0 is [Start0], for records without a group, hence "<=": three names allow sections 0
    // to 3, and further start commands are ignored.
    for (size_t group = 0; group < settings.StartCommands.size() && group <= settings.GroupNames.size(); ++group)
        SetStart(edit, group, settings.StartCommands[group]);
    ReplaceListFile(path, edit.Text());
}

void WriteColumnWidths(const std::string& path, const std::vector<int32_t>& widths)
{
    IniEdit edit(ReadIfThere(path));
    for (size_t i = 0; i < widths.size(); ++i)
        edit.Set("Spalten", IntToStr(static_cast<int64_t>(i) + 1), IntToStr(widths[i]));
    ReplaceListFile(path, edit.Text());
}

bool GroupHasRecords(const ListState& state, int32_t group)
{
    const auto stamp = StampOf(state.KeyFileName);
    if (!stamp || !stamp->regular)
        return false;   // a device in its place would never end
    const std::string data = khio::ReadFile(state.KeyFileName);
    bool found = false;
    RecordLineReader(state.Separator).Feed(data, [&](const RecordLineParts& line) {
        // The group number stands before the first separator; without a separator, find gives npos
        // and the whole rest is taken. After a match, later lines are skipped.
        if (!found && line.HasId)
            found = IdValue(line.Rest.substr(0, line.Rest.find(state.Separator))) == group;
    });
    return found;
}
