#include "store/KeyNormalise.h"

#include "store/Text.h"

std::string NormaliseKey(std::string_view key, KeyRules rules)
{
    std::string out = rules.UpperCase ? UpperAZ(key) : std::string(key);
    if (!rules.MsLicenceBlocks || out.find('-') != std::string::npos)
        return out;
    std::string blocks;
    for (size_t start = 0; start < 25; start += 5) {
        if (start > 0)
            blocks += '-';
        if (start < out.size())
            blocks.append(out, start, 5);
    }
    return blocks;
}
