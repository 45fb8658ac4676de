/*
 * Lays out an ELF file in memory as header, section bytes, padding and section header table, then
 * fills in the fields through Put. The class and byte order are set first, because Put and the
 * field offsets depend on them.
 */
#include "ElfFixture.h"

void ElfFixture::Put(qint64 offset, int width, quint64 value)
{
    for (int i = 0; i < width; ++i) {
        // The lowest byte comes first in value but last in a big-endian field: 0x0102 in two bytes
        // puts 02 at offset + 1.
        const int k = bigEndian ? width - 1 - i : i;
        bytes[offset + k] = char((value >> (8 * i)) & 0xff);
    }
}

ElfFixture MakeElf(bool wide, bool bigEndian, const QList<ElfSection>& sections)
{
    ElfFixture elf;
    elf.wide = wide;
    elf.bigEndian = bigEndian;
    const int headerSize = wide ? 64 : 52;
    const int entrySize = wide ? 64 : 40;
    const int address = elf.addressWidth();

    QList<ElfSection> all{{QByteArray(), QByteArray(), 0}, {".shstrtab", QByteArray(), 3}};
    all += sections;
    QByteArray names(1, '\0');
    QList<qint64> nameOffsets;
    for (const ElfSection& s : all) {
        // Offset 0 is the empty name; ".shstrtab" starts at 1 and, with its terminator, puts the
        // next name at 11.
        nameOffsets << (s.name.isEmpty() ? 0 : names.size());
        if (!s.name.isEmpty())
            names += s.name + '\0';
    }
    all[1].bytes = names;

    elf.bytes = QByteArray(headerSize, '\0');
    QList<qint64> offsets;
    for (const ElfSection& s : all) {
        offsets << elf.bytes.size();
        // A NOBITS section takes no room in the file, yet its header still records an offset and
        // size.
        if (s.type != 8)
            elf.bytes += s.bytes;
    }
    while (elf.bytes.size() % 8)
        elf.bytes += '\0';
    elf.sectionTable = elf.bytes.size();
    elf.bytes += QByteArray(all.size() * entrySize, '\0');

    elf.bytes.replace(0, 4, QByteArray("\x7f" "ELF", 4));
    elf.bytes[4] = char(wide ? 2 : 1);
    elf.bytes[5] = char(bigEndian ? 2 : 1);
    elf.bytes[6] = 1;
    elf.Put(16, 2, 2);   // an executable
    elf.Put(elf.shoffField(), address, quint64(elf.sectionTable));
    elf.Put(wide ? 0x3a : 0x2e, 2, quint64(entrySize));
    elf.Put(elf.shnumField(), 2, quint64(all.size()));
    elf.Put(elf.shstrndxField(), 2, 1);
    for (int i = 1; i < all.size(); ++i) {
        const qint64 h = elf.sectionHeader(i);
        elf.Put(h, 4, quint64(nameOffsets[i]));
        elf.Put(h + 4, 4, all[i].type);
        elf.Put(elf.sectionOffsetField(i), address, quint64(offsets[i]));
        elf.Put(elf.sectionSizeField(i), address, quint64(all[i].bytes.size()));
    }
    return elf;
}
