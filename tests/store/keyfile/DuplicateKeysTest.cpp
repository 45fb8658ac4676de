// Keys that are the same ignoring case, blanks and dashes: the check of one
// record, the rows with the same key, and the import's count.

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/store/TestFiles.h"
#include "store/keyfile/DuplicateKeys.h"
#include "store/base/Errors.h"
#include "store/exchange/Import.h"
#include "store/keyfile/KeyFile.h"

using namespace testfiles;

namespace {

const std::string kHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";

TEST(SameKey, IgnoresCaseBlanksAndDashes)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"ABCDE-12345", "abcde12345", true},
        {"ABCDE 12345", "ab-cd-e1 2345", true},
        {"AB\tCD", "abcd", true},
        {"\xE4\xF6\xFC-1", "\xC4\xD6\xDC 1", true},   // umlauts in either case
        {"ABC\x96" "1", "abc1", true},                // an en dash counts as a dash
        {"ABCDE-12345", "ABCDE-12346", false},
        {"ABCDE", "ABCDEF", false},
        {"ABCDEF", "ABCDE", false},
        {"A_B", "AB", false},
        {"", "", true},
        {"--", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameKey(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameKey(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

// Every small letter of Windows-1252 with its capital (the code page's own
// pairs, not only a to z): keys that differ only in the case of one of them
// are the same key; signs that merely sit at the same distance are not.
TEST(SameKey, EveryWindows1252LetterPairIsOneLetter)
{
    std::vector<std::pair<unsigned char, unsigned char>> pairs;
    for (int c = 'a'; c <= 'z'; ++c)
        pairs.push_back({static_cast<unsigned char>(c), static_cast<unsigned char>(c - 32)});
    for (int c = 0xE0; c <= 0xFE; ++c)   // \xE0 a grave .. \xFE thorn, without the division sign
        if (c != 0xF7)
            pairs.push_back({static_cast<unsigned char>(c), static_cast<unsigned char>(c - 32)});
    pairs.insert(pairs.end(), {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}});   // s/o-e/z caron, y diaeresis
    for (const auto& [small, capital] : pairs) {
        const std::string a = std::string("K1-") + char(small) + "9";
        const std::string b = std::string("k1") + char(capital) + "9";
        EXPECT_TRUE(SameKey(a, b)) << "byte " << int(small) << " and " << int(capital);
        EXPECT_EQ(KeyIdentity(a), KeyIdentity(b)) << "byte " << int(small) << " and " << int(capital);
    }
    const std::pair<const char*, const char*> different[] = {
        {"\xF7", "\xD7"},   // division and multiplication sign
        {"\xDF", "SS"},      // sharp s has no capital here
        {"\xB5", "M"},       // micro sign
        {"\xFF", "\xDF"},
    };
    for (const auto& [a, b] : different)
        EXPECT_FALSE(SameKey(a, b)) << a << " / " << b;
}

class Keys : public ::testing::Test {
protected:
    TempDir dir;
    ListState state;
    void SetUp() override
    {
        state.KeyFileName = dir.File("keylist.txt");
        state.KeyColumn = RecordColumn::Key;
        WriteBytes(state.KeyFileName, kHeader + "1;1;Microsoft;Office Professional 2019;ABCDE-12345;;\r\n"
                                                "2;2;Adobe;Reader;XYZ;;\r\n"
                                                "3;0;Nero;Burn;abcde 12345;;\r\n");
    }
};

TEST_F(Keys, FindsTheFirstOtherRecordWithTheKey)
{
    auto found = FindSameKey(state, "abcde12345", std::nullopt);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id, 1);
    EXPECT_EQ(found->Record.Program, "Office Professional 2019");
    // Editing record 1 must not find itself, but the other with the same key.
    found = FindSameKey(state, "ABCDE-12345", 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id, 3);
    EXPECT_FALSE(FindSameKey(state, "XYZ", 2));
    EXPECT_FALSE(FindSameKey(state, "XY", std::nullopt));
    EXPECT_FALSE(FindSameKey(state, " - ", std::nullopt)) << "an empty key is no duplicate";
    // The header line's caption is no key.
    EXPECT_FALSE(FindSameKey(state, "Schl\xFCssel", std::nullopt));
}

TEST_F(Keys, LooksInTheListsKeyColumn)
{
    state.KeyColumn = RecordColumn::Manufacturer;
    auto found = FindSameKey(state, "adobe", std::nullopt);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id, 2);
}

TEST_F(Keys, MissingKeyFileOrADeviceHoldsNoKey)
{
    state.KeyFileName = dir.File("none.txt");
    EXPECT_FALSE(FindSameKey(state, "ABCDE-12345", std::nullopt));
    // A device would never end; the save that follows reports it.
    state.KeyFileName = dir.File("device.txt");
    ASSERT_EQ(::symlink("/dev/zero", state.KeyFileName.c_str()), 0);
    EXPECT_FALSE(FindSameKey(state, "ABCDE-12345", std::nullopt));
    EXPECT_TRUE(KeySet::OfKeyFile(state).Insert("ABCDE-12345"));
}

