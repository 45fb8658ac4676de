// Following the files of the open list as others change them.

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileStamp.h"
#include "store/keyfile/KeyFile.h"
#include "store/KeyList.h"

namespace {

// Reads exactly `length` bytes at `offset` into `out`; false when the file
// holds fewer now or cannot be read.
bool ReadAt(int fd, int64_t offset, size_t length, std::string& out)
{
    out.resize(length);
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, out.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

KeyList::RefreshResult KeyList::Refresh(const std::function<void()>& beforeReload)
{
    RefreshResult result;
    const std::string keyFileBefore = state_.KeyFileName;
    if (!state_.ListFileName.empty() && StampOf(state_.ListFileName) != listStamp_) {
        Reopen();
        result.ListFileChanged = true;
    }
    const bool sameKeyFile = state_.KeyFileName == keyFileBefore;
    if (sameKeyFile && seen_.Known && StampOf(state_.KeyFileName) == seen_.Stamp)
        return result;
    if (sameKeyFile && ReadTail(&result.FirstNewRow)) {
        result.KeyFile = RefreshResult::Kind::Appended;
        return result;
    }
    result.KeyFile = RefreshResult::Kind::Reloaded;
    if (beforeReload)
        beforeReload();
    Load(filter_);
    return result;
}

bool KeyList::ReadTail(size_t* firstNewRow)
{
    // Only a tail after whole lines, with the header row in place, can join
    // the rows as they stand.
    // Own appends not yet shown would stand after another writer's lines.
    if (!seen_.Appendable() || rows_ < 1 || !ownAppended_.empty() || ownLost_)
        return false;
    Fd file{::open(state_.KeyFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        return false;
    const auto now = StampOfOpenFile(file.fd);
    const FileStamp& was = *seen_.Stamp;
    if (!now || !now->regular || now->device != was.device || now->inode != was.inode || now->size <= seen_.End)
        return false;
    // What was there is unchanged as far as the bytes before the old end tell:
    // a change before them would have moved them unless it kept every length.
    std::string bytes;
    if (!ReadAt(file.fd, seen_.End - static_cast<int64_t>(seen_.Last.size()), seen_.Last.size(), bytes)
        || bytes != seen_.Last)
        return false;
    if (!ReadAt(file.fd, seen_.End, static_cast<size_t>(now->size - seen_.End), bytes))
        return false;

    const bool idsCovered = state_.HighestIdComplete && state_.KeyFileStamp == seen_.Stamp;
    const int before = rows_;
    if (!AddRows(bytes))
        return false;   // a reload shows the error as a load does
    *firstNewRow = static_cast<size_t>(before);
    seen_.Extend(bytes);
    seen_.Stamp = now;
    if (idsCovered)
        state_.KeyFileStamp = now;
    return true;
}

bool KeyList::AddRows(std::string_view bytes)
{
    int row = rows_;
    try {
        khio::ForEachLine(bytes, [&](std::string_view line) {
            if (ParseKeyLine(state_, table_, line, filter_, row))
                ++row;
        });
    } catch (const ConvertError&) {
        return false;
    }
    if (row < 2) {
        table_.ClearRow(1);
        table_.SetRowCount(2);
    } else {
        table_.ClearRow(row);
        table_.SetRowCount(row);
    }
    rows_ = row;
    return true;
}
