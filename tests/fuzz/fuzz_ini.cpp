// The INI reader over arbitrary bytes: the first line names a section and a
// key to look up, the rest is the file.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/listfile/IniFile.h"
#include "store/base/Text.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    khfuzz::Input in(data, size);
    const std::string_view all = in.Rest();
    const size_t nl = all.find('\n');
    const std::string_view query = nl == std::string_view::npos ? std::string_view() : all.substr(0, nl);
    const std::string_view text = nl == std::string_view::npos ? all : all.substr(nl + 1);
    const size_t eq = query.find('=');
    const std::string_view section = query.substr(0, eq);
    const std::string_view key = eq == std::string_view::npos ? std::string_view() : query.substr(eq + 1);

    const IniFile ini = IniFile::Parse(text);
    const auto value = ini.Value(section, key);
    const std::string read = ini.ReadString(section, key, "\x01");
    // A present value reads as itself; a missing one gives the default.
    if (value ? read != *value : read != "\x01")
        std::abort();
    // Names match without regard to case (of a to z).
    if (ini.Value(UpperAZ(section), LowerAZ(key)) != value)
        std::abort();
    // ReadInteger agrees with the strict number reading of the same value.
    const int32_t number = ini.ReadInteger(section, key, -7);
    if (value && !value->empty()) {
        const auto strict = TryStrToInt(*value);
        if (strict && number != *strict)
            std::abort();
    } else if (number != -7) {
        std::abort();
    }
    return 0;
}
