/*
 * Names the known sync engines for display and cuts a conflict copy's path down to its file name.
 */
#include "store/ConflictCopies.h"

std::optional<ConflictCopy> RecogniseConflictName(std::string_view, std::string_view)
{
    return std::nullopt;
}

std::vector<ConflictCopy> FindConflictCopies(const std::string&, const std::string&)
{
    return {};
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

std::string ConflictTimeText(const ConflictCopy&)
{
    return {};
}

std::string ConflictSortKey(const ConflictCopy&)
{
    return {};
}

std::string ConflictFileName(const ConflictCopy& copy)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    return copy.Path.substr(copy.Path.rfind('/') + 1);
}
