#pragma once
// How a list wants its keys typed into another program: the keystroke between
// two blocks and the pause after each keystroke, from the list file's
// [Optionen] entries "Trenner" and "Tastenpause".

#include <cstdint>
#include <string>

class IniFile;

// What goes between two blocks of a key when it is typed.
enum class TypingSeparator {
    Tab,       // "Trenner=Tab": the Tab key, for boxes that move on at Tab
    Nothing,   // "Trenner=Nichts": boxes that move on by themselves
    Dash,      // "Trenner=Bindestrich": the key as it stands, dashes included
};

// The typing settings of one list.
struct TypingOptions {
    TypingSeparator Separator = TypingSeparator::Tab;
    int32_t DelayMs = 10;   // pause after each keystroke, 0..1000
};

// Reads the typing settings of the list file at path; never fails: a missing
// file, entry or unknown value takes the default, a pause out of range is
// clamped to 0..1000 ms.
TypingOptions ReadTypingOptions(const std::string& path);

// The same from a list file already read.
TypingOptions TypingOptionsOf(const IniFile& ini);
