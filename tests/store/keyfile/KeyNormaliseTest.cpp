// The one key rule the entry dialog and the import share.

#include <gtest/gtest.h>

#include "store/keyfile/KeyNormalise.h"

namespace {

struct NormaliseCase {
    const char* key;
    KeyRules rules;
    const char* kept;
};

class NormaliseCases : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseCases, KeyAsTheListKeepsIt)
{
    const NormaliseCase& c = GetParam();
    EXPECT_EQ(NormaliseKey(c.key, c.rules), c.kept)
        << "key '" << c.key << "' upper " << c.rules.UpperCase << " blocks " << c.rules.MsLicenceBlocks;
}

constexpr KeyRules Upper{true, false};
constexpr KeyRules Blocks{false, true};
constexpr KeyRules Both{true, true};
constexpr KeyRules None{false, false};

INSTANTIATE_TEST_SUITE_P(Keys, NormaliseCases, ::testing::Values(
    // Only a to z change case: umlauts, ß and digits are kept byte for byte.
    NormaliseCase{"ab-cd-\xE4\xF6\xFC\xDF-09", Upper, "AB-CD-\xE4\xF6\xFC\xDF-09"},
    NormaliseCase{"abc", None, "abc"},
    NormaliseCase{"", Upper, ""},
    // 25 characters without a dash: five blocks of five.
    NormaliseCase{"abcde12345fghij67890klmno", Both, "ABCDE-12345-FGHIJ-67890-KLMNO"},
    NormaliseCase{"abcde12345", Blocks, "abcde-12345---"},
    // Short keys keep all four dashes; an empty key becomes the dashes alone.
    NormaliseCase{"ABCDEFGH", Blocks, "ABCDE-FGH---"},
    NormaliseCase{"", Both, "----"},
    // What passes 25 characters is dropped.
    NormaliseCase{"AAAAABBBBBCCCCCDDDDDEEEEEFFFFF", Blocks, "AAAAA-BBBBB-CCCCC-DDDDD-EEEEE"},
    // A key with a dash anywhere is not cut, only upper-cased when asked.
    NormaliseCase{"abc-defghijklmnop", Both, "ABC-DEFGHIJKLMNOP"},
    NormaliseCase{"abcdefghij-", Blocks, "abcdefghij-"},
    // Upper-casing first, so the blocks hold the capitals; bytes above 127 count as one character.
    NormaliseCase{"\xE4\xE4\xE4\xE4\xE4x", Both, "\xE4\xE4\xE4\xE4\xE4-X---"}));

} // namespace
