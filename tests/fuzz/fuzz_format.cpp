// The format routine: the template and its text arguments are the input's
// pieces between NUL bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "store/base/Errors.h"
#include "store/base/Format.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    khfuzz::Input in(data, size);
    std::string_view rest = in.Rest();
    std::vector<std::string> pieces;
    for (;;) {
        const size_t nul = rest.find('\0');
        pieces.emplace_back(rest.substr(0, nul));
        if (nul == std::string_view::npos)
            break;
        rest.remove_prefix(nul + 1);
    }
    const std::string tmpl = pieces.front();
    pieces.erase(pieces.begin());
    try {
        (void)Format(tmpl, pieces);
    } catch (const ConvertError&) {
    }
    return 0;
}
