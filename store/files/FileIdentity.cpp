#include "store/files/FileIdentity.h"

#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace khio {

namespace {

// Copies every extended attribute (ACLs travel as system.posix_acl_*);
// returns false when one could not be read or set.
bool CopyAttributes(int from, int to)
{
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP; // a file system without them has none to keep
    std::vector<char> names(size_t(size) + 1);
    size = ::flistxattr(from, names.data(), names.size());
    if (size < 0)
        return false;
    bool all = true;
    std::vector<char> value;
    for (ssize_t pos = 0; pos < size;) {
        const char* name = names.data() + pos;
        pos += ssize_t(std::char_traits<char>::length(name)) + 1;
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0) {
            all = false;
            continue;
        }
        value.resize(size_t(length) + 1);
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name, value.data(), size_t(got), 0) != 0)
            all = false;
    }
    return all;
}

} // namespace

bool CopyIdentity(int from, const struct stat& fromStat, int to)
{
    // Owner and group first: changing them later could clear mode bits again.
    if (::fchown(to, fromStat.st_uid, fromStat.st_gid) != 0)
        (void)::fchown(to, uid_t(-1), fromStat.st_gid); // a group member may still keep the group
    const bool attributes = CopyAttributes(from, to);
    // After the ACL: setting the mode then gives the ACL mask the original's group bits.
    (void)::fchmod(to, fromStat.st_mode & 07777);
    struct stat now;
    return attributes && ::fstat(to, &now) == 0 && now.st_uid == fromStat.st_uid && now.st_gid == fromStat.st_gid
        && (now.st_mode & 07777) == (fromStat.st_mode & 07777);
}

void NarrowToOriginal(int fd, const struct stat& original)
{
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return;
    mode_t mode = now.st_mode & original.st_mode & 0666;
    if (now.st_gid != original.st_gid)
        mode &= ~mode_t(070);
    (void)::fchmod(fd, mode);
}

} // namespace khio
