/*
 * Trims, changes case, reads numbers and splits lines on raw bytes, without regard to the locale.
 * Both number readings share ScanNumber, which reports what it found without judging it; IdValue
 * then clamps and forgives, while TryStrToInt refuses, and StrToInt turns that refusal into an
 * exception.
 */
#include "store/base/Text.h"

#include <cstdint>
#include <limits>

#include "store/base/Errors.h"

std::string Trim(std::string_view text)
{
    size_t b = 0, e = text.size();
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and umlauts at
    // the ends would be trimmed as blanks.
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return std::string(text.substr(b, e - b));
}

std::string UpperAZ(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerAZ(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Magnitudes are capped here so that long digit runs cannot overflow; anything
// at the cap is out of the 32-bit range anyway.
constexpr int64_t kCap = int64_t(1) << 40;

// What ScanNumber found. The magnitude carries no sign, and whole implies anyDigit, so "-" or "0x"
// alone is not a number.
struct Scan {
    bool negative = false;
    bool anyDigit = false;
    bool whole = false;   // the digits run to the end of the text
    int64_t magnitude = 0;
};

// Shared reading of blanks, sign, radix prefix and digits. allowBareX lets a
// lone "x"/"X" mark hexadecimal, which the strict reading accepts.
Scan ScanNumber(std::string_view t, bool allowBareX)
{
    Scan s;
    // Ids and group numbers are short runs of decimal digits: read those
    // directly, everything else takes the full path below.
    if (!t.empty() && t.size() <= 9) {
        // Nine digits give at most 999999999, so neither overflow nor the cap needs checking here.
        int64_t v = 0;
        size_t i = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            v = v * 10 + (t[i++] - '0');
        if (i == t.size()) {
            s.anyDigit = s.whole = true;
            s.magnitude = v;
            return s;
        }
    }
    size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        s.negative = t[i] == '-';
        ++i;
    }
    int radix = 10;
    if (i < t.size() && t[i] == '$') {
        radix = 16;
        ++i;
    } else if (allowBareX && i < t.size() && (t[i] == 'x' || t[i] == 'X')) {
        radix = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        radix = 16;
        i += 2;
    }
    while (i < t.size()) {
        int d = radix == 16 ? HexDigit(t[i]) : ((t[i] >= '0' && t[i] <= '9') ? t[i] - '0' : -1);
        if (d < 0)
            break;
        s.anyDigit = true;
        // The magnitude is at most kCap before this step, so even times 16 it stays far within 64
        // bits.
        s.magnitude = s.magnitude * radix + d;
        if (s.magnitude > kCap)
            s.magnitude = kCap;
        ++i;
    }
    s.whole = s.anyDigit && i == t.size();
    return s;
}

} // namespace

int32_t IdValue(std::string_view text)
{
    Scan s = ScanNumber(text, false);
    int64_t v = s.magnitude;
    // "-12" gives -12, but "-12a" gives 12.
    if (s.whole && s.negative)
        v = -v;
    // Out-of-range values are clamped here: "3000000000" becomes 2147483647, whereas TryStrToInt
    // returns nothing for it.
    if (v > std::numeric_limits<int32_t>::max())
        v = std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        v = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

std::optional<int32_t> TryStrToInt(std::string_view text)
{
    Scan s = ScanNumber(text, true);
    if (!s.whole)
        return std::nullopt;
    // The sign is applied in 64 bits before the range check, so "-2147483648" is accepted.
    // "$FFFFFFFF" is 4294967295 and refused, not read as -1.
    int64_t v = s.negative ? -s.magnitude : s.magnitude;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

int32_t StrToInt(std::string_view text)
{
    if (auto v = TryStrToInt(text))
        return *v;
    throw ConvertError::NotAnInteger(std::string(text));
}

std::string IntToStr(int64_t value)
{
    return std::to_string(value);
}

// "a\r\n\nb" gives "a", "" and "b"; "a\n" gives just "a", and an empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        size_t lineEnd = end;
        // A CR is dropped only before an LF, so a last line "a\r" keeps it. The check against pos
        // prevents a read before the text when it begins with LF.
        if (nl != std::string_view::npos && lineEnd > pos && text[lineEnd - 1] == '\r')
            --lineEnd;
        lines.emplace_back(text.substr(pos, lineEnd - pos));
        if (nl == std::string_view::npos)
            break;
        pos = nl + 1;
    }
    return lines;
}
