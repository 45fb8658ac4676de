#pragma once
// Changing the settings of an existing list file in place: what the list
// settings dialog shows and the column widths the main window remembers.
// Every other section and entry of the file stays byte for byte.

#include <cstdint>
#include <string>
#include <vector>

#include "store/listfile/ListSettings.h"
#include "store/keyfile/ListState.h"

// Rewrites the list file whole and atomically with what the list settings
// dialog changes: title, block separator, double-click action, group names and
// start commands (the other fields of settings are not written). Groups the
// file had beyond the new count lose their name and start command. A text with
// a line break raises ListTextError and nothing is written; a list file that
// cannot be written raises WriteError and stays as it was.
void WriteListFileSettings(const std::string& path, const ListSettings& settings);

// Writes the widths of the table columns (the id column first) as [Spalten]
// entries 1.., under the same rules.
void WriteColumnWidths(const std::string& path, const std::vector<int32_t>& widths);

// Whether any record of the key file as it is now lies in group `group`. A
// missing key file holds none; FileError when it cannot be read.
bool GroupHasRecords(const ListState& state, int32_t group);
