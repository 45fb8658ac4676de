#pragma once
// Changes of records of the key file by id, each in one locked rewrite.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/keyfile/KeyFileChange.h"
#include "store/keyfile/KeyRecord.h"
#include "store/keyfile/ListState.h"
#include "store/keyfile/SeenKeyFile.h"
#include "store/keyfile/StaleRecords.h"

// How a rewrite by id goes about it. `change`, when given, receives what takes
// the rewrite back. `seen`, when given, is what this window last read or wrote
// of the key file: with IfUnchanged every id's lines on disk must still be
// those it notes (else RecordChangedElsewhere, nothing written); after the
// write it notes the lines written, and the new file where it knew the old.
struct RewriteBy {
    KeyFileChange* change = nullptr;
    SeenKeyFile* seen = nullptr;
    WriteOver over = WriteOver::Anyway;
};

// Writes the new form of a record line whose id ends at `idEnd` (the first
// separator) to `out`, each line ended by CR LF; writing nothing removes it.
using LineEdit = std::function<void(std::string_view line, size_t idEnd, std::string& out)>;

// Under the key file's lock reads it as it is now, calls edit for each record
// line whose id is among `ids`, copies every other line as it stands and, when
// edit was called, replaces the file, leaving the previous one as the ".tmp"
// backup. Returns the number of lines edited; none found rewrites nothing.
size_t RewriteLines(const ListState& state, const std::vector<int32_t>& ids, const LineEdit& edit,
                    const RewriteBy& how = {});

// Rewrites the key file without the record lines whose id is among `ids`
// (see RewriteLines). Returns the number of lines removed.
size_t DeleteRecords(const ListState& state, const std::vector<int32_t>& ids, KeyFileChange* change = nullptr,
                     SeenKeyFile* seen = nullptr, WriteOver over = WriteOver::Anyway);

// As DeleteRecords, but the record lines of `ids` get group number `group`
// (0: none) and keep every other byte. Returns the number of lines changed.
size_t MoveRecords(const ListState& state, const std::vector<int32_t>& ids, int32_t group,
                   KeyFileChange* change = nullptr, SeenKeyFile* seen = nullptr, WriteOver over = WriteOver::Anyway);

// The record of `id` as the key file holds it now (its first line), and its
// lines noted in `seen` as read, so that a checked change of `id` compares
// against them; nullopt, and nothing noted, when no line carries the id.
std::optional<KeyRecord> ReadRecordAsSeen(const ListState& state, int32_t id, SeenLines& seen);
