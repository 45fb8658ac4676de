#include "store/KeyNormalise.h"

#include "store/Text.h"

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
    std::string kept = rules.UpperCase ? UpperAZ(key) : std::string(key);
    if (rules.MsLicenceBlocks && kept.find('-') == std::string::npos)
        kept = CutIntoBlocks(kept);
    return kept;
}
