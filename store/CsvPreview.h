#pragma once
// What the CSV import dialog shows before anything is read whole: the format
// found from the first rows, the fields assigned, and those rows as a table.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/CsvColumns.h"
#include "store/CsvReader.h"

// How a CSV file is read and which column fills which field.
struct CsvFormat {
    CsvEncoding Encoding = CsvEncoding::Utf8;
    char Separator = ',';
    bool Captions = true;   // the first row holds captions, not a record
    CsvColumns Columns;
};

// The format of the file at path, found from its first rows; what the caller
// gives (as the user chose it) is kept and the rest is found to fit it. The
// columns come from the captions, and the key column, where none is named,
// from the cells that look like keys. Raises FileError when it cannot be read.
CsvFormat GuessCsvFormat(const std::string& path, std::optional<CsvEncoding> encoding = std::nullopt,
                         std::optional<char> separator = std::nullopt, std::optional<bool> captions = std::nullopt);

// One cell of the preview.
struct CsvPreviewCell {
    std::string Text;         // UTF-8, every character as the file has it
    bool Unstorable = false;  // the key file cannot hold it as it stands
};

struct CsvPreview {
    std::vector<std::string> Captions;                 // UTF-8; empty without captions
    std::vector<std::vector<CsvPreviewCell>> Rows;     // the first rows after the captions
    size_t Columns = 0;                                // the most cells of any row shown
};

// The first `maxRows` rows of the file read as `format` says, from its first
// bytes only, so that a large file shows at once.
CsvPreview ReadCsvPreview(const std::string& path, const CsvFormat& format, size_t maxRows);
