#pragma once
// Changes of many records of the key file at once, each in one rewrite.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/KeyFileChange.h"
#include "store/ListState.h"

// Rewrites the key file without the record lines whose id is among `ids`,
// leaving the previous file as the ".tmp" backup an edit makes. Reads the file
// under its lock, so records another window appended meanwhile stay. Returns
// the number of lines removed; none found rewrites nothing. `change`, when
// given, receives what takes the rewrite back.
size_t DeleteRecords(const ListState& state, const std::vector<int32_t>& ids, KeyFileChange* change = nullptr);

// As DeleteRecords, but the record lines of `ids` get group number `group`
// (0: none) and keep every other byte. Returns the number of lines changed.
size_t MoveRecords(const ListState& state, const std::vector<int32_t>& ids, int32_t group,
                   KeyFileChange* change = nullptr);
