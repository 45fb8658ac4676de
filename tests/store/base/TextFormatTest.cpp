// Whole numbers, text helpers, error texts and the format routine.

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "store/base/Errors.h"
#include "store/base/Format.h"
#include "store/base/Text.h"

namespace {

// Checks the text helpers byte by byte: trimming, ASCII case mapping, lenient and strict number
// reading, line splitting, the wording of errors and the format routine. Tables of input and
// expected result run through parameterized suites, where a failure message carries the input
// text; checks that need a longer setup stand as single tests. Expected words are written as
// Windows-1252 bytes with hex escapes, so a change of encoding in a helper or in a message shows
// up as a failure. The tests share no state and may run in any order.
TEST(Trim, RemovesEveryControlAndBlankButKeepsHighBytes)
{
    EXPECT_EQ(Trim(" \t\r\n\x01 ab c \x1F\x20"), "ab c");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0"); // 0xA0 is above 32
    EXPECT_EQ(Trim(" \t "), "");
}

TEST(CaseMapping, OnlyAsciiLettersChange)
{
    // The bytes E4, F6 and FC are small umlauts in Windows-1252 and do have capitals, yet they
    // must come through unchanged, since only a to z and A to Z are mapped.
    EXPECT_EQ(UpperAZ("abz-\xE4\xF6\xFC\xDF-AZ09"), "ABZ-\xE4\xF6\xFC\xDF-AZ09");
    EXPECT_EQ(LowerAZ("ABZ-\xC4\xD6\xDC-az"), "abz-\xC4\xD6\xDC-az");
}

// One text and the number IdValue must give for it. There is no field for an error, because the
// lenient reading answers 0 where it finds no number.
struct IdCase {
    const char* text;
    int32_t value;
};
class IdValueCases : public ::testing::TestWithParam<IdCase> {};
TEST_P(IdValueCases, LenientReading)
{
    EXPECT_EQ(IdValue(GetParam().text), GetParam().value) << "text '" << GetParam().text << "'";
}
// Text after the digits is tolerated, so "12a" gives 12, but then the sign is lost: "-5" gives -5
// and "-5a" gives 5. "x10" gives 0 here although the strict reading takes it as 16. A number too
// large for 32 bits stops at 2147483647 instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Texts, IdValueCases,
    ::testing::Values(IdCase{"42", 42}, IdCase{"007", 7}, IdCase{"12a", 12}, IdCase{"id", 0}, IdCase{"", 0},
                      IdCase{"  9", 9}, IdCase{"-5", -5}, IdCase{"-5a", 5}, IdCase{"+8", 8}, IdCase{"$1F", 31},
                      IdCase{"0x10", 16}, IdCase{"0x1G", 1}, IdCase{"9 ", 9}, IdCase{"x10", 0},
                      IdCase{"99999999999", 2147483647}));

// An empty value marks a text that both strict functions must refuse, TryStrToInt by returning
// nothing and StrToInt by throwing.
struct IntCase {
    const char* text;
    std::optional<int32_t> value;
};
class StrictCases : public ::testing::TestWithParam<IntCase> {};
TEST_P(StrictCases, StrictReading)
{
    const IntCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(c.text), c.value) << "text '" << c.text << "'";
    if (c.value) {
        EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
        try {
            StrToInt(c.text);
            // Reached only when StrToInt returned without throwing. The failure does not end the
            // test, and the handler below is skipped.
            ADD_FAILURE() << "no error for '" << c.text << "'";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + c.text + "' ist kein g\xFCltiger Integerwert");
        }
    }
}
// Leading blanks are accepted, while a trailing blank or a leading tab is not. A sign may stand
// before the hex mark, so "-$10" is -16. "$80000000" is one above the largest value and is
// refused, not wrapped to INT32_MIN.
INSTANTIATE_TEST_SUITE_P(Texts, StrictCases,
    ::testing::Values(IntCase{"150", 150}, IntCase{"  12", 12}, IntCase{"-7", -7}, IntCase{"+7", 7},
                      IntCase{"$ff", 255}, IntCase{"x10", 16}, IntCase{"X10", 16}, IntCase{"0x10", 16},
                      IntCase{"0XaB", 171}, IntCase{"-$10", -16}, IntCase{"0012", 12},
                      IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", INT32_MIN},
                      IntCase{"2147483648", std::nullopt}, IntCase{"$80000000", std::nullopt},
                      IntCase{"12 ", std::nullopt}, IntCase{"12a", std::nullopt}, IntCase{"", std::nullopt},
                      IntCase{" ", std::nullopt}, IntCase{"-", std::nullopt}, IntCase{"$", std::nullopt},
                      IntCase{"\t5", std::nullopt}, IntCase{"1.0", std::nullopt}, IntCase{"x", std::nullopt}));

TEST(IntToStr, NoLeadingZeros)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-12), "-12");
    // One more than a 32-bit integer can hold, so the parameter has to be wider than int32_t.
    EXPECT_EQ(IntToStr(2147483648LL), "2147483648");
}

