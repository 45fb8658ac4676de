// Whole numbers: the strict and the lenient reading against each other and
// against the number's own decimal text.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/base/Errors.h"
#include "store/base/Text.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    khfuzz::Input in(data, size);
    const std::string_view text = in.Rest();

    const auto strict = TryStrToInt(text);
    // The lenient reading never fails; overflow in it is for UBSan to catch.
    (void)IdValue(text);
    try {
        const int32_t raised = StrToInt(text);
        if (!strict || raised != *strict)
            std::abort();
    } catch (const ConvertError&) {
        if (strict)
            std::abort();
    }
    if (strict) {
        const std::string decimal = IntToStr(*strict);
        if (TryStrToInt(decimal) != strict || IdValue(decimal) != *strict)
            std::abort();
    }
    return 0;
}
