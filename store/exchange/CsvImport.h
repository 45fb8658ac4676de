#pragma once
// Bringing a whole list in from a CSV file: every row a record with the fields
// its columns fill, checked before anything is written, appended all or none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/exchange/CsvPreview.h"
#include "store/keyfile/KeyFileChange.h"
#include "store/keyfile/KeyNormalise.h"
#include "store/keyfile/ListState.h"
#include "store/exchange/CsvPreview.h"
#include "store/keyfile/KeyFileChange.h"
#include "store/keyfile/KeyNormalise.h"
#include "store/keyfile/ListState.h"
#include "store/base/Message.h"

// What the CSV import dialog hands in.
struct CsvImportOptions {
    std::string FileName;
    CsvFormat Format;
    // The group of every row without a Gruppe column or with an empty group
    // cell, and of rows naming a group the list lacks unless NewGroups.
    int32_t Group = 0;
    bool NewGroups = true;       // a group name the list lacks becomes a new group
    bool ReplaceCells = true;    // replace what the key file cannot hold; false leaves such rows out
    bool TakeSameKeys = false;   // false leaves out keys the list or an earlier row holds
    KeyRules Rules;              // applied to every key
    bool operator==(const CsvImportOptions&) const = default;
};

// Why a row is left out.
enum class LeftOut { WithoutKey, SameKey, Unstorable };

// A row left out: its number as the preview counts rows (the first row after
// the captions is 1; blank lines are not counted) and why.
struct LeftOutRow {
    size_t Row = 0;
    LeftOut Why = LeftOut::WithoutKey;
    bool operator==(const LeftOutRow&) const = default;
};

// How many left-out rows an outcome names by number; the counts hold them all.
inline constexpr size_t kLeftOutRowsNamed = 200;

// What the rows give: shown before OK, and said after the import.
struct CsvOutcome {
    size_t Records = 0;        // rows that come in
    size_t WithoutKey = 0;     // rows left out: no key
    size_t SameKeys = 0;       // rows left out: the key is there already
    size_t Unstorable = 0;     // rows left out: a cell the key file cannot hold (ReplaceCells false)
    size_t ChangedCells = 0;   // cells replaced in the rows that come in
    size_t UpperCasedKeys = 0; // keys that come in with a-z made upper case (Rules.UpperCase)
    size_t UnclosedQuotes = 0; // quotation marks never closed; their lines were read as plain lines
    std::vector<size_t> UnclosedQuoteLines;   // the line numbers of the first of them
    std::vector<std::string> NewGroups;   // names of the groups the import adds, in order
    std::vector<LeftOutRow> LeftOutRows;  // the first kLeftOutRowsNamed rows left out, in file order
    int32_t FirstId = 0;       // after the import: the ids the records took (0 when none)
    int32_t LastId = 0;
};

// What importing would give with the list as it is now, the whole file read.
// Raises the import's own errors (see ImportCsv) and FileError.
CsvOutcome PlanCsvImport(const ListState& state, const CsvImportOptions& options);

// Appends one record per row that comes in, each taking the next id from the
// key file as it is now, under the key file's lock, in one change through a
// copy of the key file: all rows or none. New groups are written to the list
// file's [Gruppen] before that copy takes the key file's place, and the list
// file is put back when it cannot. Raises AppError for an empty file
// (kCsvEmpty), one that is not text (kCsvNotText), no key column or no row
// with a key (kCsvNoKeys), before anything is written. Rows left out use no
// id. `change`, when given, receives what takes the import back, the new
// groups included. Returns what came in.
CsvOutcome ImportCsv(ListState& state, const CsvImportOptions& options, KeyFileChange* change = nullptr);

// The errors, each followed by the file's name in the message.
inline const std::string kCsvEmpty = GermanText(Say(MessageCode::CsvEmpty));
inline const std::string kCsvNotText = GermanText(Say(MessageCode::CsvNotText));
inline const std::string kCsvNoKeys = GermanText(Say(MessageCode::CsvNoKeys));
