#include "windows/main/QuickFilter.h"

#include <QChar>

#include <array>
#include <cstring>

#include "windowkit/Cp1252.h"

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
    if (pattern_.empty())
        return;
    const unsigned char first = static_cast<unsigned char>(pattern_[0]);
    first_[0] = first_[1] = pattern_[0];
    int partners = 0;
    for (int b = 0; b < 256; ++b) {
        if (fold.canonical[b] == first && b != first && partners++ == 0)
            first_[1] = static_cast<char>(b);
    }
    // The code page pairs each letter with one other case at most.
    Q_ASSERT(partners <= 1);
}

size_t CellMatcher::find(std::string_view text, size_t from) const
{
    constexpr size_t npos = std::string_view::npos;
    const size_t m = pattern_.size();
    if (impossible_ || from > text.size() || text.size() - from < m)
        return npos;
    if (m == 0)
        return from;
    const auto& canonical = Fold().canonical;
    const auto* pattern = reinterpret_cast<const unsigned char*>(pattern_.data());
    const char* p = text.data() + from;
    // The last place a whole needle still fits, plus one.
    const char* const stop = text.data() + text.size() - m + 1;
    while (p < stop) {
        const void* a = std::memchr(p, first_[0], static_cast<size_t>(stop - p));
        const char* hit = static_cast<const char*>(a);
        if (first_[1] != first_[0]) {
            const void* b = std::memchr(p, first_[1], static_cast<size_t>((hit ? hit : stop) - p));
            if (b)
                hit = static_cast<const char*>(b);
        }
        if (!hit)
            return npos;
        const auto* at = reinterpret_cast<const unsigned char*>(hit);
        size_t k = 1;
        while (k < m && canonical[at[k]] == pattern[k])
            ++k;
        if (k == m)
            return static_cast<size_t>(hit - text.data());
        p = hit + 1;
    }
    return npos;
}

bool CellMatcher::narrows(const CellMatcher& wider) const
{
    if (impossible_ || wider.empty())
        return true;
    if (wider.impossible_)
        return false;
    return pattern_.find(wider.pattern_) != std::string::npos;
}
