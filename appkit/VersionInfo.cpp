#include "VersionInfo.h"

#include <QByteArray>
#include <QFile>

namespace {

constexpr quint16 kShnXIndex = 0xffff;    // the real string table index lies in section 0
constexpr quint32 kShtNoBits = 8;         // a section that occupies no file bytes
// A real version block is a few hundred bytes and a name table rarely more than
// some kilobytes; larger claims come from a spoiled file and are not read.
constexpr quint64 kMaxVersionBlock = 64 * 1024;
constexpr quint64 kMaxNameTable = 16 * 1024 * 1024;

// The fields of an ELF file that lead to one section, in either class and byte order.
class ElfFile {
public:
    explicit ElfFile(const QString& path) : file_(path) {}

    // The bytes of the section named wanted; nothing when the file is no
    // readable ELF file or has no such section within its bounds.
    std::optional<QByteArray> section(const QByteArray& wanted)
    {
        if (!file_.open(QIODevice::ReadOnly) || !readHeader())
            return std::nullopt;
        const auto table = bytesAt(shoff_, quint64(shnum_) * shentsize_);
        if (!table)
            return std::nullopt;
        const auto names = sectionBytes(*table, shstrndx_, kMaxNameTable);
        if (!names)
            return std::nullopt;
        for (quint64 i = 1; i < shnum_; ++i) {
            if (nameAt(*names, word(*table, i * shentsize_, 4)) == wanted)
                return sectionBytes(*table, i, kMaxVersionBlock);
        }
        return std::nullopt;
    }

private:
    bool readHeader()
    {
        auto head = bytesAt(0, 52);   // the smaller, 32-bit header
        if (!head || !head->startsWith(QByteArray("\x7f" "ELF", 4)))
            return false;
        const char cls = head->at(4), data = head->at(5);
        if ((cls != 1 && cls != 2) || (data != 1 && data != 2))
            return false;
        wide_ = cls == 2;
        bigEndian_ = data == 2;
        if (wide_ && !(head = bytesAt(0, 64)))
            return false;
        const QByteArray& h = *head;
        shoff_ = wide_ ? word(h, 0x28, 8) : word(h, 0x20, 4);
        shentsize_ = word(h, wide_ ? 0x3a : 0x2e, 2);
        shnum_ = word(h, wide_ ? 0x3c : 0x30, 2);
        shstrndx_ = word(h, wide_ ? 0x3e : 0x32, 2);
        if (shoff_ == 0 || shentsize_ < quint64(wide_ ? 64 : 40))
            return false;
        if (shnum_ == 0 || shstrndx_ == kShnXIndex) {
            // Many sections: the real count and index sit in the first section header.
            const auto first = bytesAt(shoff_, shentsize_);
            if (!first)
                return false;
            if (shnum_ == 0)
                shnum_ = wide_ ? word(*first, 32, 8) : word(*first, 20, 4);
            if (shstrndx_ == kShnXIndex)
                shstrndx_ = word(*first, wide_ ? 40 : 24, 4);
        }
        // Guards the size of the header table against overflow before it is read.
        return shnum_ > 0 && shnum_ <= quint64(file_.size()) / shentsize_ && shstrndx_ < shnum_;
    }

    // The bytes of section index of the header table, when it has file bytes
    // within the file and at most limit of them.
    std::optional<QByteArray> sectionBytes(const QByteArray& table, quint64 index, quint64 limit)
    {
        const quint64 at = index * shentsize_;
        if (word(table, at + 4, 4) == kShtNoBits)
            return std::nullopt;
        const quint64 offset = wide_ ? word(table, at + 24, 8) : word(table, at + 16, 4);
        const quint64 size = wide_ ? word(table, at + 32, 8) : word(table, at + 20, 4);
        if (size > limit)
            return std::nullopt;
        return bytesAt(offset, size);
    }

    static QByteArray nameAt(const QByteArray& names, quint64 offset)
    {
        if (offset >= quint64(names.size()))
            return {};
        const qsizetype start = qsizetype(offset);
        const qsizetype end = names.indexOf('\0', start);
        return end < 0 ? QByteArray() : names.mid(start, end - start);
    }

    // Exactly size bytes from offset, or nothing when they do not all lie in the file.
    std::optional<QByteArray> bytesAt(quint64 offset, quint64 size)
    {
        const quint64 fileSize = quint64(file_.size());
        if (offset > fileSize || size > fileSize - offset)
            return std::nullopt;
        if (!file_.seek(qint64(offset)))
            return std::nullopt;
        QByteArray bytes = file_.read(qint64(size));
        if (quint64(bytes.size()) != size)
            return std::nullopt;
        return bytes;
    }

    // An unsigned field of width bytes at offset, in the file's byte order;
    // callers only ask within bounds they checked.
    quint64 word(const QByteArray& bytes, quint64 offset, int width) const
    {
        quint64 value = 0;
        for (int i = 0; i < width; ++i) {
            const int k = bigEndian_ ? i : width - 1 - i;
            value = (value << 8) | quint8(bytes[qsizetype(offset) + k]);
        }
        return value;
    }

    QFile file_;
    bool wide_ = false;
    bool bigEndian_ = false;
    quint64 shoff_ = 0;
    quint64 shentsize_ = 0;
    quint64 shnum_ = 0;
    quint64 shstrndx_ = 0;
};

} // namespace

VersionValues ParseVersionBlock(const QByteArray& block)
{
    VersionValues values;
    for (const QByteArray& entry : block.split('\0')) {
        const qsizetype eq = entry.indexOf('=');
        if (eq <= 0)
            continue;
        values[QString::fromUtf8(entry.left(eq))] = QString::fromUtf8(entry.mid(eq + 1));
    }
    return values;
}

std::optional<VersionValues> ReadVersionInfo(const QString& path)
{
    ElfFile elf(path);
    const auto block = elf.section(QByteArrayLiteral(KEYHOARDS_VERSION_SECTION));
    if (!block || block->isEmpty())
        return std::nullopt;
    return ParseVersionBlock(*block);
}
