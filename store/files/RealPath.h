#pragma once
// Where a path really leads: the key file may be a symbolic link into a synced
// or shared folder, and every change must reach the file it points to.

#include <string>

namespace khio {

// path with its symbolic links followed (chains, and relative links taken
// against the folder of the link); the path itself when it is no link or names
// nothing. A link may point at a file that does not exist yet: that name is
// returned. FileError ELOOP when the chain does not end.
std::string RealPath(const std::string& path);

} // namespace khio
