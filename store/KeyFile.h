#pragma once
// The key file: reading it into the table and every change made to it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KeyRecord.h"
#include "KeyTable.h"
#include "ListState.h"

// Parses one line into row `row` of the table; returns whether the line counts
// as a row. Raises state.HighestId from the id text of any line with a separator.
// Raises ConvertError for a group text that is no whole number when row > 0 and
// filter > 0.
bool ParseKeyLine(ListState& state, KeyTable& table, std::string_view line, int filter, int row);

// Loads the header and the records of group `filter` (0: all) from
// state.KeyFileName into table and sets state.HighestId. No key file: an empty
// table and no error. Errors (file, conversion) end the load; the rows read so
// far stay, and state.HighestId still covers every id in the file where the file
// could be read (otherwise HighestIdComplete is cleared).
void LoadRows(ListState& state, KeyTable& table, int filter);

// The first record line with this id as the key file holds it, every field
// whole (the table shows only 255 characters of a line), so an edit can start
// from the full record; nullopt when no record line carries the id.
std::optional<KeyRecord> ReadRecord(const ListState& state, int32_t id);

// Appends record with id HighestId + 1 and leaves HighestId at that id. No key
// file: nothing happens. A last line without line break is ended first.
void AppendRecord(ListState& state, const KeyRecord& record);

// Rewrites the key file with every record line of id `idText` replaced by the
// new values, leaving the previous file as the ".tmp" backup. Raises
// ConvertError for an id text that is no whole number before touching a file;
// on any failure the key file keeps its previous content.
void ReplaceRecord(const ListState& state, std::string_view idText, const KeyRecord& record);

// Asks confirm() first; on no, returns false and touches nothing. Otherwise sorts
// the record lines by manufacturer, then program (the exchange sort order),
// leaves the previous file as the ".old" backup and returns true. A backup that
// cannot be made does not stop the sort.
bool SortKeyFile(const ListState& state, const std::function<bool()>& confirm);

// The confirmation text SortKeyFile's caller shows.
inline constexpr const char* kSortQuestion = "Die Liste wird jetzt nach Hersteller,Programm sortiert";

// Creates (or replaces) a key file holding only the header line made of
// "id;Gruppe" and at most the first four column names.
void CreateKeyFile(const std::string& path, const std::vector<std::string>& columns);

// The key file path with the extension of its last component replaced by
// `extension` (".tmp", ".old"), or appended when it has none.
std::string BackupName(const std::string& path, std::string_view extension);
