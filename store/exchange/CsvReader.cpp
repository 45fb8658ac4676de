#include "store/exchange/CsvReader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/exchange/CsvCells.h"
#include "store/base/Errors.h"

namespace {

// Length of the UTF-8 sequence at text[i] when it is valid, 0 when not, and
// -1 when it is cut off by the end of the text.
int Utf8Length(std::string_view text, size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80)
        return 1;
    int len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (len == 0)
        return 0;
    for (int k = 1; k < len; ++k) {
        if (i + k >= text.size())
            return -1;
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        // Overlong forms and surrogates are not UTF-8.
        if (k == 1 && ((b == 0xE0 && c < 0xA0) || (b == 0xED && c >= 0xA0) || (b == 0xF0 && c < 0x90)
                       || (b == 0xF4 && c >= 0x90)))
            return 0;
    }
    return len;
}

bool IsValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const int len = Utf8Length(text, i);
        if (len < 0)
            return true;   // the head ends inside a character
        if (len == 0)
            return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    auto unit = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        AppendUtf8Char(out, cp);
    }
    return out;
}

// Where the plain run from pos ends: at the separator, a line end or the end
// of the text. Sixteen bytes at a time where it can, as most of a large file
// is plain runs.
size_t PlainRunEnd(std::string_view text, size_t pos, char sep)
{
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi8(sep);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (pos + 16 <= text.size()) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, s), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (const int mask = _mm_movemask_epi8(hit))
            return pos + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        pos += 16;
    }
#endif
    while (pos < text.size() && text[pos] != sep && text[pos] != '\r' && text[pos] != '\n')
        ++pos;
    return pos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

CsvEncoding DetectEncoding(std::string_view head)
{
    if (head.starts_with("\xEF\xBB\xBF"))
        return CsvEncoding::Utf8;
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
        return CsvEncoding::Utf16;
    return IsValidUtf8(head) ? CsvEncoding::Utf8 : CsvEncoding::Cp1252;
}

std::string DecodeCsvBytes(std::string bytes, CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Utf8:
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        return bytes;
    case CsvEncoding::Utf16: {
        const bool big = bytes.starts_with("\xFE\xFF");
        const size_t skip = big || bytes.starts_with("\xFF\xFE") ? 2 : 0;
        return Utf16ToUtf8(std::string_view(bytes).substr(skip), big);
    }
    case CsvEncoding::Cp1252:
        break;
    }
    return bytes;
}

bool LooksLikeText(std::string_view text)
{
    size_t control = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A)
            ++control;
    }
    return control * 16 <= text.size();
}

bool IsBlankText(std::string_view text)
{
    for (char c : text)
        if (!IsBlank(c))
            return false;
    return true;
}

char DetectSeparator(std::string_view text)
{
    constexpr size_t kRows = 20;
    char best = ',';
    size_t bestFields = 1;
    std::vector<std::string> fields;
    for (char sep : {';', ',', '\t'}) {
        CsvCursor rows(text, sep);
        size_t count = 0;
        bool same = true;
        for (size_t n = 0; n < kRows && rows.Next(fields);) {
            if (fields.size() == 1 && fields[0].empty())
                continue;   // blank lines say nothing
            if (rows.LastRowUnended() && n > 0)
                break;      // a row cut off at the end of a head
            if (count == 0)
                count = fields.size();
            else if (fields.size() != count)
                same = false;
            ++n;
        }
        if (same && count > bestFields) {
            best = sep;
            bestFields = count;
        }
    }
    return best;
}

bool CsvCursor::Next(std::vector<std::string>& fields)
{
    if (!Next(views_))
        return false;
    fields.resize(views_.size());
    for (size_t i = 0; i < views_.size(); ++i)
        fields[i].assign(views_[i]);
    return true;
}

std::string& CsvCursor::Pooled(size_t& pooled)
{
    if (pool_.size() <= pooled)
        pool_.emplace_back();
    std::string& s = pool_[pooled++];
    s.clear();
    return s;
}

