#pragma once
// The list file half of merging a conflict copy: groups by name, title and
// options asked, every other section and entry kept. Text in, text out.

#include <string>
#include <string_view>

#include "store/sync/ConflictMerge.h"

// What merging the list file copy `copyText` into `listText` would do: the
// copy's groups the list lacks, and the entries that say other things on the
// two sides (column widths, which every machine keeps for itself, not counted).
MergePlan PlanListFile(std::string_view listText, std::string_view copyText);

// The merged list file: the list's text with its bytes kept, the copy's new
// groups added after the list's (each with its start command), entries only
// the copy has added, and of the differing entries the copy's value where
// choices say so. report counts the groups, names the entries where the
// list's value stayed and keeps the copy's group names.
std::string MergedListFile(std::string_view listText, std::string_view copyText, const MergeChoices& choices,
                           MergeReport& report);
