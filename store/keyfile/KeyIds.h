#pragma once
// Keeps the id counter trustworthy for the writers of the key file.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>

#include "store/keyfile/ListState.h"

// The greatest id value among the lines of text that hold the separator, at least floor.
int32_t HighestIdIn(std::string_view text, char separator, int32_t floor);

// Makes HighestId cover every id in the key file as it is now: rescans the file
// when the last load stopped early or the file changed since this window last
// read or wrote it (size, time, inode), else costs one stat. Call it under the
// key file's lock. Raises FileError when the key file cannot be read.
void EnsureHighestId(ListState& state);

// The id after `id`. Ids are signed 32-bit numbers in every reader, so the
// one after the greatest cannot be written: that raises ConvertError with the
// number that does not fit, before anything is written.
int32_t NextId(int32_t id);

// Raises the error an add, import, replace or sort must show when the key file
// is not there to write: a folder (access denied), a missing file whose ".tmp"
// backup survives (MissingKeyFileNotice), else "Datei nicht gefunden".
void RequireKeyFile(const std::string& keyFile);

// Raises AppError kFieldHoldsSeparator when text holds the separator or a line
// break: the key file has no escape, so it would read back as other fields.
void RequireStorable(std::string_view text, char separator);
