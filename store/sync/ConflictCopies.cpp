/*
 * Finds the copies sync engines leave beside the key file or the list file, and reads one back on
 * request. Each folder is scanned entry by entry: the original's base and extension are cut off a
 * name, and the part between them goes to one parser for each naming scheme. A match that lies in
 * the folder is kept with its path as found, and the results are sorted by the time in the name.
 * Reading checks that path again, because the folder may have changed since the scan.
 */
#include "store/sync/ConflictCopies.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"

namespace {

bool Digits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only and has no overflow check; callers test with Digits first and pass at most
// four characters.
int Number(std::string_view s)
{
    int n = 0;
    for (char c : s)
        n = n * 10 + (c - '0');
    return n;
}

// "YYYYMMDD" of a date that can be: a name with month 13 is a look-alike.
bool IsDate(std::string_view ymd)
{
    if (ymd.size() != 8 || !Digits(ymd))
        return false;
    const int month = Number(ymd.substr(4, 2));
    const int day = Number(ymd.substr(6, 2));
    return Number(ymd.substr(0, 4)) >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// "HHMMSS"; 60 seconds for a leap second.
bool IsTime(std::string_view hms)
{
    return hms.size() == 6 && Digits(hms) && Number(hms.substr(0, 2)) <= 23 && Number(hms.substr(2, 2)) <= 59
           && Number(hms.substr(4, 2)) <= 60;
}

// "YYYY-MM-DD" as "YYYYMMDD", or empty.
std::string DashedDate(std::string_view s)
{
    // "2026-12-17" becomes "20261217", which IsDate then checks, so both spellings obey the same
    // limits.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return {};
    std::string ymd = std::string(s.substr(0, 4)) + std::string(s.substr(5, 2)) + std::string(s.substr(8, 2));
    return IsDate(ymd) ? ymd : std::string();
}

bool StartsWith(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}

bool EndsWith(std::string_view s, std::string_view p)
{
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Splits a name into base and extension the way an engine does: Syncthing
// takes the last dot of the name (".hidden" is all extension), the others
// not a leading one.
std::pair<std::string_view, std::string_view> SplitName(std::string_view name, bool leadingDotIsExtension)
{
    // "keys.old.txt" splits into "keys.old" and ".txt". For ".hidden" the flag decides: an empty
    // base with extension ".hidden", or base ".hidden" with no extension.
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || (dot == 0 && !leadingDotIsExtension))
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

// The middle part of fileName between base and ext, or nullopt when fileName
// is not base + something + ext.
std::optional<std::string_view> Middle(std::string_view fileName, std::string_view base, std::string_view ext)
{
    // The length test comes first and demands at least one character between the two, so base and
    // extension cannot overlap and the subtraction below cannot wrap around.
    if (fileName.size() <= base.size() + ext.size() || !StartsWith(fileName, base) || !EndsWith(fileName, ext))
        return std::nullopt;
    return fileName.substr(base.size(), fileName.size() - base.size() - ext.size());
}

// ".sync-conflict-YYYYMMDD-HHMMSS-DEVICE": the device is the first seven
// characters of a Syncthing device id (base32: A-Z and 2-7).
std::optional<ConflictCopy> Syncthing(std::string_view middle)
{
    constexpr std::string_view kMark = ".sync-conflict-";
    if (!StartsWith(middle, kMark))
        return std::nullopt;
    const std::string_view rest = middle.substr(kMark.size());
    // The 23 characters are fixed: date at 0, dash at 8, time at 9, dash at 15, device at 16.
    // Checking the length first keeps the indexing in range.
    if (rest.size() != 8 + 1 + 6 + 1 + 7 || rest[8] != '-' || rest[15] != '-')
        return std::nullopt;
    const std::string_view device = rest.substr(16);
    const bool base32 = std::all_of(device.begin(), device.end(),
                                    [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '2' && c <= '7'); });
    if (!IsDate(rest.substr(0, 8)) || !IsTime(rest.substr(9, 6)) || !base32)
        return std::nullopt;
    ConflictCopy copy;
    copy.Engine = SyncEngine::Syncthing;
    copy.When = std::string(rest.substr(0, 15));
    copy.Device = std::string(device);
    return copy;
}

// " (conflicted copy [USER ]YYYY-MM-DD HHMMSS)", as the Nextcloud and ownCloud clients write it.
std::optional<ConflictCopy> Nextcloud(std::string_view middle)
{
    constexpr std::string_view kMark = " (conflicted copy ";
    if (!StartsWith(middle, kMark) || !EndsWith(middle, ")"))
        return std::nullopt;
    // The mark ends in a space, so the closing ")" is a character of its own and the length cannot
    // go below zero.
    const std::string_view inner = middle.substr(kMark.size(), middle.size() - kMark.size() - 1);
    constexpr size_t kStamp = 10 + 1 + 6;
    if (inner.size() < kStamp)
        return std::nullopt;
    // The stamp is cut from the end because its 17 characters are fixed, while a user name may
    // have any length and hold spaces.
    const std::string_view stamp = inner.substr(inner.size() - kStamp);
    std::string_view user = inner.substr(0, inner.size() - kStamp);
    if (!user.empty()) {
        // Text before the stamp must be a name of at least one character and the space that parts
        // it from the date.
        if (user.size() < 2 || user.back() != ' ')
            return std::nullopt;
        user.remove_suffix(1);
    }
    if (DashedDate(stamp.substr(0, 10)).empty() || stamp[10] != ' ' || !IsTime(stamp.substr(11)))
        return std::nullopt;
    ConflictCopy copy;
    copy.Engine = SyncEngine::Nextcloud;
    copy.When = std::string(stamp);
    copy.Device = std::string(user);
    return copy;
}

// " (WHO's conflicted copy YYYY-MM-DD)" or, for a second one that day,
// " (WHO's conflicted copy YYYY-MM-DD (2))", as Dropbox writes it.
std::optional<ConflictCopy> Dropbox(std::string_view middle)
{
    constexpr std::string_view kMark = " conflicted copy ";
    if (!StartsWith(middle, " (") || !EndsWith(middle, ")"))
        return std::nullopt;
    std::string_view inner = middle.substr(2, middle.size() - 3);
    // A mark at position 0 would leave nobody named. In "Anna's conflicted copy 2026-12-17" the
    // mark is found at 6, which leaves "Anna's" before it and the date after it.
    const size_t mark = inner.find(kMark);
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    const std::string_view who = inner.substr(0, mark);
    std::string_view date = inner.substr(mark + kMark.size());
    if (date.size() > 10) {
        // The shortest counter is " (2)", four characters. It is checked and then dropped, so only
        // the date goes into When.
        const std::string_view counter = date.substr(10);
        if (counter.size() < 4 || !StartsWith(counter, " (") || !EndsWith(counter, ")")
            || !Digits(counter.substr(2, counter.size() - 3)))
            return std::nullopt;
        date = date.substr(0, 10);
    }
    if (DashedDate(date).empty() || who.find_first_of("()") != std::string_view::npos)
        return std::nullopt;
    ConflictCopy copy;
    copy.Engine = SyncEngine::Dropbox;
    copy.When = std::string(date);
    copy.Device = std::string(who);
    return copy;
}

// The real path of path's folder, or empty.
std::string RealFolder(const std::string& folder)
{
    // An empty folder means the file was named without one, so the current folder is resolved.
    char buf[PATH_MAX];
    return ::realpath(folder.empty() ? "." : folder.c_str(), buf) ? std::string(buf) : std::string();
}

// The path to open for a copy that lies in folder: the copy itself when it is a
// regular file, the link's target when the link stays in the folder; empty otherwise.
std::string InFolder(const std::string& path, const std::string& folder)
{
    struct stat st {};
    // lstat looks at the entry itself; stat would follow a link and hide that it is one.
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    if (S_ISREG(st.st_mode))
        return path;
    if (!S_ISLNK(st.st_mode))
        return {};
    char buf[PATH_MAX];
    if (!::realpath(path.c_str(), buf))
        return {};
    const std::string target(buf);
    const std::string realFolder = RealFolder(folder);
    // The target's last slash must sit exactly where the folder path ends: for "/home/a/keys" that
    // is position 12. A target in a subfolder has a later slash and is refused. The root needs its
    // own case, as its path is one character long but its slash is at 0.
    if (realFolder.empty() || target.rfind('/') != (realFolder == "/" ? 0 : realFolder.size())
        || target.compare(0, realFolder.size(), realFolder) != 0)
        return {};
    // A link that stays in the folder may still lead to a subfolder or a device, so the target
    // must be a regular file too.
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return target;
}

void AddCopiesOf(const std::string& file, bool ofListFile, std::vector<ConflictCopy>& copies)
{
    if (file.empty())
        return;
    // The folder part keeps its trailing slash, so it can be put straight before an entry name and
    // its length marks where the file name starts.
    const std::string folder = khio::FolderOf(file);
    const std::string original = file.substr(folder.size());
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        auto copy = RecogniseConflictName(entry->d_name, original);
        if (!copy)
            continue;
        copy->Path = folder + entry->d_name;
        copy->OfListFile = ofListFile;
        // Only the name has matched so far; this drops folders, devices and links that lead
        // elsewhere. The copy keeps its own path, not the link's target.
        if (!InFolder(copy->Path, folder).empty())
            copies.push_back(std::move(*copy));
    }
    ::closedir(dir);
}

} // namespace