TEST(SplitLines, LineEnds)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (V{"a", "b", "c"}));
    // Two line ends make two lines, "a" and an empty one; the end of the last line opens no third.
    // For the same reason "\n" gives one empty line, while an empty text gives none.
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (V{"a", ""}));
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("\n"), V{""});
    EXPECT_EQ(SplitLines("a\rb\r\n"), V{"a\rb"}); // a lone CR ends nothing
    EXPECT_EQ(SplitLines("\xFC\r\n\xE4"), (V{"\xFC", "\xE4"}));
}

TEST(Errors, FileErrorTexts)
{
    EXPECT_STREQ(FileError::FromErrno(ENOENT).what(), "Datei nicht gefunden");
    EXPECT_STREQ(FileError::FromErrno(ENOTDIR).what(), "Datei nicht gefunden");
    EXPECT_STREQ(FileError::FromErrno(EACCES).what(), "Dateizugriff verweigert");
    EXPECT_STREQ(FileError::FromErrno(EPERM).what(), "Dateizugriff verweigert");
    EXPECT_STREQ(FileError::FromErrno(EROFS).what(), "Dateizugriff verweigert");
    // A code without words of its own shows its number. The temporary string and error live until
    // the whole statement ends, so the compared pointers stay valid.
    EXPECT_STREQ(FileError::FromErrno(EIO).what(), ("E/A-Fehler " + std::to_string(EIO)).c_str());
    EXPECT_EQ(FileError::FromErrno(ENOSPC).code(), ENOSPC);
    EXPECT_STREQ(WriteError("/x/y.ini").what(), "In /x/y.ini kann nicht geschrieben werden");
}

// The window side decodes file names with the file system's codec and the
// words as Windows-1252, so every error that names a file says where the name stands.
TEST(Errors, FileNamesStandApartFromTheWords)
{
    const std::string path = "/d/Schl\xC3\xBCssel/k.txt"; // UTF-8, not Windows-1252
    const FileError missing = FileError::FromErrno(ENOENT, path);
    // Has to stop the test on failure, because the next lines read element 0.
    ASSERT_EQ(missing.paths().size(), 1u);
    // From the recorded position on, the text must be the path's bytes and the closing bracket,
    // with nothing between or after.
    EXPECT_EQ(missing.text().substr(missing.paths()[0].At), path + ")");
    EXPECT_EQ(missing.paths()[0].Path, path);

    // The prefix is 8 bytes long, so the recorded position has to move by 8 along with the text; a
    // position copied unchanged would fail the next substr check.
    const FileError prefixed("Vorweg. ", missing); // as the lock puts its words in front
    ASSERT_EQ(prefixed.paths().size(), 1u);
    EXPECT_EQ(prefixed.text().substr(prefixed.paths()[0].At), path + ")");
    EXPECT_EQ(prefixed.code(), ENOENT);

    const WriteError write(path);
    ASSERT_EQ(write.paths().size(), 1u);
    // "In " takes three bytes, so the path begins at 3.
    EXPECT_EQ(write.paths()[0].At, 3u);

    // Words and paths alternate, starting with words. "a " puts p1 at 2; p1 ends at 4, and the
    // three bytes of " b " put p2 at 7.
    const AppError two = AppError::Naming({"a ", "p1", " b ", "p2", " c"});
    EXPECT_EQ(two.text(), "a p1 b p2 c");
    ASSERT_EQ(two.paths().size(), 2u);
    EXPECT_EQ(two.paths()[0].At, 2u);
    EXPECT_EQ(two.paths()[1].At, 7u);

    EXPECT_TRUE(FileError::FromErrno(ENOENT).paths().empty());
    // An empty path counts as no path, so no position is recorded for it.
    EXPECT_TRUE(FileError::FromErrno(ENOENT, "").paths().empty());
}

struct FormatCase {
    const char* tmpl;
    const char* expected;
};
class FormatCases : public ::testing::TestWithParam<FormatCase> {};
TEST_P(FormatCases, FillsWithTheKey)
{
    EXPECT_EQ(Format(GetParam().tmpl, {"KEY-12"}), GetParam().expected) << "template '" << GetParam().tmpl << "'";
}
// Precision cuts before width pads: "%5.3s|" shortens KEY-12 to KEY and puts two blanks in front.
// A directive that the template's end breaks off, such as "%" or "%0:-5", yields nothing and no
// error. The literals with "ber" are split because b and e are hex digits and would be read into
// the escape before them.
INSTANTIATE_TEST_SUITE_P(Templates, FormatCases,
    ::testing::Values(FormatCase{"", ""}, FormatCase{"/quiet", "/quiet"}, FormatCase{"%s", "KEY-12"},
                      FormatCase{"/k=%s /q", "/k=KEY-12 /q"}, FormatCase{"%S", "KEY-12"},
                      FormatCase{"100%%", "100%"}, FormatCase{"%%s", "%s"}, FormatCase{"%0:s+%0:s", "KEY-12+KEY-12"},
                      FormatCase{"%8s|", "  KEY-12|"}, FormatCase{"%-8s|", "KEY-12  |"}, FormatCase{"%3s", "KEY-12"},
                      FormatCase{"%.3s", "KEY"}, FormatCase{"%5.3s|", "  KEY|"}, FormatCase{"%0:-5.2s|", "KE   |"},
                      FormatCase{"%s%", "KEY-12"}, FormatCase{"a%s b%", "aKEY-12 b"}, FormatCase{"x%0:-5", "x"},
                      FormatCase{"x%", "x"}, FormatCase{"\xFC" "ber %s \xE4", "\xFC" "ber KEY-12 \xE4"}));

