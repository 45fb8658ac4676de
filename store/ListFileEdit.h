#pragma once
// Changing the settings of an existing list file in place: what the list
// settings dialog shows and the column widths the main window remembers.
// Every other section and entry of the file stays byte for byte.

#include <cstdint>
#include <string>
#include <vector>

#include "store/ListSettings.h"
#include "store/ListState.h"
#include "store/TypingOptions.h"

// What the list settings dialog shows and changes.
struct ListFileSettings {
    std::string Title;
    int32_t DoubleClickAction = 1;         // 1 output window, 2 edit
    std::vector<std::string> GroupNames;   // entry i names group i + 1
    // Start commands: [Start0] (no group) first, then one per group.
    std::vector<StartCommand> StartCommands;
    // What "Eintippen" types between two blocks ([Optionen] Trenner).
    TypingSeparator Separator = TypingSeparator::Tab;
};

// Reads those settings of the list file at path (defaults where entries are
// missing; StartCommands always holds one more entry than GroupNames).
ListFileSettings ReadListFileSettings(const std::string& path);

// Rewrites the list file whole and atomically with these settings. Groups the
// file had beyond the new count lose their name and start command. A text with
// a line break raises ListTextError and nothing is written; a list file that
// cannot be written raises WriteError and stays as it was.
void WriteListFileSettings(const std::string& path, const ListFileSettings& settings);

// Writes the widths of the table columns (the id column first) as [Spalten]
// entries 1.., under the same rules.
void WriteColumnWidths(const std::string& path, const std::vector<int32_t>& widths);

// Whether any record of the key file as it is now lies in group `group`. A
// missing key file holds none; FileError when it cannot be read.
bool GroupHasRecords(const ListState& state, int32_t group);
