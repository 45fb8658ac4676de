#pragma once
// Text rules shared by every part of the program. All text is Windows-1252
// bytes in std::string; comparisons are byte-wise.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Removes every byte of code 32 or less from both ends.
std::string Trim(std::string_view text);

// Turns only the letters a to z into capitals; umlauts and everything else stay.
std::string UpperAZ(std::string_view text);

// Turns only the letters A to Z into small letters.
std::string LowerAZ(std::string_view text);

// The lenient reading of an id text: leading blanks skipped, optional sign,
// decimal digits or hex after "$"/"0x", value of the digits up to the first
// other character, 0 without digits; the sign counts only if the whole text
// is a number. Never fails.
int32_t IdValue(std::string_view text);

// The strict reading of a whole number: leading blanks, optional sign, decimal
// digits or hex after "$", "x", "X", "0x", "0X", nothing after the last digit,
// within signed 32 bits. Empty when the text is not such a number.
std::optional<int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, but raises ConvertError "'<text>' ist kein gültiger Integerwert".
int32_t StrToInt(std::string_view text);

// Decimal text of a number, without leading zeros.
std::string IntToStr(int64_t value);

// Splits text into lines ended by CR LF or LF (a CR before LF is not part of
// the line); a last line without line end counts, an empty last piece does not.
std::vector<std::string> SplitLines(std::string_view text);