// Many keys in turn, past every growth of the set: each is new once, and
// the same key written otherwise is there already.
TEST(KeySetInsert, ManyKeysEachNewOnceInAnySpelling)
{
    KeySet keys;
    constexpr int kKeys = 20000;
    for (int i = 0; i < kKeys; ++i)
        ASSERT_TRUE(keys.Insert("abcde-" + std::to_string(i))) << i;
    for (int i = kKeys - 1; i >= 0; --i)
        ASSERT_FALSE(keys.Insert("ABCDE " + std::to_string(i))) << i;
    EXPECT_TRUE(keys.Insert("ABCDE-" + std::to_string(kKeys)));
    EXPECT_TRUE(keys.Insert(" - "));   // no key: never there
    EXPECT_TRUE(keys.Insert(" - "));
    EXPECT_TRUE(keys.Insert("ABCD"));  // a prefix of the others is a key of its own
    EXPECT_FALSE(keys.Insert("abcd"));
}

TEST(SameKeyNotice, NamesManufacturerProgramAndGroup)
{
    const std::vector<std::string> groups = {"B\xFCro", "Spiele"};
    EXPECT_EQ(SameKeyNotice(KeyRecord{1, "Microsoft", "Office Professional 2019", "K", ""}, groups),
              "Der Schl\xFCssel steht schon in der Liste: Microsoft \x96 Office Professional 2019 (B\xFCro)");
    EXPECT_EQ(SameKeyNotice(KeyRecord{2, "M", "P", "K", ""}, groups),   // the last group too
              "Der Schl\xFCssel steht schon in der Liste: M \x96 P (Spiele)");
    EXPECT_EQ(SameKeyNotice(KeyRecord{0, "M", "P", "K", ""}, groups),
              "Der Schl\xFCssel steht schon in der Liste: M \x96 P");
    EXPECT_EQ(SameKeyNotice(KeyRecord{3, "M", "P", "K", ""}, groups),   // one past the last
              "Der Schl\xFCssel steht schon in der Liste: M \x96 P");
    EXPECT_EQ(SameKeyNotice(KeyRecord{7, "M", "P", "K", ""}, groups),
              "Der Schl\xFCssel steht schon in der Liste: M \x96 P");
}

TEST(RowsWithSameKeys, EqualKeysNextToEachOtherInOrderOfTheirFirstRow)
{
    KeyTable table;
    const std::vector<std::string> lines = {
        "id;Gruppe;H;P;Schl\xFCssel",
        "1;1;a;a;K-2",
        "2;1;b;b;UNIQUE",
        "3;1;c;c;k1",
        "4;1;d;d;K 2",
        "5;1;e;e;",
        "6;1;f;f;K1",
        "7;1;g;g;",
        "8;1;h;h;k-1",
    };
    for (size_t i = 0; i < lines.size(); ++i)
        table.AssignLine(static_cast<int>(i), 1, lines[i], ';');
    table.SetRowCount(static_cast<int>(lines.size()));
    EXPECT_EQ(RowsWithSameKeys(table, RecordColumn::Key), (std::vector<int>{1, 4, 3, 6, 8}));
    EXPECT_EQ(RowsWithSameKeys(table, RecordColumn::Manufacturer), (std::vector<int>{}));
}

// Long keys are read in pieces; where the dashes fall must not matter, and
// lines without a key field or ending without line break count as they are.
TEST(RowsWithSameKeys, LongKeysAndShortLines)
{
    const std::string longKey(100, 'q');
    const std::string dashed = "Q-" + std::string(61, 'Q') + "--" + std::string(38, 'q');
    KeyTable table;
    const std::string text = "id;Gruppe;H;P;S\n1;1;a;b;" + longKey + "\r\n2;1;a\n3;1;c;d;" + dashed
                             + ";x\n4;1;a\r\n5;1;e;f;" + longKey.substr(1) + "\n6;1;g;h;" + longKey;
    const std::string_view adopted = table.AdoptText(std::string(text));
    int row = 0;
    for (size_t pos = 0; pos < adopted.size(); ++row) {
        const size_t nl = std::min(adopted.find('\n', pos), adopted.size());
        std::string_view line = adopted.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        table.AssignLine(row, 1, line, ';');
        pos = nl + 1;
    }
    table.SetRowCount(row);
    EXPECT_EQ(RowsWithSameKeys(table, RecordColumn::Key), (std::vector<int>{1, 3, 6}));
}

// ---- the import ---------------------------------------------------------

class ImportSame : public Keys {
protected:
    ImportOptions options;
    void SetUp() override
    {
        Keys::SetUp();
        state.HighestId = 3;
        options.FileName = dir.File("import.txt");
        WriteBytes(options.FileName, "abcde12345\r\nNEW-1\r\n\r\nnew 1\tsecond\r\nxyz\r\nOTHER\r\n");
    }
};

TEST_F(ImportSame, CountsKeysOfTheListAndOfEarlierLines)
{
    EXPECT_EQ(CountSameKeys(state, options), 3u);
    options.FileName = dir.File("none.txt");
    EXPECT_EQ(CountSameKeys(state, options), 0u);
}

TEST_F(ImportSame, SkipsThemWhenAskedAndKeepsEveryOtherId)
{
    const std::string before = ReadBytes(state.KeyFileName);
    options.SkipSameKeys = true;
    ImportKeys(state, options);
    EXPECT_EQ(ReadBytes(state.KeyFileName), before + "5;0;;;NEW-1;;\r\n9;0;;;OTHER;;\r\n");
}

TEST_F(ImportSame, ImportsAllWhenNotAsked)
{
    const std::string before = ReadBytes(state.KeyFileName);
    ImportKeys(state, options);
    EXPECT_EQ(ReadBytes(state.KeyFileName),
              before + "4;0;;;ABCDE12345;;\r\n5;0;;;NEW-1;;\r\n7;0;;;NEW 1;second;\r\n8;0;;;XYZ;;\r\n9;0;;;OTHER;;\r\n");
}

} // namespace
