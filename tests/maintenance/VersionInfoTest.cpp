// The version information inside the program file and the About box built from it.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include "ElfFixture.h"
#include "windowkit/About.h"
#include "appkit/ProgramFile.h"
#include "appkit/VersionInfo.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// Checks how version values are read out of an ELF file and turned into the About text and box.
// The tests build small ELF images in memory, write them to a temporary folder and pass the path
// to ReadVersionInfo or VersionInfoText; the damaged images each change a header field or two of
// an otherwise readable one. ParseVersionBlock is also tested on raw bytes, without a file around
// them. The box tests go through the global program file path, which has to be set before
// ShowVersionInfo and is reset after each test.
const QString kProgramFile = QStringLiteral(KEYHOARDS_PROGRAM_FILE);
const QString kProgramAboutText = QStringLiteral(
    "Version: 2.1.0.4 \n(einfache Verwaltung für Seriennummern)\n© 2026 keyhoards-Entwickler");

// Entries are name=value in UTF-8, each closed by a NUL. QByteArrayLiteral takes its length from
// the array, so the embedded NULs stay in, 73 bytes in all. The literal is split before "fer"
// because f and e are hex digits and would otherwise be read as part of the \xbc escape.
const QByteArray kBlock = QByteArrayLiteral("FileVersion=1.2.3.4\0FileDescription=f\xc3\xbcr Tests\0"
                                            "LegalCopyright=\xc2\xa9 Pr\xc3\xbc" "fer\0");

const VersionValues kBlockValues{{QStringLiteral("FileVersion"), QStringLiteral("1.2.3.4")},
                                 {QStringLiteral("FileDescription"), QStringLiteral("für Tests")},
                                 {QStringLiteral("LegalCopyright"), QStringLiteral("© Prüfer")}};

// A program-like file: some code and data around the version section.
ElfFixture ProgramLike(bool wide, bool bigEndian, const ElfSection& version)
{
    // The .data section holds a decoy entry, so a reader that searched the file for "FileVersion="
    // instead of going by section name could pick up the wrong bytes. Its length of 14 counts the
    // closing NUL.
    return MakeElf(wide, bigEndian,
                   {{".text", QByteArray(40, '\x90')}, version, {".data", QByteArray("FileVersion=0\0", 14)}});
}

// Type 1 is the ELF type for sections with contents in the file (SHT_PROGBITS).
ElfSection VersionSection(const QByteArray& bytes, quint32 type = 1)
{
    return {KEYHOARDS_VERSION_SECTION, bytes, type};
}

} // namespace

