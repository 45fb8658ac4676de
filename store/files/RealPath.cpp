#include "store/files/RealPath.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"

namespace khio {

std::string RealPath(const std::string& path)
{
    // The kernel gives up after 40 links; a longer chain would fail there too.
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st;
        if (current.empty() || ::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(st.st_size > 0 ? size_t(st.st_size) + 1 : 256, '\0');
        ssize_t n;
        while ((n = ::readlink(current.c_str(), target.data(), target.size())) >= ssize_t(target.size()))
            target.resize(target.size() * 2);
        if (n < 0)
            return current; // replaced meanwhile: what stands there now decides
        target.resize(size_t(n));
        current = target.front() == '/' ? target : FolderOf(current) + target;
    }
    throw FileError::FromErrno(ELOOP, path);
}

} // namespace khio
