#pragma once
// Creating the two files of a new list: the key file with only its header line,
// then the list file that names it.

#include <string>
#include <vector>

#include "store/keyfile/KeyFileChange.h"
#include "store/listfile/ListSettings.h"

// Writes the key file at keyPath (a header of `columns`), then the list file at
// listPath. Where the list file cannot be written, a key file this replaced is
// put back as it was and the error is raised, so a failed creation leaves the
// records where they were. Returns the receipt of a replaced key file (nothing
// to take back for a new one).
KeyFileChange CreateList(const std::string& keyPath, const std::vector<std::string>& columns,
                         const std::string& listPath, const NewListSettings& settings);
