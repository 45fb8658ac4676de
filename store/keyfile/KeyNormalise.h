#pragma once
// The one rule for how a key is kept in the list, shared by the entry dialog
// and the import.

#include <string>
#include <string_view>

// Which of the two normalisations apply; the entry dialog's two check boxes.
struct KeyRules {
    bool UpperCase = true;
    bool MsLicenceBlocks = false;
    bool operator==(const KeyRules&) const = default;
};

// The key as the list keeps it: a-z upper-cased (UpperCase), and a key without dashes cut
// into five blocks of five (MsLicenceBlocks), as the entry dialog does it.
std::string NormaliseKey(std::string_view key, KeyRules rules);

// NormaliseKey into `out` (its storage reused), for many keys in turn.
void NormaliseKeyInto(std::string_view key, KeyRules rules, std::string& out);
