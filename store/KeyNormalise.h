#pragma once
// The one rule that tidies a key as the entry dialog does when its field is left.

#include <string>
#include <string_view>

// Which steps of the rule apply.
struct KeyRules {
    bool UpperCase = true;        // the letters a to z become A to Z
    bool MsLicenceBlocks = false; // a key without "-" is cut into five blocks of five
};

// The key after the rule: first upper case, then (for a key without any dash)
// five pieces of five characters joined by four dashes, characters after the
// 25th dropped.
std::string NormaliseKey(std::string_view key, KeyRules rules);
