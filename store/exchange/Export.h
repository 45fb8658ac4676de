#pragma once
// Taking keys to other programs: the records as CSV or in the import format.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/keyfile/DuplicateKeys.h"
#include "store/base/Errors.h"
#include "store/keyfile/ListState.h"

// The records of the key file as it is now whose id is among `ids`, every field
// whole, in the order of the file. Raises FileError when it cannot be read.
std::vector<KeyHolder> ReadRecords(const ListState& state, const std::vector<int32_t>& ids);

// UTF-8 for Windows-1252 bytes (the five undefined bytes stay the control
// characters of the same code).
std::string Utf8FromCp1252(std::string_view bytes);

// The two CSV forms: the comma form, and the form German spreadsheet programs
// open in columns (";" between fields, UTF-8 byte order mark in front).
enum class CsvForm { Comma, Semicolon };

// The records as CSV in UTF-8: the header "Gruppe,Hersteller,Programm,Schlüssel,Bemerkung"
// (";" in place of "," in the semicolon form, which starts with the bytes
// EF BB BF), then one line per record with the group's name, a field quoted
// RFC 4180 style where it holds the separator, a quotation mark, CR or LF,
// lines ended by CR LF.
std::string CsvExport(const std::vector<KeyHolder>& records, const std::vector<std::string>& groupNames,
                      CsvForm form = CsvForm::Comma);

// The records as an import file: key, tab, remark, CR LF, in Windows-1252. A
// key or remark holding a tab or line break would read back as other fields:
// ExportError naming the record, before anything is written.
std::string ImportFormatExport(const std::vector<KeyHolder>& records);

// Writes an export file whole, readable by the user alone (0600); a file of
// that name is replaced atomically and made as private.
void WriteExportFile(const std::string& path, std::string_view text);

// An export that cannot be written as asked.
class ExportError : public AppError {
public:
    using AppError::AppError;
};