class VersionInfoTest final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& bytes)
    {
        return WriteBytes(dir_.filePath(name), bytes);
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    // Qt Test calls this after each test function and data row, also after a failed one, so a path
    // set by one test cannot reach the next.
    void cleanup() { SetProgramFilePath(QString()); }

    void readsTheVersionSection_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("64-bit little-endian") << true << false;
        QTest::newRow("64-bit big-endian") << true << true;
        QTest::newRow("32-bit little-endian") << false << false;
        QTest::newRow("32-bit big-endian") << false << true;
    }
    void readsTheVersionSection()
    {
        QFETCH(bool, wide);
        QFETCH(bool, bigEndian);
        const QString path = write(QStringLiteral("elf"), ProgramLike(wide, bigEndian, VersionSection(kBlock)).bytes);
        const auto values = ReadVersionInfo(path);
        QVERIFY(values.has_value());
        QCOMPARE(*values, kBlockValues);
    }

    // Files that carry no usable version information, many of them with
    // headers that point outside the file.
    void noVersionInformation_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const auto good = [] { return ProgramLike(true, false, VersionSection(kBlock)); };
        // Index 0 is the empty first header and 1 the name table, so the sections passed to
        // MakeElf start at 2: .text 2, version 3, .data 4. That makes five sections, a count the
        // cases below rely on; a section added before the version section shifts this index.
        constexpr int kVersion = 3;   // index of the version section in ProgramLike

        QTest::newRow("no version section")
            << MakeElf(true, false, {{".text", QByteArray(40, '\x90')}, {".data", kBlock}}).bytes;
        QTest::newRow("empty version section") << ProgramLike(true, false, VersionSection({})).bytes;
        // Type 8 is SHT_NOBITS: such a section has a size but occupies no bytes in the file, so
        // its offset must not be read from.
        QTest::newRow("version section without file bytes")
            << ProgramLike(true, false, VersionSection(kBlock, 8)).bytes;
        {
            ElfFixture e = good();
            // Only 4 bytes remain from this offset, while the block needs 73.
            e.Put(e.sectionOffsetField(kVersion), 8, quint64(e.bytes.size() - 4));
            QTest::newRow("version bytes run past the end") << e.bytes;
        }
        {
            ElfFixture e = good();
            // The offset is 2^64 - 9. Adding the block's 73 bytes wraps around to 64, so a check
            // of offset + size against the file size would let it through.
            e.Put(e.sectionOffsetField(kVersion), 8, ~quint64(0) - 8);
            QTest::newRow("version offset near the top of the address range") << e.bytes;
        }
        {
            ElfFixture e = good();
            // 2^63 turns negative when stored in a signed 64-bit size.
            e.Put(e.sectionSizeField(kVersion), 8, quint64(1) << 63);
            QTest::newRow("version size beyond any file") << e.bytes;
        }
        {
            ElfFixture e = good();
            // With five sections the last valid index is 4.
            e.Put(e.shstrndxField(), 2, 5);
            QTest::newRow("name table index past the last section") << e.bytes;
        }
        {
            ElfFixture e = good();
            e.Put(e.sectionSizeField(1), 8, 1u << 20);
            QTest::newRow("name table runs past the end") << e.bytes;
        }
        {
            ElfFixture e = good();
            e.Put(e.shoffField(), 8, quint64(e.bytes.size()));
            QTest::newRow("section table past the end") << e.bytes;
        }
        {
            ElfFixture e = good();
            // Offset 0 is how ELF states that there is no section table.
            e.Put(e.shoffField(), 8, 0);
            QTest::newRow("no section table") << e.bytes;
        }
        {
            ElfFixture e = good();
            // A count of 0 sends the reader to the size field of section 0. There 2^62 headers of
            // 64 bytes make 2^68, which wraps to 0 in 64 bits and would look like a table that
            // fits.
            e.Put(e.shnumField(), 2, 0);
            e.Put(e.sectionSizeField(0), 8, quint64(1) << 62);
            QTest::newRow("section count that overflows the table size") << e.bytes;
        }
        {
            ElfFixture e = good();
            e.Put(e.sectionHeader(kVersion), 4, 0xfffffff0u);
            QTest::newRow("section name outside the name table") << e.bytes;
        }
        {
            QByteArray b = good().bytes;
            // Byte 4 of the file is the ELF class; only 1 (32-bit) and 2 (64-bit) are defined.
            b[4] = 3;
            QTest::newRow("unknown ELF class") << b;
        }
        QTest::newRow("ELF magic only") << QByteArray("\x7f" "ELF\x02\x01\x01", 7);
        QTest::newRow("text file") << QByteArray("FileVersion=2.1.0.4\r\n");
        QTest::newRow("empty file") << QByteArray();
    }
    void noVersionInformation()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!ReadVersionInfo(write(QStringLiteral("spoiled"), bytes)));
    }

    void noVersionInformationWithoutAFile()
    {
        QVERIFY(!ReadVersionInfo(dir_.filePath(QStringLiteral("missing"))));
        QVERIFY(!ReadVersionInfo(dir_.path()));
    }

    // A cut at any byte loses part of the section table, which lies at the end.
    void truncatedFileHasNoVersionInformation()
    {
        const QByteArray whole = ProgramLike(true, false, VersionSection(kBlock)).bytes;
        const QString path = dir_.filePath(QStringLiteral("cut"));
        for (qsizetype length = 0; length < whole.size(); ++length) {
            WriteBytes(path, whole.left(length));
            QVERIFY2(!ReadVersionInfo(path), qPrintable(QStringLiteral("cut at %1").arg(length)));
        }
        // The uncut file must be readable, otherwise the loop would pass for a reason unrelated to
        // the cuts.
        WriteBytes(path, whole);
        QVERIFY(ReadVersionInfo(path));
    }

    // Files with more sections than the header fields hold keep the real count
    // and name table index in the first section header.
    void extendedSectionNumbering()
    {
        ElfFixture e = ProgramLike(true, false, VersionSection(kBlock));
        // Count 0 and index 0xffff are the marks for "look in section 0": its size field then
        // gives the 5 sections and its link field the name table index 1.
        e.Put(e.shnumField(), 2, 0);
        e.Put(e.sectionSizeField(0), 8, 5);
        e.Put(e.shstrndxField(), 2, 0xffff);
        e.Put(e.sectionLinkField(0), 4, 1);
        const auto values = ReadVersionInfo(write(QStringLiteral("extended"), e.bytes));
        QVERIFY(values.has_value());
        QCOMPARE(*values, kBlockValues);
    }

    void parseVersionBlock_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QStringList>("expected");   // name, value, name, value, ...
        // The explicit lengths are needed because QByteArray would otherwise stop at the first
        // NUL. Here 7 leaves out the literal's own terminator, so B=2 really ends without one.
        QTest::newRow("last entry without NUL") << QByteArray("A=1\0B=2", 7) << QStringList{"A", "1", "B", "2"};
        QTest::newRow("entries without name or '=' skipped")
            << QByteArray("junk\0=x\0A=1\0\0", 14) << QStringList{"A", "1"};
        QTest::newRow("value holding '='") << QByteArray("A=x=y\0", 6) << QStringList{"A", "x=y"};
        QTest::newRow("empty value") << QByteArray("A=\0", 3) << QStringList{"A", ""};
        QTest::newRow("later entry wins") << QByteArray("A=1\0A=2\0", 8) << QStringList{"A", "2"};
        QTest::newRow("UTF-8 text") << QByteArray("D=f\xc3\xbcr\0", 8) << QStringList{"D", "für"};
    }
    void parseVersionBlock()
    {
        QFETCH(QByteArray, block);
        QFETCH(QStringList, expected);
        VersionValues want;
        for (qsizetype i = 0; i + 1 < expected.size(); i += 2)
            want[expected[i]] = expected[i + 1];
        QCOMPARE(ParseVersionBlock(block), want);
    }

    void aboutTextOfTheProgramFile()
    {
        const auto text = VersionInfoText(kProgramFile);
        QVERIFY(text.has_value());
        QCOMPARE(*text, kProgramAboutText);
        const QStringList lines = text->split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        // The blank after the version belongs to the text even at the end of the line.
        QVERIFY(lines[0].endsWith(QLatin1String("2.1.0.4 ")));
    }

    void aboutTextShowsMissingValuesEmpty()
    {
        const QByteArray block("FileVersion=9.8\0", 16);
        const QString path = write(QStringLiteral("partial"), ProgramLike(true, false, VersionSection(block)).bytes);
        const auto text = VersionInfoText(path);
        QVERIFY(text.has_value());
        QCOMPARE(*text, QStringLiteral("Version: 9.8 \n()\n"));
    }

    void noAboutTextWithoutVersionInformation()
    {
        // The test program itself is built without a version section, which the row with the empty
        // path further down also depends on.
        QVERIFY(!VersionInfoText(QCoreApplication::applicationFilePath()));
        QVERIFY(!VersionInfoText(write(QStringLiteral("text"), "Version: 2.1.0.4\r\n")));
    }

    void showVersionInfoShowsTheInformationBox()
    {
        SetProgramFilePath(kProgramFile);
        QString caption, text;
        QStringList buttons;
        // The handler has to be in place before ShowVersionInfo, which does not return until the
        // box is closed. It collects texts and buttons first and presses OK last, since that ends
        // the box.
        WhenModal([&](QWidget* w) {
            caption = MessageBoxCaption(w);
            text = MessageBoxText(w);
            if (auto* box = qobject_cast<QMessageBox*>(w))
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
            PressMessageBoxButton(w, QStringLiteral("OK"));
        });
        ShowVersionInfo(nullptr);
        QVERIFY(ModalSeen());
        QCOMPARE(caption, QStringLiteral("Information"));
        QCOMPARE(text, kProgramAboutText);
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    }

    void showVersionInfoShowsNothingWithoutVersionInformation_data()
    {
        QTest::addColumn<QString>("programFile");   // empty: the running test program itself
        QTest::newRow("running program without version information") << QString();
        QTest::newRow("text file") << QStringLiteral("plain.txt");
        QTest::newRow("missing file") << QStringLiteral("gone");
    }
    void showVersionInfoShowsNothingWithoutVersionInformation()
    {
        QFETCH(QString, programFile);
        if (!programFile.isEmpty()) {
            const QString path = dir_.filePath(programFile);
            // For "gone" the path is set but no file is written.
            if (programFile != QLatin1String("gone"))
                WriteBytes(path, "keyhoards\r\n");
            SetProgramFilePath(path);
        }
        WhenModal([](QWidget* w) { PressMessageBoxButton(w, QStringLiteral("OK")); }, 300);
        ShowVersionInfo(nullptr);
        // Waiting 400 ms outlasts the 300 given to WhenModal, so a box that appeared late would
        // still be noticed before the check.
        QTest::qWait(400);
        QVERIFY(!ModalSeen());
    }
};

QTEST_MAIN(VersionInfoTest)
#include "VersionInfoTest.moc"
