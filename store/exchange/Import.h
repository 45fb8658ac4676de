#pragma once
// Bulk import of keys from a text file, one key (and optional remark) per line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "store/keyfile/KeyFileChange.h"
#include "store/keyfile/ListState.h"

// What the import dialog hands in.
struct ImportOptions {
    std::string FileName;        // path of the import file, as entered
    char ImportSeparator = '\t'; // Tab, ';' or ','
    std::string Manufacturer;
    std::string Program;
    int32_t Group = 0;           // 1-based group number, 0 for none
    std::string DefaultRemark;
    bool UpperCase = true;       // upper-case a to z of each key (never the remark)
    bool SkipSameKeys = false;   // leave out keys the list or an earlier line holds already
};

// How many keys of the import file the list holds already or an earlier line
// of the file holds (see DuplicateKeys.h); 0 without import file.
size_t CountSameKeys(const ListState& state, const ImportOptions& options);

// Appends one record per non-blank line of the import file to the key file,
// each taking the next id (blank lines use one up), under the key file's lock
// and with ids taken from the file as it is now. No import file: nothing
// happens. A missing key file (or a folder) raises the file error. A ";" in a
// key or remark is refused naming the line, before anything is written. All
// records are written or none: a failed write takes the written ones back.
// With SkipSameKeys, a key the list or an earlier line holds already is left
// out (its id is used up all the same). `change`, when given, receives what
// takes the import back.
void ImportKeys(ListState& state, const ImportOptions& options, KeyFileChange* change = nullptr);
