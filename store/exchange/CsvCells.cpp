#include "store/exchange/CsvCells.h"
#include "store/keyfile/KeyRecord.h"

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Unicode code points of Windows-1252 bytes 0x80..0x9F; the five undefined
// bytes stand for the control characters of the same code, as the export
// writes them.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The letter without its accent for U+0100..U+017F (Latin Extended-A).
constexpr char kLatinA[] = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOo"
                           "OoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(sizeof kLatinA == 0x80 + 1);

constexpr char kUnknown = '?';

// The Windows-1252 byte for a code point, or -1 when it has none.
int Cp1252Byte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

// The closest Windows-1252 character for one it has not.
char Closest(char32_t cp)
{
    if (cp >= 0x100 && cp < 0x180)
        return kLatinA[cp - 0x100];
    if ((cp >= 0x2010 && cp <= 0x2012) || cp == 0x2212)
        return '-';
    if ((cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000)
        return ' ';
    if (cp == 0x2032)
        return '\'';
    if (cp == 0x2033)
        return '"';
    return kUnknown;
}

// Reads one UTF-8 character at text[i], moving i past it; U+FFFD for a byte
// that starts no valid character (i then moves by one).
char32_t NextUtf8(std::string_view text, size_t& i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    const int len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    char32_t cp = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    if (len == 0 || i + static_cast<size_t>(len) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = cp << 6 | (c & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(len);
    return cp;
}

// For each byte, whether a cell needs more than a copy from there on.
struct StopTables {
    bool Utf8[256] = {};
    bool Utf8Keep[256] = {};
    bool Cp1252[256] = {};
    bool Cp1252Keep[256] = {};
};

constexpr StopTables MakeStops()
{
    StopTables t;
    for (int c = 0; c < 256; ++c) {
        const bool lineEnd = c == '\r' || c == '\n';
        t.Utf8Keep[c] = lineEnd || c >= 0x80;
        t.Utf8[c] = t.Utf8Keep[c] || c == kKeyFileSeparator;
        t.Cp1252Keep[c] = lineEnd;
        t.Cp1252[c] = lineEnd || c == kKeyFileSeparator;
    }
    return t;
}

constexpr StopTables kStops = MakeStops();

} // namespace

void AppendUtf8Char(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool ToKeyFileText(std::string_view cell, bool utf8, std::string& out, bool keepSemicolon)
{
    const KeyFileCell taken = KeyFileText(cell, utf8, out, keepSemicolon);
    if (taken.Text.data() != out.data())
        out.assign(taken.Text);
    return taken.Replaced;
}

KeyFileCell KeyFileText(std::string_view cell, bool utf8, std::string& buffer, bool keepSemicolon)
{
    // Most cells hold nothing to replace and are taken as they are. A
    // Windows-1252 byte stands for itself, so there only line ends and ";"
    // mean work; in UTF-8 every byte from 0x80 on does as well.
    const auto& stops = utf8 ? (keepSemicolon ? kStops.Utf8Keep : kStops.Utf8)
                             : (keepSemicolon ? kStops.Cp1252Keep : kStops.Cp1252);
    size_t plain = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time up to the block holding the first stop.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i semicolon = _mm_set1_epi8(keepSemicolon ? '\n' : kKeyFileSeparator);
    while (plain + 16 <= cell.size()) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell.data() + plain));
        const __m128i hit =
            _mm_or_si128(_mm_cmpeq_epi8(v, semicolon), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (_mm_movemask_epi8(hit) != 0 || (utf8 && _mm_movemask_epi8(v) != 0))
            break;
        plain += 16;
    }
#endif
    while (plain < cell.size() && !stops[static_cast<unsigned char>(cell[plain])])
        ++plain;
    if (plain == cell.size())
        return {cell, false};
    buffer.assign(cell.substr(0, plain));
    cell.remove_prefix(plain);
    bool replaced = false;
    for (size_t i = 0; i < cell.size();) {
        char32_t cp;
        if (utf8) {
            cp = NextUtf8(cell, i);
        } else {
            cp = static_cast<unsigned char>(cell[i++]);
            if (cp >= 0x80 && cp < 0xA0)
                cp = kHigh[cp - 0x80];
        }
        if (cp == '\r' || cp == '\n' || cp == 0x2028 || cp == 0x2029) {
            if (cp == '\r' && i < cell.size() && cell[i] == '\n')
                ++i;
            buffer += ' ';
            replaced = true;
        } else if (cp == static_cast<char32_t>(kKeyFileSeparator) && !keepSemicolon) {
            buffer += ',';
            replaced = true;
        } else if (const int byte = Cp1252Byte(cp); byte >= 0) {
            buffer += static_cast<char>(byte);
        } else {
            buffer += Closest(cp);
            replaced = true;
        }
    }
    return {buffer, replaced};
}

std::string CellForDisplay(std::string_view cell, bool utf8)
{
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size();) {
        if (utf8) {
            AppendUtf8Char(out, NextUtf8(cell, i));
        } else {
            const auto b = static_cast<unsigned char>(cell[i++]);
            AppendUtf8Char(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
        }
    }
    return out;
}
