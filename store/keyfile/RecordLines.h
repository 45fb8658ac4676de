#pragma once
// The one reader of a key file's record lines: the header line passed over,
// each line after it split into its id text and what follows the id.

#include <string_view>
#include <utility>

#include "store/files/FileIO.h"

// One line after the header: the id text before the first separator and the
// rest after it. A line without separator has no id (HasId false, Rest empty).
struct RecordLineParts {
    std::string_view Line;
    std::string_view IdText;
    std::string_view Rest;
    bool HasId = false;
};

// Splits one record line at its first separator.
inline RecordLineParts SplitRecordLine(std::string_view line, char separator)
{
    const size_t p = line.find(separator);
    if (p == std::string_view::npos)
        return {line, {}, {}, false};
    return {line, line.substr(0, p), line.substr(p + 1), true};
}

// Reads a key file's content whole or a piece of whole lines at a time; only
// the very first line fed is the header.
class RecordLineReader {
public:
    explicit RecordLineReader(char separator) : separator_(separator) {}

    // Calls f(RecordLineParts) for each line of `lines` after the header.
    template <class F>
    void Feed(std::string_view lines, F&& f)
    {
        khio::ForEachLine(lines, [&](std::string_view line) {
            if (!std::exchange(header_, false))
                f(SplitRecordLine(line, separator_));
        });
    }

private:
    char separator_;
    bool header_ = true;
};
