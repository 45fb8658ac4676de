#pragma once
// The key file: reading it into the table and every change made to it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/keyfile/BulkChange.h"
#include "store/keyfile/KeyFileChange.h"
#include "store/keyfile/KeyRecord.h"
#include "store/keyfile/KeyTable.h"
#include "store/keyfile/ListState.h"
#include "store/keyfile/SeenKeyFile.h"

#include "store/base/Message.h"

// Parses one line into row `row` of the table; returns whether the line counts
// as a row. Raises state.HighestId from the id text of any line with a separator.
// Raises ConvertError for a group text that is no whole number when row > 0 and
// filter > 0.
bool ParseKeyLine(ListState& state, KeyTable& table, std::string_view line, int filter, int row);

// Notes every record line of `lines` (whole lines of the key file) in `seen`,
// for a writer that keeps no table; while `firstLine` is set the first of them
// is the file's header, which it skips, and clears the flag.
void NoteLines(SeenLines& seen, std::string_view lines, char separator, bool& firstLine);

// Loads the header and the records of group `filter` (0: all) from
// state.KeyFileName into table and sets state.HighestId. No key file: an empty
// table and no error. Errors (file, conversion) end the load; the rows read so
// far stay, and state.HighestId still covers every id in the file where the file
// could be read (otherwise HighestIdComplete is cleared).
// `seen`, when given, forgets every line noted and notes the file as read (not
// Known when the file changed during the load); the lines themselves are in
// the table, and a window notes those it changes (see KeyList).
// `onPiece`, when given, hears the bytes read so far after each piece read;
// what it raises ends the load there as a file error would.
// Returns the number of table rows that hold a line, the header included.
int LoadRows(ListState& state, KeyTable& table, int filter, SeenKeyFile* seen = nullptr,
             const std::function<void(size_t bytesRead)>& onPiece = {});

// The first record line with this id as the key file holds it, every field
// whole (the table shows only 255 characters of a line), so an edit can start
// from the full record; nullopt when no record line carries the id.
// `linesHash`, when given, receives the sum of LineHash over every line of the
// id, as a window notes the lines it read.
std::optional<KeyRecord> ReadRecord(const ListState& state, int32_t id, uint64_t* linesHash = nullptr);

// Appends record with id HighestId + 1 and leaves HighestId at that id, under
// the key file's lock, taking the id from the file as it is now when another
// window changed it. The line is written whole or not at all. A missing key
// file or a folder raises the file error; a field holding ";" or a line break
// raises kFieldHoldsSeparator. A last line without line break is ended first.
// `change`, when given, receives what takes the append back.
// `seen`, when given, notes the new line, and the file as it is afterwards
// where it knew it as it was before.
void AppendRecord(ListState& state, const KeyRecord& record, KeyFileChange* change = nullptr,
                  SeenKeyFile* seen = nullptr);

// Rewrites the key file with every record line of `id` replaced by the new
// values (see RewriteLines for `how`), leaving the previous file as the ".tmp"
// backup. A record no line carries raises RecordChangedElsewhere (Gone) and
// writes nothing, whatever `how.over` says; on any failure the key file keeps
// its previous content.
void ReplaceRecord(const ListState& state, int32_t id, const KeyRecord& record, const RewriteBy& how = {});

// Asks confirm() first; on no, returns false and touches nothing. Otherwise sorts
// the record lines by manufacturer, then program (the exchange sort order),
// leaves the previous file as the ".old" backup and returns true. A backup that
// cannot be made does not stop the sort. Reads and rewrites the file under its
// lock, so records another window appended before it are sorted in, not lost.
// `change`, when given, receives what takes the sort back (nothing where the
// backup could not be made).
// `seen`, when given, notes the sorted file where it knew the file before.
bool SortKeyFile(const ListState& state, const std::function<bool()>& confirm, KeyFileChange* change = nullptr,
                 SeenKeyFile* seen = nullptr);

// The confirmation text SortKeyFile's caller shows.
inline const std::string kSortQuestion = GermanText(Say(MessageCode::SortQuestion));

// Creates (or replaces) a key file holding only the header line made of
// "id;Gruppe" and at most the first four column names; a new file is readable
// by the user alone (0600), a replaced one keeps its mode. A name holding ";" or a line break is refused
// (kFieldHoldsSeparator) before anything is written. A file it replaces stays
// as the ".old" backup, and `change`, when given, receives what puts it back
// (nothing to take back where no file was replaced).
void CreateKeyFile(const std::string& path, const std::vector<std::string>& columns, KeyFileChange* change = nullptr);

// The text shown when the key file is missing but its ".tmp" backup is there
// (a rewrite of an earlier version was cut short); empty otherwise.
std::string MissingKeyFileNotice(const std::string& keyFile);

// What a window does as it opens a list: removes leftovers of rewrites that
// were killed midway (our own temporary files older than this process), when
// no other window is changing the key file right now.
void TidyKeyFileFolder(const std::string& keyFile);

// Deletes the key file's ".tmp" backup as the main window closes, but never
// while the key file itself is missing: the backup may then be the only copy.
void RemoveReplaceBackup(const std::string& keyFile);

// Refusal of a field the key file could not store.
inline const std::string kFieldHoldsSeparator = GermanText(Say(MessageCode::FieldHoldsSeparator));

// The key file path with the extension of its last component replaced by
// `extension` (".tmp", ".old"), or appended when it has none.
std::string BackupName(const std::string& path, std::string_view extension);
