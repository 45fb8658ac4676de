#pragma once
// What makes a file the user's own besides its bytes: owner, group, mode, ACL
// and extended attributes. A rewrite that renames a new file into place must
// give the new file all of it, or it quietly takes rights away (or grants them).

#include <sys/stat.h>

namespace khio {

// Gives the open file `to` the owner, group, permission bits, ACL and extended
// attributes of the open file `from` (whose stat is `fromStat`), as far as this
// process may. Returns true when every one of them now matches.
bool CopyIdentity(int from, const struct stat& fromStat, int to);

// For a backup copy that could not be made entirely like its original: takes
// away from `fd` what would let anyone read it who cannot read the original
// (group bits when the group differs). Never widens anything.
void NarrowToOriginal(int fd, const struct stat& original);

} // namespace khio
