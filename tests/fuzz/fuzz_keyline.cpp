// Key file lines: every line through ParseKeyLine, and the whole input as a
// key file through LoadRows, under a group filter taken from the first byte.

#include <cstdint>
#include <cstdlib>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/keyfile/KeyFile.h"
#include "store/base/Text.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static khfuzz::MemFile file;
    khfuzz::Input in(data, size);
    const int filter = in.Byte() % 4;
    const std::string_view text = in.Rest();

    ListState state;
    KeyTable table;
    int row = 0;
    try {
        khio::ForEachLine(text, [&](std::string_view line) {
            if (ParseKeyLine(state, table, line, filter, row))
                ++row;
        });
    } catch (const ConvertError&) {
    }
    const int32_t highestByLines = state.HighestId;

    file.Set(text);
    ListState loaded;
    loaded.KeyFileName = file.Path();
    KeyTable shown;
    bool converted = true;
    try {
        LoadRows(loaded, shown, filter);
    } catch (const ConvertError&) {
        converted = false;
    }
    // Even a load that stops early has looked at every id in the file.
    if (!loaded.HighestIdComplete || loaded.HighestId < highestByLines)
        std::abort();
    if (converted && (shown.RowCount() < 2 || shown.FixedRows() != 1))
        std::abort();
    for (int r = 0; r < shown.RowCount(); ++r)
        for (int c = 0; c <= shown.CellColumns(); ++c)
            if (shown.Cell(r, ColumnAt(c)).find('\n') != std::string_view::npos)
                std::abort();
    return 0;
}
