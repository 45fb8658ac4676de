#include "store/keyfile/KeyNormalise.h"

namespace {

constexpr size_t BlockCount = 5;
constexpr size_t BlockSize = 5;

// Always four dashes, so a short key shows where its missing blocks go; what
// passes 25 characters is dropped, as a licence key never holds more.
std::string CutIntoBlocks(std::string_view key)
{
    std::string cut;
    for (size_t block = 0; block < BlockCount; ++block) {
        const size_t start = block * BlockSize;
        if (block > 0)
            cut += '-';
        if (start < key.size())
            cut += key.substr(start, BlockSize);
    }
    return cut;
}

} // namespace

std::string NormaliseKey(std::string_view key, KeyRules rules)
{
    std::string kept;
    NormaliseKeyInto(key, rules, kept);
    return kept;
}

void NormaliseKeyInto(std::string_view key, KeyRules rules, std::string& out)
{
    out.assign(key);
    if (rules.UpperCase)
        for (char& c : out)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    if (rules.MsLicenceBlocks && out.find('-') == std::string::npos)
        out = CutIntoBlocks(out);
}
