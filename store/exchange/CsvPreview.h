#pragma once
// What the CSV import dialog shows before anything is read whole: the format
// found from the first rows, the fields assigned, and those rows as a table.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/exchange/CsvColumns.h"
#include "store/exchange/CsvReader.h"
#include "store/keyfile/KeyNormalise.h"

// How a CSV file is read and which column fills which field.
struct CsvFormat {
    CsvEncoding Encoding = CsvEncoding::Utf8;
    char Separator = ',';
    bool Captions = true;   // the first row holds captions, not a record
    CsvColumns Columns;
    // Where the key column was found from the cells: another column that
    // looks as much like keys, which the user should be asked to check.
    int RivalKeyColumn = kNoColumn;
    bool operator==(const CsvFormat&) const = default;
};

// The format of the file at path, found from its first rows; what the caller
// gives (as the user chose it) is kept and the rest is found to fit it. The
// separator comes from the caption row where it names known captions, else
// from the rows that split evenly. The columns come from the captions, and the key column, where none is named,
// from the cells that look like keys. Raises FileError when it cannot be read.
CsvFormat GuessCsvFormat(const std::string& path, std::optional<CsvEncoding> encoding = std::nullopt,
                         std::optional<char> separator = std::nullopt, std::optional<bool> captions = std::nullopt);

// One cell of the preview.
struct CsvPreviewCell {
    std::string Text;         // UTF-8, every character as the file has it
    std::string Read;         // the cell as read: UTF-8 or Windows-1252 as the format says
    bool Unstorable = false;  // the key file cannot hold it as it stands
};

struct CsvPreview {
    std::vector<std::string> Captions;                 // UTF-8; empty without captions
    std::vector<std::vector<CsvPreviewCell>> Rows;     // the first rows after the captions
    size_t Columns = 0;                                // the most cells of any row shown
    bool Utf8 = true;                                  // how the cells were read
};

// What the key file will hold of a preview cell in `column` when the columns
// fill the fields as `columns` says (Windows-1252): the cell as the import
// takes it, a key column's cell after `rules`, a group's trimmed.
std::string StoredCellText(const CsvPreview& preview, const CsvPreviewCell& cell, int column,
                           const CsvColumns& columns, KeyRules rules);

// The first `maxRows` rows of the file read as `format` says, from its first
// bytes only, so that a large file shows at once.
CsvPreview ReadCsvPreview(const std::string& path, const CsvFormat& format, size_t maxRows);
