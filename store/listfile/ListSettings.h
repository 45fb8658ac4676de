#pragma once
// The list file: title, groups, columns, key column, double-click action, key
// file path, the start commands of the groups and the separator typed between
// a key's blocks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/keyfile/RecordColumn.h"
#include "store/listfile/TypingOptions.h"

// What a double click on a record does. The list file stores the number
// ([Optionen] Doppelklick); a number without a name here does nothing and is
// kept as it is when the settings are written back.
enum class DoubleClickAction : int32_t {
    OutputWindow = 1,
    Edit = 2,
};

// The action a number from a list file stands for, unknown numbers included.
constexpr DoubleClickAction DoubleClickOfNumber(int32_t number) { return static_cast<DoubleClickAction>(number); }

// The number a list file stores for an action.
constexpr int32_t NumberOf(DoubleClickAction action) { return static_cast<int32_t>(action); }

// The start command of one group: what to open and its parameter template.
struct StartCommand {
    std::string Program;
    std::string Parameter;
};

// What a list file says about its list: read whole by ReadListSettings, written
// whole for a new list (WriteListSettings) and in place by the list settings
// dialog (WriteListFileSettings in ListFileEdit.h); each writer names the
// fields it writes.
struct ListSettings {
    std::string Title;
    std::vector<std::string> GroupNames;   // entry i names group i + 1
    DoubleClickAction DoubleClick = DoubleClickAction::OutputWindow;
    RecordColumn KeyColumn = RecordColumn::Id;   // the table column of the key
    std::vector<int32_t> ColumnWidths;     // width of table column i; none is 0
    std::string KeyFileName;               // resolved key file path
    // Start commands: [Start0] (no group) first, then one per group, so one
    // more than GroupNames.
    std::vector<StartCommand> StartCommands;
    // What "Eintippen" types between two blocks ([Optionen] Trenner).
    TypingSeparator BlockSeparator = TypingSeparator::Tab;
};

// What the new-list dialog hands over to be written: of Settings, the title,
// the group names and the double-click action; the widths of columns 1.. as
// typed, each read as a whole number when written.
struct NewListSettings {
    ListSettings Settings;
    std::vector<std::string> WidthTexts;
};

// Reads the list file at path; never fails (missing entries take their defaults).
// A relative "Datei" path is resolved against the list file's folder.
ListSettings ReadListSettings(const std::string& path);

// The group names of the list file, in order, up to the first missing or "*" entry.
std::vector<std::string> ReadGroupNames(const std::string& path);

// Program and parameter of section [Start<group>]; empty texts when absent.
StartCommand ReadStartCommand(const std::string& path, int32_t group);

// Raises what WriteListSettings would raise for these settings before touching
// a file: ConvertError for a bad width, ListTextError for a text with a line break.
void CheckListSettings(const NewListSettings& settings);

// Writes a new list file, replacing any file at path whole. Every width and
// text is checked first: a bad width raises ConvertError, a title or group name
// with a line break ListTextError, and nothing is written. An unwritable file
// raises WriteError and the previous file, if any, stays. A new file is the
// user's alone (0600); a replaced one keeps its mode.
void WriteListSettings(const std::string& path, const NewListSettings& settings);

// Replaces the list file at path with text. A file that cannot be written (a
// write-protected one included, though its folder would let a rename replace
// it) raises WriteError "In <path> kann nicht geschrieben werden"; the file stays.
void ReplaceListFile(const std::string& path, std::string_view text);
