#pragma once
// Keeps the id counter trustworthy for the writers of the key file.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/ListState.h"

// The greatest id value among the lines of text that hold the separator, at least floor.
int32_t HighestIdIn(std::string_view text, char separator, int32_t floor);

// After a load that could not read the key file, HighestId may miss ids; this
// rescans the key file before a writer hands out the next id. Raises FileError
// when the key file cannot be read.
void EnsureHighestId(ListState& state);

// The id after `id`. Ids are signed 32-bit numbers in every reader, so the
// one after the greatest cannot be written: that raises ConvertError with the
// number that does not fit, before anything is written.
int32_t NextId(int32_t id);