struct FormatErrorCase {
    const char* tmpl;
    const char* message;
};
class FormatErrors : public ::testing::TestWithParam<FormatErrorCase> {};
TEST_P(FormatErrors, RaiseConvertError)
{
    try {
        Format(GetParam().tmpl, {"KEY"});
        ADD_FAILURE() << "no error for '" << GetParam().tmpl << "'";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}
// The message quotes just the failing directive. In "%0:s%s" the index resets the count to 0, so
// the plain one asks for argument 1, which a list of one lacks. In "%1.99999999999s" both the
// argument and the precision are wrong, and the precision is what gets reported.
INSTANTIATE_TEST_SUITE_P(Templates, FormatErrors,
    ::testing::Values(FormatErrorCase{"%s %s", "Kein Argument f\xFCr Format '%s'"},
                      FormatErrorCase{"%1:s", "Kein Argument f\xFCr Format '%1:s'"},
                      FormatErrorCase{"%0:s%s", "Kein Argument f\xFCr Format '%s'"},
                      FormatErrorCase{"%s%-10.2s", "Kein Argument f\xFCr Format '%-10.2s'"},
                      FormatErrorCase{"%d", "Format '%d' ung\xFCltig oder nicht kompatibel mit Argument"},
                      FormatErrorCase{"a %5x", "Format '%5x' ung\xFCltig oder nicht kompatibel mit Argument"},
                      FormatErrorCase{"%0:-20.10d",
                                      "Format '%0:-20.10d' ung\xFCltig oder nicht kompatibel mit Argument"},
                      FormatErrorCase{"%99999999999s",
                                      "Format '%99999999999s' ung\xFCltig oder nicht kompatibel mit Argument"},
                      FormatErrorCase{"%4097s", "Format '%4097s' ung\xFCltig oder nicht kompatibel mit Argument"},
                      FormatErrorCase{"%-4097s", "Format '%-4097s' ung\xFCltig oder nicht kompatibel mit Argument"},
                      FormatErrorCase{"%0:4097s", "Format '%0:4097s' ung\xFCltig oder nicht kompatibel mit Argument"},
                      FormatErrorCase{"%.4097s", "Format '%.4097s' ung\xFCltig oder nicht kompatibel mit Argument"},
                      FormatErrorCase{"%1.99999999999s",
                                      "Format '%1.99999999999s' ung\xFCltig oder nicht kompatibel mit Argument"}));

TEST(Format, WidthAndPrecisionUpTo4096AreFilled)
{
    // Longer than the limit of 4096, so that cutting by precision and not cutting by width can
    // both be seen.
    const std::string key(5000, 'K');
    EXPECT_EQ(Format("%4096s|", {"KEY"}), std::string(4093, ' ') + "KEY|");
    EXPECT_EQ(Format("%-4096s|", {"KEY"}), "KEY" + std::string(4093, ' ') + "|");
    EXPECT_EQ(Format("%.4096s", {key}), key.substr(0, 4096));
    // A width only pads: a longer argument arrives whole.
    EXPECT_EQ(Format("%4096s", {key}), key);
}

// An empty key still fills its width: the program sees blanks, not nothing.
TEST(Format, WidthPadsAnEmptyText)
{
    EXPECT_EQ(Format("%1s|", {""}), " |");
    EXPECT_EQ(Format("%-3s|", {""}), "   |");
    EXPECT_EQ(Format("%.0s|", {"KEY"}), "|");
}

TEST(Format, LongDirectiveIsCutTo31CharactersInTheMessage)
{
    // The index is 1 after 31 leading zeros, and only argument 0 exists. The directive has 35
    // characters, so the message keeps the percent sign and 30 zeros.
    const std::string directive = "%" + std::string(31, '0') + "1:s";
    try {
        Format("x" + directive, {"KEY"});
        ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Kein Argument f\xFCr Format '" + directive.substr(0, 31) + "'");
    }
}

TEST(Format, IndexSetsTheNextPlainArgument)
{
    // Index 1 gives b, and the plain directive after it continues with argument 2, c. Index 0 then
    // gives a, and the next plain one continues with b.
    EXPECT_EQ(Format("%1:s %s %0:s %s", {"a", "b", "c"}), "b c a b");
    EXPECT_EQ(Format("%s-%s", {"a", "b"}), "a-b");
}

} // namespace
