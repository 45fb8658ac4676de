#pragma once
// What one change of the key file (and of the list file beside it) left
// behind, so that the window that made it can take it back while nobody has
// touched the file since.

#include <cstdint>
#include <optional>
#include <string>

#include "store/files/FileStamp.h"
#include "store/keyfile/ListState.h"
#include "store/files/FileStamp.h"
#include "store/keyfile/ListState.h"
#include "store/base/Message.h"

// The list file as a change found it, where the change wrote the list file too.
struct ListFileBefore {
    std::string path;     // empty: the change left the list file alone
    std::string content;  // the list file before the change
    FileStamp after;      // the list file as the change left it
};

struct KeyFileChange {
    enum class Kind {
        None,     // nothing to take back
        Append,   // lines added at the end: cut back to lengthBefore
        Rewrite,  // the file replaced whole: its backup holds the previous file
        ListFileOnly, // the key file untouched: only listFile is taken back
    };
    Kind kind = Kind::None;
    int64_t lengthBefore = 0;   // Append: the key file's length before the change
    std::string backup;         // Rewrite: where the previous file lies
    FileStamp fileAfter;        // the key file as the change left it
    FileStamp backupAfter;      // Rewrite: the backup as the change left it
    // The change also wrote the list file: undo puts its previous content
    // back, but only while it is as the change left it.
    ListFileBefore listFile;
    // A merge removed a sync engine's conflict copy: where it lay and what it
    // held, so that undo puts it back beside the previous file.
    std::string removedCopy;
    std::string removedCopyBytes;
    unsigned removedCopyMode = 0600;   // its permission bits, which it gets back
};

// The receipt of an append to keyFile that found it `lengthBefore` bytes long;
// call it under the key file's lock, right after the append.
KeyFileChange AppendedChange(const std::string& keyFile, int64_t lengthBefore);

// The receipt of a rewrite of keyFile that left the previous file at `backup`;
// a change that cannot be taken back (no backup) when either cannot be found.
// Call it under the key file's lock, right after the rewrite.
KeyFileChange RewrittenChange(const std::string& keyFile, const std::string& backup);

// Makes the receipt take back the list file's change too: `before` is its
// content before. Call it right after the change wrote the list file; a change
// that left the key file alone becomes ListFileOnly.
void AlsoWroteListFile(KeyFileChange& change, const std::string& listFile, std::string before);

// Whether the key file (the list file for ListFileOnly), and for a rewrite its
// backup, are still exactly as the change left them, and nothing took the
// place of a removed conflict copy, so that taking it back loses nobody's work.
bool CanTakeBack(const std::string& keyFile, const KeyFileChange& change);

// What stands in the way of taking the change back; nullopt when it can be
// taken back or there is none.
std::optional<MessageCode> WhyNoTakeBack(const std::string& keyFile, const KeyFileChange& change);

// Takes the change back under the key file's lock: cuts an append off again,
// puts a rewrite's backup in the key file's place, or writes the list file's
// previous content back, after writing a removed conflict copy back where it
// lay. Raises AppError kListChangedMeanwhile (and changes nothing) when the
// files are no longer as the change left them, FileError when a file cannot
// be cut, renamed or written. Beside a key file change, the list file is put
// back only while it is as the change left it (an edit since wins; groups
// the change added then stay, empty). Leaves state's stamp at the key file as
// it is afterwards.
void TakeBack(ListState& state, const KeyFileChange& change);

// Why a change can no longer be taken back.
inline const std::string kListChangedMeanwhile = GermanText(Say(MessageCode::ListChangedMeanwhile));
