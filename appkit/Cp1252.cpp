#include "Cp1252.h"

#include <QFile>
#include <array>

#include "store/base/Errors.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; the five undefined ones keep their own code so
// that every byte survives a trip through QString.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of one character, or -1 when the code page has none.
int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QString FromCp1252(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned char b : bytes)
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b));
    return text;
}

std::string ToCp1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const int b = byteOf(c.unicode());
        bytes.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    return bytes;
}

bool CanEncodeCp1252(const QString& text)
{
    for (QChar c : text) {
        if (byteOf(c.unicode()) < 0)
            return false;
    }
    return true;
}

namespace {

// Lone low surrogates stand for the bytes 0x80..0xFF that are no valid UTF-8.
constexpr char16_t kEscapedByte = 0xDC00;

bool IsEscapedByte(const QString& text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    return c >= kEscapedByte + 0x80 && c <= kEscapedByte + 0xFF
           && (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode()));
}

// Length of the valid UTF-8 sequence at bytes[i], 0 when there is none there
// (overlong forms, surrogates and code points above U+10FFFF are not valid).
size_t Utf8SequenceAt(const std::string& bytes, size_t i)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;   // allowed range of the second byte
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (i + length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char b = at(i + k);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

} // namespace

QString FromPath(const std::string& path)
{
    const QByteArray raw = QByteArray::fromStdString(path);
    QString decoded = QFile::decodeName(raw);
    if (QFile::encodeName(decoded) == raw)
        return decoded;
    // The locale's decoding loses bytes (Qt takes file names as UTF-8 here):
    // decode what is valid UTF-8 and keep every other byte as an escape.
    decoded.clear();
    size_t i = 0;
    while (i < path.size()) {
        const size_t length = Utf8SequenceAt(path, i);
        if (length == 0) {
            decoded += QChar(char16_t(kEscapedByte + static_cast<unsigned char>(path[i])));
            ++i;
        } else {
            decoded += QString::fromUtf8(path.data() + i, static_cast<qsizetype>(length));
            i += length;
        }
    }
    return decoded;
}

std::string ToPath(const QString& path)
{
    std::string bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!IsEscapedByte(path, i))
            continue;
        bytes += QFile::encodeName(path.mid(runStart, i - runStart)).toStdString();
        bytes += static_cast<char>(path[i].unicode() - kEscapedByte);
        runStart = i + 1;
    }
    bytes += QFile::encodeName(path.mid(runStart)).toStdString();
    return bytes;
}

QStringList ArgumentsAsPaths(int argc, const char* const argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << FromPath(argv[i]);
    return args;
}

QString FirstCharOutsideCp1252(const QString& text)
{
    // By code point, so a character beyond the basic plane is named whole.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!CanEncodeCp1252(character))
            return character;
        i += length - 1;
    }
    return {};
}
