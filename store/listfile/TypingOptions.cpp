/*
 * Turns the [Optionen] entries of a list file into typing options, starting from the defaults so
 * that whatever is missing keeps them.
 */
#include "store/listfile/TypingOptions.h"

#include "store/listfile/IniFile.h"
#include "store/base/Text.h"

#include <algorithm>

TypingOptions ReadTypingOptions(const std::string& path)
{
    return TypingOptionsOf(IniFile::Load(path));
}

TypingOptions TypingOptionsOf(const IniFile& ini)
{
    TypingOptions options;
    // Values are matched without regard to case, as the entry names are.
    const std::string separator = LowerAZ(ini.ReadString("Optionen", "Trenner", "Tab"));
    // Another word, "tab" included, matches neither branch and leaves Tab.
    if (separator == "nichts")
        options.Separator = TypingSeparator::Nothing;
    else if (separator == "bindestrich")
        options.Separator = TypingSeparator::Dash;
    const int32_t delay = ini.ReadInteger("Optionen", "Tastenpause", options.DelayMs);
    // A pause of -5 becomes 0 and one of 5000 becomes 1000.
    options.DelayMs = std::clamp<int32_t>(delay, 0, 1000);
    return options;
}
