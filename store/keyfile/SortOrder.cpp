#include "store/keyfile/SortOrder.h"

#include <algorithm>
#include <numeric>
#include <span>

// The exchange sort (for p = n down to 2, for i = 1 up to p: swap lines p and i
// when key p < key i) is what decides where lines with equal keys end up, and
// it costs n^2/2 comparisons. Its result is sorted by key, so only the order
// within each class of equal keys is open; this file computes that order class
// by class from counts the loop's behaviour is fixed by, in O(n log n) overall.
//
// What the loop does to one class K (keys equal to k), seen from the counts:
//  - A pass moves a K-line only as a link of its chain of swaps: either the
//    line sits at p while a key > k lies left of it, or it is the first line
//    with key >= k and the incoming key is < k. Either way it jumps to the first
//    position g that holds a key > k (in the second case to p when there is
//    none left of p).
//  - The K-lines left of g, in position order, form a list F. The first case
//    appends a line to F, the second moves F's first line to its end.
//  - g advances exactly at the passes whose original key is <= k, from the
//    last position down; the j-th such pass uses up the j-th key > k among the
//    first M2 positions (M2 = number of keys <= k). So when each K-line joins
//    F is known from counts alone, and every other step rotates F by one.
//  - Once no key > k is left among the first M2 positions, the remaining
//    passes drop F's lines into the class's slots M1..M2-1 (M1 = number of
//    keys < k): the slots whose original key is >= k take F's tail left to
//    right, the others take F's head from the right.
// The rotations only count modulo |F|, and |F| changes only at the class's own
// joins, so a class of m lines costs O(m log m).

namespace {

// The sort key of a record line: its manufacturer and program fields (the
// third and the fourth), each up to the next separator or the line's end,
// found in one scan; a field that the line lacks is empty.
struct SortKey {
    std::string_view manufacturer, program;
};

SortKey SortKeyOf(std::string_view line, char sep)
{
    size_t start = 0;
    for (int skip = 0; skip < 2; ++skip) {
        const size_t p = line.find(sep, start);
        if (p == std::string_view::npos)
            return {};
        start = p + 1;
    }
    const size_t manufacturerEnd = line.find(sep, start);
    if (manufacturerEnd == std::string_view::npos)
        return {line.substr(start), {}};
    const size_t programEnd = line.find(sep, manufacturerEnd + 1);
    return {line.substr(start, manufacturerEnd - start), line.substr(manufacturerEnd + 1, programEnd - (manufacturerEnd + 1))};
}

// Ranks 0..classes-1 that compare as the lines' keys do; equal keys share one.
struct DenseRanks {
    std::vector<uint32_t> rank;
    uint32_t classes = 0;
};

// Ranks of the sort keys (manufacturer, then program; string_view compares
// bytes as unsigned codes, so capitals come before small letters and codes
// above 127 after ASCII), so the order below only compares integers.
DenseRanks RankSortKeys(const std::vector<std::string_view>& lines, char sep)
{
    const size_t n = lines.size();
    struct Key {
        SortKey key;
        uint32_t line;
    };
    std::vector<Key> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = Key{SortKeyOf(lines[i], sep), static_cast<uint32_t>(i)};
    // One three-way comparison per pair: the manufacturer decides unless equal.
    auto order = [](const Key& a, const Key& b) {
        int c = a.key.manufacturer.compare(b.key.manufacturer);
        return c != 0 ? c : a.key.program.compare(b.key.program);
    };
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) { return order(a, b) < 0; });
    DenseRanks r;
    r.rank.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && order(keys[i - 1], keys[i]) != 0)
            ++r.classes;
        r.rank[keys[i].line] = r.classes;
    }
    if (n > 0)
        ++r.classes;
    return r;
}

// Counts over the indices 0..size-1: prefix counts and the search for the
// k-th present index, each in O(log size).
class Fenwick {
public:
    // Every index absent.
    void ResetEmpty(size_t size) { tree_.assign(size + 1, 0); }

    // Every index present once.
    void ResetFull(size_t size)
    {
        tree_.resize(size + 1);
        tree_[0] = 0;
        for (size_t i = 1; i <= size; ++i)
            tree_[i] = static_cast<uint32_t>(i & (~i + 1));
    }

