#pragma once
// Whether a file is a list file at all, for the commands that change files
// beside it without a window: a folder, binary bytes or text without any INI
// section are refused, while an empty or partial list file passes as it opens.

#include <string>
#include <string_view>

// Whether `text` can be a list file: no byte that no text holds (NUL and the
// control characters other than tab, line breaks and the DOS end mark), and at
// least one section unless every line is blank or a comment.
bool IsListFileText(std::string_view text);

// Raises, naming `path`: "<path> ist ein Ordner, keine Listendatei." for a
// folder, "<path> ist keine Listendatei." for a file that IsListFileText
// refuses, FileError when it is missing or cannot be read.
void RequireListFile(const std::string& path);
