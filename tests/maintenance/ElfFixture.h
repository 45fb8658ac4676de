#pragma once
// Small hand-made ELF files for the version information reader: a header, the
// section bytes and a section header table, in either class and byte order,
// with a way to spoil single fields afterwards.

#include <QByteArray>
#include <QList>

struct ElfSection {
    QByteArray name;
    QByteArray bytes;
    quint32 type = 1;   // PROGBITS; 8 is NOBITS
};

struct ElfFixture {
    bool wide = true;        // ELF64, else ELF32
    bool bigEndian = false;
    QByteArray bytes;        // the whole file
    qint64 sectionTable = 0; // offset of the section header table

    // Offsets of header fields, for spoiling them with Put.
    qint64 shnumField() const { return wide ? 0x3c : 0x30; }
    qint64 shstrndxField() const { return wide ? 0x3e : 0x32; }
    qint64 shoffField() const { return wide ? 0x28 : 0x20; }
    qint64 sectionHeader(int index) const { return sectionTable + index * (wide ? 64 : 40); }
    qint64 sectionOffsetField(int index) const { return sectionHeader(index) + (wide ? 24 : 16); }
    qint64 sectionSizeField(int index) const { return sectionHeader(index) + (wide ? 32 : 20); }
    qint64 sectionLinkField(int index) const { return sectionHeader(index) + (wide ? 40 : 24); }
    int addressWidth() const { return wide ? 8 : 4; }

    // Writes value into width bytes at offset in the file's byte order.
    void Put(qint64 offset, int width, quint64 value);
};

// Section 0 is the null section, section 1 the section name table, and the
// given sections follow from index 2.
ElfFixture MakeElf(bool wide, bool bigEndian, const QList<ElfSection>& sections);
