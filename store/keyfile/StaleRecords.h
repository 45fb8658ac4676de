#pragma once
// Changes of records by id that refuse to write over another writer's change:
// a window changes what it showed, not what someone else put there since.

#include <cstdint>
#include <vector>

#include "store/base/Errors.h"

// Shown when a record the user changes was changed or removed by another writer.
inline const std::string kRecordChangedElsewhere = GermanText(Say(MessageCode::RecordChangedElsewhere));

// Raised by an edit, delete or move when the lines of some ids on disk are no
// longer those this window read; nothing was written.
class RecordChangedElsewhere : public AppError {
public:
    RecordChangedElsewhere(std::vector<int32_t> changed, std::vector<int32_t> gone)
        : AppError(Say(MessageCode::RecordChangedElsewhere)), Changed(std::move(changed)), Gone(std::move(gone))
    {
    }
    std::vector<int32_t> Changed;   // ids whose lines differ from what was read, ascending
    std::vector<int32_t> Gone;      // ids that no line of the file carries any more, ascending
};

// Whether a change by id first checks that each record is as this window read it.
enum class WriteOver { IfUnchanged, Anyway };
