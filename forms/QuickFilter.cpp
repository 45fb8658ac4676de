#include "QuickFilter.h"

#include <QChar>

#include <array>
#include <cstring>
#include <vector>

#include "Mtools/Cp1252.h"

namespace {

// Every byte maps to the smallest byte whose character folds to the same
// character, so two bytes are equal ignoring case exactly when their entries
// are. Taken from the toolkit's own folding, so it agrees with QString's.
struct FoldTable {
    std::array<unsigned char, 256> canonical{};
    std::array<char32_t, 256> folded{};

    FoldTable()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString text = FromCp1252(std::string_view(&byte, 1));
            folded[b] = text.size() == 1 ? QChar::toCaseFolded(char32_t(text.at(0).unicode())) : char32_t(0xFFFF);
            canonical[b] = static_cast<unsigned char>(b);
            for (int other = 0; other < b; ++other) {
                if (folded[other] == folded[b]) {
                    canonical[b] = canonical[other];
                    break;
                }
            }
        }
    }

    // The canonical byte of the characters that fold to `c`, or -1 when no
    // byte of the code page does.
    int byteFor(char32_t c) const
    {
        const char32_t f = QChar::toCaseFolded(c);
        for (int b = 0; b < 256; ++b) {
            if (folded[b] == f)
                return canonical[b];
        }
        return -1;
    }
};

const FoldTable& Fold()
{
    static const FoldTable table;
    return table;
}

} // namespace

CellMatcher::CellMatcher(const QString& needle)
{
    const FoldTable& fold = Fold();
    for (char32_t c : needle.toUcs4()) {
        const int b = fold.byteFor(c);
        if (b < 0) {
            impossible_ = true;
            pattern_.clear();
            return;
        }
        pattern_.push_back(static_cast<char>(b));
    }
}

bool CellMatcher::matches(std::string_view cell) const
{
    if (impossible_)
        return false;
    const size_t m = pattern_.size();
    if (m == 0)
        return true;
    if (cell.size() < m)
        return false;
    const auto& canonical = Fold().canonical;
    const auto* text = reinterpret_cast<const unsigned char*>(cell.data());
    const auto* pattern = reinterpret_cast<const unsigned char*>(pattern_.data());
    const unsigned char first = pattern[0];
    const size_t last = cell.size() - m;
    for (size_t i = 0; i <= last; ++i) {
        if (canonical[text[i]] != first)
            continue;
        size_t k = 1;
        while (k < m && canonical[text[i + k]] == pattern[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

bool CellMatcher::narrows(const CellMatcher& wider) const
{
    if (impossible_ || wider.empty())
        return true;
    if (wider.impossible_)
        return false;
    return pattern_.find(wider.pattern_) != std::string::npos;
}
