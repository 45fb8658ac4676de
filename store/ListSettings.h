#pragma once
// The list file: title, groups, columns, key column, double-click action, key
// file path and the start commands of the groups.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a list file says, as the main window uses it.
struct ListSettings {
    std::string Title;
    std::vector<std::string> GroupNames;   // entry i names group i + 1
    int32_t KeyColumn = 0;                 // 0-based table column of the key
    std::vector<int32_t> ColumnWidths;     // width of table column i; none is 0
    int32_t DoubleClickAction = 1;         // 1 output window, 2 edit, else nothing
    std::string KeyFileName;               // resolved key file path
};

// The start command of one group: what to open and its parameter template.
struct StartCommand {
    std::string Program;
    std::string Parameter;
};

// What the new-list dialog hands over to be written.
struct NewListSettings {
    std::vector<std::string> GroupNames;   // in order, empty names allowed
    std::vector<std::string> WidthTexts;   // widths of columns 1.., each read as a whole number
    int32_t DoubleClickAction = 1;
    std::string Title;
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
// raises WriteError and the previous file, if any, stays.
void WriteListSettings(const std::string& path, const NewListSettings& settings);

// Replaces the list file at path with text. A file that cannot be written (a
// write-protected one included, though its folder would let a rename replace
// it) raises WriteError "In <path> kann nicht geschrieben werden"; the file stays.
void ReplaceListFile(const std::string& path, std::string_view text);
