// Reading the typing settings of a list file.

#include <gtest/gtest.h>

#include "tests/store/TestFiles.h"
#include "store/listfile/TypingOptions.h"

using namespace testfiles;

namespace {

// Checks how the separator and the key delay are read from [Optionen], including what applies when
// an entry is missing or unusable. Each table row gets its own folder and file, and a second test
// puts the same entries under another section.
TEST(TypingOptionsFile, EntriesAndTheirDefaults)
{
    struct Case {
        const char* options;   // the [Optionen] lines, or nullptr for no file
        TypingSeparator separator;
        int32_t delay;
    };
    // Separator words match in any case and after quotes and blanks are dropped; an unknown or
    // empty word means Tab. The delay is held between 0 and 1000, so -5 gives 0 and 99999 gives
    // 1000, but a text that is no number gives the default 10.
    const Case cases[] = {
        {nullptr, TypingSeparator::Tab, 10},
        {"Titel=x\r\n", TypingSeparator::Tab, 10},
        {"Trenner=Tab\r\nTastenpause=25\r\n", TypingSeparator::Tab, 25},
        {"trenner=NICHTS\r\n", TypingSeparator::Nothing, 10},
        {"Trenner= \"Bindestrich\" \r\n", TypingSeparator::Dash, 10},
        {"Trenner=Leerzeichen\r\n", TypingSeparator::Tab, 10},
        {"Trenner=\r\n", TypingSeparator::Tab, 10},
        {"Tastenpause=0\r\n", TypingSeparator::Tab, 0},
        {"Tastenpause=-5\r\n", TypingSeparator::Tab, 0},
        {"Tastenpause=99999\r\n", TypingSeparator::Tab, 1000},
        {"Tastenpause=zehn\r\n", TypingSeparator::Tab, 10},
        {"Tastenpause=$20\r\n", TypingSeparator::Tab, 32},
    };
    for (const Case& c : cases) {
        // A new folder per row keeps the nullptr row from finding an earlier file.
        TempDir dir;
        const std::string ini = dir.File("liste.ini");
        if (c.options)
            WriteBytes(ini, std::string("[Gruppen]\r\n1=A\r\n[Optionen]\r\n") + c.options);
        const TypingOptions o = ReadTypingOptions(ini);
        const char* label = c.options ? c.options : "(no file)";
        EXPECT_EQ(o.Separator, c.separator) << label;
        EXPECT_EQ(o.DelayMs, c.delay) << label;
    }
}

TEST(TypingOptionsFile, EntriesOutsideOptionsDoNotCount)
{
    TempDir dir;
    const std::string ini = dir.File("liste.ini");
    // Both values differ from the defaults, so reading them from [Gruppen] would show.
    WriteBytes(ini, "[Gruppen]\r\nTrenner=Nichts\r\nTastenpause=50\r\n");
    const TypingOptions o = ReadTypingOptions(ini);
    EXPECT_EQ(o.Separator, TypingSeparator::Tab);
    EXPECT_EQ(o.DelayMs, 10);
}

} // namespace
