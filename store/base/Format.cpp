/*
 * Fills "%s" templates in one pass from left to right, copying plain bytes and putting texts from
 * args in place of directives. The parts of a directive are read in a fixed order: index with
 * colon, minus sign, width, point with precision, type letter. The position i moves past each part
 * as it is read, and nextArg carries the argument position from one directive to the next.
 */
#include "store/base/Format.h"

#include <algorithm>

#include "store/base/Errors.h"

namespace {

// No parameter template needs more; a larger width would let a few bytes in a
// list file ask for gigabytes of padding.
constexpr int kMaxWidth = 4096;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of decimal digits at i; false when there is none.
bool ReadNumber(std::string_view t, size_t& i, int& value)
{
    if (i >= t.size() || !IsDigit(t[i]))
        return false;
    int64_t v = 0;
    while (i < t.size() && IsDigit(t[i])) {
        // Saturates at 1 << 30 instead of overflowing, while the loop still consumes the remaining
        // digits, so i ends behind the whole run.
        v = std::min<int64_t>(v * 10 + (t[i] - '0'), 1 << 30);
        ++i;
    }
    value = static_cast<int>(v);
    return true;
}

} // namespace

std::string Format(std::string_view tmpl, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(tmpl.size() + 16);
    size_t i = 0;
    const size_t n = tmpl.size();
    size_t nextArg = 0;
    while (i < n) {
        char c = tmpl[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const size_t start = i;
        ++i;
        if (i >= n)
            break;
        if (tmpl[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        int index = -1, width = -1, precision = -1, num = 0;
        bool left = false;
        bool widthRead = false;
        // A leading number is an index if a colon follows, otherwise it is already the width:
        // "%1:5s" pads args[1] to 5 bytes, "%5s" pads the next argument.
        if (ReadNumber(tmpl, i, num)) {
            if (i < n && tmpl[i] == ':') {
                index = num;
                ++i;
            } else {
                width = num;
                widthRead = true;
            }
        }
        if (!widthRead) {
            if (i < n && tmpl[i] == '-') {
                left = true;
                ++i;
            }
            if (ReadNumber(tmpl, i, num))
                width = num;
        }
        if (i < n && tmpl[i] == '.') {
            ++i;
            precision = 0;
            // Without digits the precision stays 0, so "%.s" gives an empty text.
            ReadNumber(tmpl, i, precision);
        }
        if (i >= n)
            break; // an unfinished directive ends the result
        const char type = tmpl[i];
        ++i;
        const std::string directive(tmpl.substr(start, std::min<size_t>(i - start, 31)));
        const size_t argIndex = index >= 0 ? static_cast<size_t>(index) : nextArg;
        // An explicit index also moves the running position: "%2:s%s" takes args[2] and then
        // args[3].
        nextArg = argIndex + 1;
        if (argIndex >= args.size())
            throw ConvertError(Say(MessageCode::NoArgumentForFormat, {directive}));
        if ((type != 's' && type != 'S') || width > kMaxWidth || precision > kMaxWidth)
            throw ConvertError(Say(MessageCode::BadFormat, {directive}));
        std::string_view value = args[argIndex];
        if (precision >= 0 && value.size() > static_cast<size_t>(precision))
            value = value.substr(0, precision);
        // The comparison comes before the subtraction because size_t would wrap when the value is
        // longer than the width.
        const size_t pad = width > 0 && static_cast<size_t>(width) > value.size() ? width - value.size() : 0;
        if (!left)
            out.append(pad, ' ');
        out.append(value);
        if (left)
            out.append(pad, ' ');
    }
    return out;
}
