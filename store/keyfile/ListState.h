#pragma once
// The state of the open list, owned by the main window.

#include <cstdint>
#include <optional>
#include <string>

#include "store/files/FileStamp.h"
#include "store/keyfile/KeyRecord.h"
#include "store/keyfile/RecordColumn.h"

struct ListState {
    std::string ListFileName;      // path of the open list file
    std::string KeyFileName;       // path of its key file; empty until a list is open
    // The table column that holds the key: the list settings' own, copied at
    // open for the store functions that take only the state.
    RecordColumn KeyColumn = RecordColumn::Id;
    int32_t HighestId = 0;         // highest id seen; a new record takes HighestId + 1
    char Separator = kKeyFileSeparator; // field separator of the key file
    // False after a load that stopped early: HighestId may then miss ids of the
    // unread lines, so writers rescan the key file before they hand out ids.
    bool HighestIdComplete = true;
    // The key file as this window last read or wrote it; when it differs, another
    // window changed the file and HighestId is taken from the file again.
    std::optional<FileStamp> KeyFileStamp;
};