std::optional<ConflictCopy> RecogniseConflictName(std::string_view fileName, std::string_view originalName)
{
    if (originalName.empty() || fileName == originalName)
        return std::nullopt;
    {
        // Syncthing goes first with its own split. For ".keys" the base is empty, so its copy
        // begins with ".sync-conflict-" and ends in ".keys", which the other split would miss.
        const auto [base, ext] = SplitName(originalName, true);
        if (const auto middle = Middle(fileName, base, ext))
            if (auto copy = Syncthing(*middle))
                return copy;
    }
    const auto [base, ext] = SplitName(originalName, false);
    if (const auto middle = Middle(fileName, base, ext)) {
        if (auto copy = Nextcloud(*middle))
            return copy;
        if (auto copy = Dropbox(*middle))
            return copy;
    }
    return std::nullopt;
}

std::vector<ConflictCopy> FindConflictCopies(const std::string& keyFile, const std::string& listFile)
{
    std::vector<ConflictCopy> copies;
    AddCopiesOf(keyFile, false, copies);
    AddCopiesOf(listFile, true, copies);
    // Directory order is not fixed, so the path is the last tie-breaker. A Dropbox date counts as
    // midnight and comes before timed copies of that day.
    std::stable_sort(copies.begin(), copies.end(), [](const ConflictCopy& a, const ConflictCopy& b) {
        const std::string ka = ConflictSortKey(a);
        const std::string kb = ConflictSortKey(b);
        if (ka != kb)
            return ka < kb;
        return a.OfListFile != b.OfListFile ? a.OfListFile : a.Path < b.Path;
    });
    return copies;
}