// Whether a closing mark followed by what is at pos ends its field.
bool CsvCursor::ClosesField(size_t pos) const
{
    return pos >= text_.size() || text_[pos] == sep_ || text_[pos] == '\r' || text_[pos] == '\n';
}

bool CsvCursor::SpansLines(size_t from, size_t to) const
{
    const std::string_view span = text_.substr(from, to - from);
    return span.find_first_of("\r\n") != std::string_view::npos;
}

void CsvCursor::NoteUnclosed(size_t at)
{
    for (; lineScan_ < at; ++lineScan_) {
        const char c = text_[lineScan_];
        if (c == '\n' || (c == '\r' && (lineScan_ + 1 >= text_.size() || text_[lineScan_ + 1] != '\n')))
            ++line_;
    }
    ++unclosedQuotes_;
    if (unclosedLines_.size() < kUnclosedQuoteLinesKept)
        unclosedLines_.push_back(line_);
}

// A field that starts with a quotation mark, pos_ on it; the text between the
// marks when nothing had to be undone, else the field built in the pool. A
// mark that closes nothing sets `unclosed` and leaves pos_ anywhere.
std::string_view CsvCursor::QuotedField(size_t& pooled, bool& unclosed)
{
    const size_t open = pos_++;
    size_t close = text_.find('"', pos_);
    if (close == std::string_view::npos) {
        unclosed = true;
        return {};
    }
    if (close + 1 >= text_.size() || text_[close + 1] != '"') {
        // A closing mark with text after it on a later line is most likely
        // the opening mark of a field further down.
        if (!ClosesField(close + 1) && SpansLines(open, close)) {
            unclosed = true;
            return {};
        }
        const std::string_view inner = text_.substr(pos_, close - pos_);
        pos_ = close + 1;
        return inner;
    }
    std::string& built = Pooled(pooled);
    for (;;) {
        if (close == std::string_view::npos) {
            unclosed = true;
            return {};
        }
        built.append(text_.substr(pos_, close - pos_));
        pos_ = close + 1;
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            if (!ClosesField(pos_) && SpansLines(open, close))
                unclosed = true;
            break;
        }
        built += '"';
        ++pos_;
        close = text_.find('"', pos_);
    }
    return built;
}

bool CsvCursor::Next(std::vector<std::string_view>& fields)
{
    if (pos_ >= text_.size())
        return false;
    fields.clear();
    size_t pooled = 0;
    unended_ = true;
    for (;;) {
        std::string_view field;
        bool quoted = pos_ < text_.size() && text_[pos_] == '"';
        if (quoted) {
            const size_t open = pos_;
            bool unclosed = false;
            field = QuotedField(pooled, unclosed);
            if (unclosed) {
                // Read as a plain field, the mark kept, so it swallows no row.
                NoteUnclosed(open);
                pos_ = open;
                quoted = false;
                field = {};
            }
        }
        // The plain run up to the next character that means something; after
        // a closing mark it is appended to the quoted text.
        const size_t end = PlainRunEnd(text_, pos_, sep_);
        if (end > pos_) {
            const std::string_view run = text_.substr(pos_, end - pos_);
            if (!quoted) {
                field = run;
            } else if (pooled > 0 && field.data() == pool_[pooled - 1].data()) {
                field = pool_[pooled - 1].append(run);
            } else {
                std::string& built = Pooled(pooled);
                built.append(field).append(run);
                field = built;
            }
            pos_ = end;
        }
        fields.push_back(field);
        if (pos_ >= text_.size())
            break;
        const char c = text_[pos_];
        if (c == sep_) {
            ++pos_;
            continue;
        }
        pos_ += c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
        unended_ = false;
        break;
    }
    return true;
}

std::string ReadFileHead(const std::string& path, size_t maxBytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::FromErrno(errno, path);
    std::string head(maxBytes, '\0');
    size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, head.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            throw FileError::FromErrno(code, path);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    head.resize(got);
    return head;
}
