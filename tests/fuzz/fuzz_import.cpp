// Import over real files: the input (after a few option bytes) is the import
// file; afterwards the key file must still load, with every record's id new.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/exchange/Import.h"
#include "store/keyfile/KeyFile.h"
#include "store/base/Text.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The bytes are Windows-1252, where \xFC is the ü, with CR LF line ends. The ID check below skips
// this line by position and does not look at its text.
const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string keyFile = khfuzz::ScratchFolder() + "/keylist.txt";
    static const std::string importFile = khfuzz::ScratchFolder() + "/import.txt";
    khfuzz::Input in(data, size);
    // One byte sets all options, partly from overlapping bits. With 0x4D (77), 77 % 3 = 2 picks
    // the comma, bit 4 is set so keys become upper case, 77 >> 3 = 9 gives group 0, and 0x40 sets
    // the remark "Std".
    const uint8_t flags = in.Byte();
    static const char separators[] = {'\t', ';', ','};

    ListState state;
    state.KeyFileName = keyFile;
    // Matches the id of the one record written below, so ids the import hands out have to lie
    // above 5.
    state.HighestId = 5;
    ImportOptions options;
    options.FileName = importFile;
    options.ImportSeparator = separators[flags % 3];
    options.UpperCase = (flags & 4) != 0;
    options.Group = (flags >> 3) % 3;
    options.Manufacturer = "Herst";
    options.Program = "Prog";
    options.DefaultRemark = (flags & 0x40) ? "Std" : "";
    WriteFile(keyFile, kHeader + "5;1;a;b;c;d;\r\n");
    WriteFile(importFile, in.Rest());

    // A refused import is a valid outcome and the checks still run after it. LoadRows further down
    // stands outside the try, so an error there ends the run as a finding.
    try {
        ImportKeys(state, options);
    } catch (const AppError&) {
    }

    ListState loaded;
    loaded.KeyFileName = keyFile;
    KeyTable table;
    LoadRows(loaded, table, 0);
    // No id beyond those handed out, and none twice.
    if (loaded.HighestId > state.HighestId)
        std::abort();
    std::set<int32_t> ids;
    bool header = true;
    khio::ForEachLine(khio::ReadFile(keyFile), [&](std::string_view line) {
        if (std::exchange(header, false))
            return;
        if (!ids.insert(IdValue(line.substr(0, line.find(';')))).second)
            std::abort();
    });
    return 0;
}
