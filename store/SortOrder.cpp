#include "store/SortOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

// Field k of a record line (0 the id, 1 the group, ...): up to the next
// separator or the end of the line; empty when the line has fewer fields.
std::string_view FieldOf(std::string_view line, char sep, int k)
{
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        size_t p = line.find(sep, start);
        if (p == std::string_view::npos)
            return {};
        start = p + 1;
    }
    size_t end = line.find(sep, start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace

std::vector<size_t> ExchangeSortOrder(const std::vector<std::string_view>& lines, char sep)
{
    const size_t n = lines.size();
    struct Key {
        std::string_view manufacturer, program;
    };
    std::vector<Key> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = Key{FieldOf(lines[i], sep, 2), FieldOf(lines[i], sep, 3)};
    auto less = [&](size_t a, size_t b) {
        int c = keys[a].manufacturer.compare(keys[b].manufacturer);
        return c < 0 || (c == 0 && keys[a].program.compare(keys[b].program) < 0);
    };
    // One comparison sort gives every line a rank (equal keys share one), so
    // the exchange sort below only compares integers.
    std::vector<size_t> byKey(n);
    std::iota(byKey.begin(), byKey.end(), size_t{0});
    std::sort(byKey.begin(), byKey.end(), less);
    std::vector<uint32_t> rank(n);
    uint32_t r = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && less(byKey[i - 1], byKey[i]))
            ++r;
        rank[byKey[i]] = r;
    }
    // The exchange sort decides where equal keys end up, so it is kept as it is.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<uint32_t> at(rank);
    for (size_t p = n; p-- > 1;) {
        for (size_t i = 0; i < p; ++i) {
            if (at[p] < at[i]) {
                std::swap(at[p], at[i]);
                std::swap(order[p], order[i]);
            }
        }
    }
    return order;
}