bool SameConflict(const ConflictCopy& a, const ConflictCopy& b)
{
    // Path and OfListFile are left out, so a key file copy and a list file copy can be recognised
    // as a pair.
    return a.Engine == b.Engine && a.When == b.When && a.Device == b.Device;
}

std::string ReadConflictCopy(const ConflictCopy& copy)
{
    const std::string target = InFolder(copy.Path, khio::FolderOf(copy.Path));
    if (target.empty()) {
        struct stat st {};
        // If the entry is gone, lstat supplies the reason; if it exists but was refused by
        // InFolder, the error is EACCES.
        throw FileError::FromErrno(::lstat(copy.Path.c_str(), &st) != 0 ? errno : EACCES, copy.Path);
    }
    // O_NOFOLLOW: a link put in the regular file's place meanwhile is not followed.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw FileError::FromErrno(errno, copy.Path);
    std::string data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        data.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    // The size from fstat only reserves memory; reading goes on until read returns 0, so a file
    // that grew meanwhile is not cut at its old size.
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        // A signal interrupted the call before any data came, so it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Saved first, because close may overwrite errno.
            const int code = errno;
            ::close(fd);
            throw FileError::FromErrno(code, copy.Path);
        }
        if (got == 0)
            break;
        data.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    return data;
}

const char* SyncEngineName(SyncEngine engine)
{
    switch (engine) {
    case SyncEngine::Syncthing:
        return "Syncthing";
    case SyncEngine::Nextcloud:
        return "Nextcloud/ownCloud";
    case SyncEngine::Dropbox:
        return "Dropbox";
    }
    return "";
}

std::string ConflictSortKey(const ConflictCopy& copy)
{
    std::string digits;
    for (char c : copy.When)
        if (c >= '0' && c <= '9')
            digits += c;
    // "2026-12-17" gives eight digits and is filled up to "20261217000000", so keys of equal
    // length compare as text in time order.
    digits.resize(14, '0');
    return digits;
}

std::string ConflictTimeText(const ConflictCopy& copy)
{
    const std::string k = ConflictSortKey(copy);
    std::string text = k.substr(6, 2) + "." + k.substr(4, 2) + "." + k.substr(0, 4);
    // Dropbox names hold no time; the filled-in zeros would show as a midnight nobody recorded.
    if (copy.Engine != SyncEngine::Dropbox)
        text += " " + k.substr(8, 2) + ":" + k.substr(10, 2) + ":" + k.substr(12, 2);
    return text;
}

std::string ConflictFileName(const ConflictCopy& copy)
{
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is returned.
    return copy.Path.substr(copy.Path.rfind('/') + 1);
}
