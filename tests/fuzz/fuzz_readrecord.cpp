// ReadRecord over an arbitrary key file, for an id taken from the input.

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "store/files/FileIO.h"
#include "store/keyfile/KeyFile.h"
#include "store/base/Text.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static khfuzz::MemFile file;
    khfuzz::Input in(data, size);
    const uint8_t small = in.Byte();
    // Mostly small ids, which the file is likely to hold.
    const int32_t id = (small & 0x80) ? in.Int32() : small;
    const std::string_view text = in.Rest();
    file.Set(text);

    ListState state;
    state.KeyFileName = file.Path();
    const auto record = ReadRecord(state, id);
    // A record is found exactly when a line after the header starts with the id
    // as a whole number before its first separator.
    bool listed = false;
    bool header = true;
    khio::ForEachLine(text, [&](std::string_view line) {
        if (std::exchange(header, false))
            return;
        const size_t sep = line.find(';');
        if (sep != std::string_view::npos && TryStrToInt(line.substr(0, sep)) == id)
            listed = true;
    });
    if (listed != record.has_value())
        std::abort();
    if (record && (record->Key.find(';') != std::string::npos || record->Remark.find(';') != std::string::npos))
        std::abort();
    return 0;
}
