// Line splitting: the loader's splitter against SplitLines, and the lines put
// back together give the text again (up to the CR of each CR LF).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "store/files/FileIO.h"
#include "store/base/Text.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    khfuzz::Input in(data, size);
    const std::string_view text = in.Rest();

    std::vector<std::string_view> lines;
    khio::ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    const std::vector<std::string> split = SplitLines(text);
    if (split.size() != lines.size())
        std::abort();
    size_t pos = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (split[i] != line || line.find('\n') != std::string_view::npos)
            std::abort();
        // Each line is the text's own bytes, followed by LF, CR LF or the end.
        if (line.data() != text.data() + pos)
            std::abort();
        pos += line.size();
        if (pos < text.size() && text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
            ++pos;
        if (pos < text.size()) {
            if (text[pos] != '\n')
                std::abort();
            ++pos;
        }
    }
    if (pos != text.size())
        std::abort();
    return 0;
}
