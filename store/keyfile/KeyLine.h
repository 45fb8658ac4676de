#pragma once
// How one line of the key file divides into the cells of a table row: the id
// before the first separator, then every field after the group number. After
// each separator at most 255 characters are read; what lies beyond is never
// shown, so a separator there splits nothing.

#include <cstddef>
#include <string_view>

namespace keyline {

// Characters read after a separator.
inline constexpr size_t kMaxRest = 255;

// The text after the separator at `sep`, cut to kMaxRest characters.
inline std::string_view After(std::string_view text, size_t sep)
{
    return text.substr(sep + 1, kMaxRest);
}

// Calls f(text) for each cell of the line in column order, from the id on;
// f returns false to stop early. A line without separator yields an empty id
// and the whole line.
template <class F>
void ForEachCell(std::string_view line, char sep, F&& f)
{
    std::string_view rest = line;
    size_t p = line.find(sep);
    if (p == std::string_view::npos) {
        if (f(std::string_view()))
            f(line);
        return;
    }
    if (!f(line.substr(0, p)))
        return;
    rest = After(line, p);
    p = rest.find(sep);
    if (p != std::string_view::npos)
        rest = After(rest, p);   // the group number is not shown
    for (;;) {
        p = rest.find(sep);
        if (p == std::string_view::npos) {
            f(rest);
            return;
        }
        if (!f(rest.substr(0, p)))
            return;
        rest = After(rest, p);
    }
}

} // namespace keyline