    void Add(size_t index, int32_t delta)
    {
        for (size_t i = index + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += static_cast<uint32_t>(delta);
    }

    // How many entries lie at indices 0..index.
    uint32_t CountUpTo(size_t index) const
    {
        uint32_t sum = 0;
        for (size_t i = index + 1; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }

    // The index of the present entry with k present entries before it.
    size_t FindKth(uint32_t k) const
    {
        const size_t size = tree_.size() - 1;
        size_t step = 1;
        while (step * 2 <= size)
            step *= 2;
        size_t pos = 0;
        for (; step > 0; step /= 2) {
            if (pos + step <= size && tree_[pos + step] <= k) {
                pos += step;
                k -= tree_[pos];
            }
        }
        return pos;
    }

private:
    std::vector<uint32_t> tree_;
};

// Where the classes' lines are and end up, computed once for all classes.
struct Layout {
    std::vector<uint32_t> firstSlot;     // per class: M1, lines with a smaller key
    std::vector<uint32_t> members;       // line positions grouped by class, ascending within a class
    std::vector<uint32_t> notGreaterBefore; // per line: earlier lines whose key is not greater
    std::vector<uint32_t> greaterWithin; // per class: keys greater than its own among the first M2 lines
};

Layout MakeLayout(const std::vector<uint32_t>& rank, uint32_t classes)
{
    const size_t n = rank.size();
    Layout l;
    // A counting sort by rank gives each class its slot range and its members
    // in position order at once.
    l.firstSlot.assign(static_cast<size_t>(classes) + 1, 0);
    for (uint32_t r : rank)
        ++l.firstSlot[r + 1];
    std::partial_sum(l.firstSlot.begin(), l.firstSlot.end(), l.firstSlot.begin());
    l.members.resize(n);
    std::vector<uint32_t> next(l.firstSlot.begin(), l.firstSlot.end() - 1);
    for (size_t q = 0; q < n; ++q)
        l.members[next[rank[q]]++] = static_cast<uint32_t>(q);

    // One sweep in position order with counts by rank gives every line the
    // number of earlier lines whose key is not greater, and every class the
    // number of greater keys among the first M2 lines once those are counted.
    l.notGreaterBefore.resize(n);
    l.greaterWithin.assign(classes, 0);
    Fenwick seen;
    seen.ResetEmpty(classes);
    uint32_t c = 0;
    for (size_t q = 0; q < n; ++q) {
        l.notGreaterBefore[q] = seen.CountUpTo(rank[q]);
        seen.Add(rank[q], 1);
        for (; c < classes && l.firstSlot[c + 1] == q + 1; ++c)
            l.greaterWithin[c] = static_cast<uint32_t>(q + 1) - seen.CountUpTo(c);
    }
    return l;
}

// A step of list F: lines appended at its end, or its first lines moved to its end.
struct Step {
    bool append;
    uint32_t value; // the appended line, or how many single rotations
};

// Buffers that every class reuses, so that many small classes allocate nothing.
struct Scratch {
    std::vector<uint32_t> initial; // F before the first step
    std::vector<Step> steps;
    std::vector<uint32_t> final;   // F after the last step
    std::vector<uint8_t> taken;    // places of final already given to an appended line
    std::vector<uint32_t> left;    // places of final still free, in order
    Fenwick present;
};

// The steps that F goes through for one class, and F's lines before them.
void RecordSteps(const Layout& l, std::span<const uint32_t> members, uint32_t endSlot, uint32_t stepCount, Scratch& s)
{
    s.initial.clear();
    s.steps.clear();
    // Lines already inside the first M2 positions join F after as many steps as
    // there are greater keys before them (ascending with position); lines
    // beyond are appended at the step that passes them (descending with position).
    const size_t inside = static_cast<size_t>(std::lower_bound(members.begin(), members.end(), endSlot) - members.begin());
    auto joinStep = [&](size_t i) { return members[i] - l.notGreaterBefore[members[i]]; };
    auto appendStep = [&](size_t i) { return endSlot - l.notGreaterBefore[members[i]]; };
    size_t join = 0;
    while (join < inside && joinStep(join) == 0)
        s.initial.push_back(members[join++]);
    size_t append = members.size(); // walks down, so its steps ascend
    uint32_t done = 0;
    auto rotate = [&](uint32_t count) {
        if (count > 0)
            s.steps.push_back(Step{false, count});
    };
    while (join < inside || append > inside) {
        const uint32_t j = std::min(join < inside ? joinStep(join) : UINT32_MAX,
                                    append > inside ? appendStep(append - 1) : UINT32_MAX);
        // Step j itself is the append when one falls on it, a rotation otherwise;
        // the lines that join at j come after it.
        const bool appendsAtJ = append > inside && appendStep(append - 1) == j;
        rotate(j - done - (appendsAtJ ? 1 : 0));
        if (appendsAtJ)
            s.steps.push_back(Step{true, members[--append]});
        for (; join < inside && joinStep(join) == j; ++join)
            s.steps.push_back(Step{true, members[join]});
        done = j;
    }
    rotate(stepCount - done);
}

// F after its steps, without carrying out the rotations: the steps are undone
// from the last one over F's final places. Undoing an append gives F's last
// place (the one just before its start) to the appended line, undoing a
// rotation moves the start back; the places left at the end hold the initial
// lines from the start on.
void ReplaySteps(Scratch& s, size_t m)
{
    s.final.assign(m, 0);
    s.taken.assign(m, 0);
    s.present.ResetFull(m);
    uint32_t size = static_cast<uint32_t>(m);
    uint32_t start = 0; // rank among the present places where F begins
    for (auto it = s.steps.rbegin(); it != s.steps.rend(); ++it) {
        if (!it->append) {
            if (size > 0)
                start = (start + size - it->value % size) % size;
            continue;
        }
        const uint32_t last = start == 0 ? size - 1 : start - 1;
        const size_t place = s.present.FindKth(last);
        s.final[place] = it->value;
        s.taken[place] = 1;
        s.present.Add(place, -1);
        --size;
        if (last < start)
            --start;
    }
    // The places left, in order, from the start on: one scan, not a search each.
    s.left.clear();
    for (size_t place = 0; place < m; ++place)
        if (s.taken[place] == 0)
            s.left.push_back(static_cast<uint32_t>(place));
    for (uint32_t i = 0; i < size; ++i)
        s.final[s.left[(start + i) % size]] = s.initial[i];
}

// Puts one class's lines into its slots M1..M2-1 of order.
void PlaceClass(const std::vector<uint32_t>& rank, const Layout& l, uint32_t c, Scratch& s, std::vector<size_t>& order)
{
    const uint32_t firstSlot = l.firstSlot[c], endSlot = l.firstSlot[c + 1];
    const std::span<const uint32_t> members(l.members.data() + firstSlot, endSlot - firstSlot);
    if (members.size() == 1) {
        order[firstSlot] = members[0];
        return;
    }
    RecordSteps(l, members, endSlot, l.greaterWithin[c], s);
    ReplaySteps(s, members.size());
    // The last passes drop F's tail into the slots whose line's key is not
    // smaller, left to right, and F's head into the others from the right.
    size_t notSmaller = 0;
    for (uint32_t slot = firstSlot; slot < endSlot; ++slot)
        notSmaller += rank[slot] >= c;
    size_t from = members.size() - notSmaller;
    for (uint32_t slot = firstSlot; slot < endSlot; ++slot)
        if (rank[slot] >= c)
            order[slot] = s.final[from++];
    from = 0;
    for (uint32_t slot = endSlot; slot-- > firstSlot;)
        if (rank[slot] < c)
            order[slot] = s.final[from++];
}

std::vector<size_t> OrderOfDenseRanks(const std::vector<uint32_t>& rank, uint32_t classes)
{
    const Layout layout = MakeLayout(rank, classes);
    std::vector<size_t> order(rank.size());
    Scratch scratch;
    for (uint32_t c = 0; c < classes; ++c)
        PlaceClass(rank, layout, c, scratch, order);
    return order;
}

} // namespace

std::vector<size_t> ExchangeOrderOfRanks(const std::vector<uint32_t>& ranks)
{
    std::vector<uint32_t> values(ranks);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::vector<uint32_t> dense(ranks.size());
    for (size_t i = 0; i < ranks.size(); ++i)
        dense[i] = static_cast<uint32_t>(std::lower_bound(values.begin(), values.end(), ranks[i]) - values.begin());
    return OrderOfDenseRanks(dense, static_cast<uint32_t>(values.size()));
}

std::vector<size_t> ExchangeSortOrder(const std::vector<std::string_view>& lines, char sep)
{
    const DenseRanks ranks = RankSortKeys(lines, sep);
    return OrderOfDenseRanks(ranks.rank, ranks.classes);
}
