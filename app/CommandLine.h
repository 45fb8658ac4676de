#pragma once
// keyhoards' command line: one optional list file, help and version, and the
// merge of conflict copies without a window.

#include <QString>
#include <cstdio>
#include <optional>
#include <string>

#include "appkit/DataPaths.h"

// The German help: how to call the program, what the list file argument does,
// and where a keyhoards in programFolder looks for its list and copies the
// sample from (with the folders that env gives).
std::string KeyhoardsHelp(const QString& programFolder, const DataEnvironment& env);

// The program's version, as the package and the About box give it.
std::string KeyhoardsVersion();

// When the command line asks for the merge of sync engines' conflict copies
// ("--merge-conflicts [--] LISTFILE", the option first), runs it without any
// window or display and gives the exit code: one line per merged copy on out
// and 0; "Keine Konfliktkopie gefunden." and 0 when there is none; the German
// error text on err and 1 when LISTFILE is missing or no list file (a folder,
// binary bytes), when a merge fails, or when a copy holds nothing to merge
// (it is named and left alone, the others are merged); a malformed line is
// refused with 2. Nothing when the line asks for something else.
std::optional<int> MergeConflictsIfAsked(int argc, const char* const argv[], std::FILE* out, std::FILE* err);
