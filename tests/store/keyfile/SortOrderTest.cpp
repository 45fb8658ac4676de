// The order of the key file's sort against the exchange loop that defines it,
// run directly: on every short key sequence, on random tables of many
// duplicate shapes, on long lists, and on real record lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "store/keyfile/SortOrder.h"

namespace {

// The exchange loop as the order is defined: for p = n down to 2, for i = 1 up
// to p, swap lines p and i when key p < key i. Quadratic, so only for tests.
std::vector<size_t> ExchangeLoop(std::vector<uint32_t> key)
{
    std::vector<size_t> order(key.size());
    std::iota(order.begin(), order.end(), size_t{0});
    for (size_t p = key.size(); p-- > 1;) {
        for (size_t i = 0; i < p; ++i) {
            if (key[p] < key[i]) {
                std::swap(key[p], key[i]);
                std::swap(order[p], order[i]);
            }
        }
    }
    return order;
}

std::string Show(const std::vector<uint32_t>& keys)
{
    std::string s;
    for (uint32_t k : keys)
        s += std::to_string(k) + ' ';
    return s;
}

TEST(ExchangeOrder, NamedExamples)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> keys;
        std::vector<size_t> order;
    };
    // Lines B1 B2 A come out A B2 B1; B1 A B2 come out A B1 B2 (B = 1, A = 0).
    const Case cases[] = {
        {"B1 B2 A", {1, 1, 0}, {2, 1, 0}},
        {"B1 A B2", {1, 0, 1}, {1, 0, 2}},
        {"no line", {}, {}},
        {"one line", {7}, {0}},
        {"all equal stay in place", {3, 3, 3, 3}, {0, 1, 2, 3}},
        {"reversed distinct keys", {3, 2, 1, 0}, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExchangeLoop(c.keys), c.order) << c.what;
        EXPECT_EQ(ExchangeOrderOfRanks(c.keys), c.order) << c.what;
    }
}

// Every sequence of length n over the keys 0..n-1, for every n up to 7: all
// duplicate patterns a short list can have.
TEST(ExchangeOrder, EveryShortSequence)
{
    for (uint32_t n = 0; n <= 7; ++n) {
        std::vector<uint32_t> keys(n, 0);
        size_t differences = 0;
        for (;;) {
            if (ExchangeOrderOfRanks(keys) != ExchangeLoop(keys) && ++differences <= 5)
                ADD_FAILURE() << "keys " << Show(keys);
            size_t i = 0;
            while (i < n && ++keys[i] == n)
                keys[i++] = 0;
            if (i == n)
                break;
        }
        EXPECT_EQ(differences, 0u) << "length " << n;
    }
}

using Shape = std::function<std::vector<uint32_t>(std::mt19937&, size_t)>;

struct NamedShape {
    const char* name;
    Shape make;
};

std::vector<uint32_t> Uniform(std::mt19937& rng, size_t n, uint32_t values)
{
    std::vector<uint32_t> keys(n);
    for (uint32_t& k : keys)
        k = rng() % values;
    return keys;
}

// Duplicate shapes the order has to get right: few and many classes, one class,
// no duplicates, presorted and reversed runs, rising then falling, and key
// values that are far from dense.
std::vector<NamedShape> Shapes()
{
    return {
        {"two classes", [](std::mt19937& r, size_t n) { return Uniform(r, n, 2); }},
        {"few classes", [](std::mt19937& r, size_t n) { return Uniform(r, n, 4); }},
        {"many classes", [](std::mt19937& r, size_t n) { return Uniform(r, n, static_cast<uint32_t>(n / 2 + 1)); }},
        {"all equal", [](std::mt19937&, size_t n) { return std::vector<uint32_t>(n, 5); }},
        {"all distinct",
         [](std::mt19937& r, size_t n) {
             std::vector<uint32_t> k(n);
             std::iota(k.begin(), k.end(), 0u);
             std::shuffle(k.begin(), k.end(), r);
             return k;
         }},
        {"sorted",
         [](std::mt19937& r, size_t n) {
             auto k = Uniform(r, n, static_cast<uint32_t>(n / 4 + 1));
             std::sort(k.begin(), k.end());
             return k;
         }},
        {"reversed",
         [](std::mt19937& r, size_t n) {
             auto k = Uniform(r, n, static_cast<uint32_t>(n / 4 + 1));
             std::sort(k.rbegin(), k.rend());
             return k;
         }},
        {"organ pipe",
         [](std::mt19937& r, size_t n) {
             auto k = Uniform(r, n, static_cast<uint32_t>(n / 3 + 1));
             std::sort(k.begin(), k.begin() + static_cast<long>(n / 2));
             std::sort(k.begin() + static_cast<long>(n / 2), k.end(), std::greater<>());
             return k;
         }},
        {"one big class among singles",
         [](std::mt19937& r, size_t n) {
             std::vector<uint32_t> k(n);
             for (size_t i = 0; i < n; ++i)
                 k[i] = r() % 2 ? 1000 : static_cast<uint32_t>(r() % 2000);
             return k;
         }},
        {"sparse key values",
         [](std::mt19937& r, size_t n) {
             auto k = Uniform(r, n, 5);
             for (uint32_t& v : k)
                 v = v * 1000000000u + 7;
             return k;
         }},
    };
}

TEST(ExchangeOrder, RandomTablesOfEveryShape)
{
    std::mt19937 rng(20261217);
    for (const NamedShape& shape : Shapes()) {
        size_t differences = 0;
        for (int run = 0; run < 3000; ++run) {
            const size_t n = run < 2500 ? rng() % 61 : 61 + rng() % 240;
            const std::vector<uint32_t> keys = shape.make(rng, n);
            if (ExchangeOrderOfRanks(keys) != ExchangeLoop(keys) && ++differences <= 3)
                ADD_FAILURE() << shape.name << ": keys " << Show(keys);
        }
        EXPECT_EQ(differences, 0u) << shape.name;
    }
}

TEST(ExchangeOrder, LongLists)
{
    std::mt19937 rng(4711);
    const std::string wanted[] = {"few classes", "many classes", "organ pipe", "one big class among singles"};
    for (const NamedShape& shape : Shapes()) {
        if (std::find(std::begin(wanted), std::end(wanted), shape.name) == std::end(wanted))
            continue;
        const std::vector<uint32_t> keys = shape.make(rng, 20000);
        EXPECT_EQ(ExchangeOrderOfRanks(keys), ExchangeLoop(keys)) << shape.name;
    }
}

// ---- record lines -----------------------------------------------------------

std::vector<std::string_view> Views(const std::vector<std::string>& lines)
{
    return {lines.begin(), lines.end()};
}

TEST(ExchangeSortOrder, RecordLines)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<size_t> order;
    };
    const Case cases[] = {
        {"B1 B2 A", {"1;1;B;x;k1;", "2;1;B;x;k2;", "3;1;A;x;k3;"}, {2, 1, 0}},
        {"B1 A B2", {"1;1;B;x;", "2;1;A;x;", "3;1;B;x;"}, {1, 0, 2}},
        {"manufacturer before program", {"1;1;B;a;", "2;1;A;z;"}, {1, 0}},
        {"program decides on equal manufacturer", {"1;1;M;Z;", "2;1;M;A;", "3;1;L;Z;"}, {2, 1, 0}},
        {"capitals before small letters", {"1;1;a;", "2;1;Z;", "3;1;b;", "4;1;A;"}, {3, 1, 0, 2}},
        {"codes above 127 after every ASCII letter",
         {"1;1;\xC4pfel;p;", "2;1;zebra;p;", "3;1;~;p;", "4;1;\x80;p;", "5;1;\xFF;p;"},
         {1, 2, 3, 0, 4}},
        {"umlaut in the program field", {"1;1;M;\xFC" "ber;", "2;1;M;uber;", "3;1;M;Uber;"}, {2, 1, 0}},
        {"shorter text first", {"1;1;Abc;p;", "2;1;Ab;p;", "3;1;Ab;"}, {2, 1, 0}},
        {"missing fields count as empty", {"1;1;B", "2;1", "3;1;B;a", ""}, {3, 1, 0, 2}},
        {"line without separator equals empty fields", {"2;1;A;", "1;1;;;", "kein Feld"}, {2, 1, 0}},
        {"fields after the program do not count", {"1;1;M;P;aaa;r;", "2;1;M;P;zzz;r;", "3;1;A;P;;"}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> views = Views(c.lines);
        EXPECT_EQ(ExchangeSortOrder(views, ';'), c.order) << c.what;
    }
}

TEST(ExchangeSortOrder, FieldsEndAtTheGivenSeparator)
{
    const std::vector<std::string> lines = {"1,1,B,x", "2,1,A;z,y", "3,1,A,x"};
    EXPECT_EQ(ExchangeSortOrder(Views(lines), ','), (std::vector<size_t>{2, 1, 0}));
}

// Field k of a line split at ';', written out independently of the store.
std::string Field(const std::string& line, int k)
{
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        start = line.find(';', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    return line.substr(start, line.find(';', start) - start);
}

// Random record lines over small field alphabets, so most keys repeat, against
// the loop run on the lines' texts with their byte-wise comparison.
TEST(ExchangeSortOrder, RandomRecordLinesMatchTheLoopOnTexts)
{
    const char* manufacturers[] = {"Acme", "acme", "Ab", "Abc", "", "\xC4rger", "Zeta", "K\xFChler", "Ab\xE4"};
    const char* programs[] = {"", "Office", "office", "Off", "\xDC" "ber", "\x7F"};
    std::mt19937 rng(1252);
    for (int run = 0; run < 40; ++run) {
        std::vector<std::string> lines;
        const size_t n = 1 + rng() % 400;
        for (size_t i = 0; i < n; ++i) {
            std::string line = std::to_string(i) + ";" + std::to_string(rng() % 3);
            if (rng() % 10 != 0)
                line += std::string(";") + manufacturers[rng() % 9];
            if (rng() % 10 != 0)
                line += std::string(";") + programs[rng() % 6] + ";KEY;";
            lines.push_back(line);
        }
        // Ranks from the texts' own comparison; the loop then only compares ranks.
        std::vector<std::pair<std::string, std::string>> keys;
        for (const std::string& l : lines)
            keys.emplace_back(Field(l, 2), Field(l, 3));
        std::vector<std::pair<std::string, std::string>> distinct = keys;
        std::sort(distinct.begin(), distinct.end());
        std::vector<uint32_t> ranks;
        for (const auto& k : keys)
            ranks.push_back(static_cast<uint32_t>(std::lower_bound(distinct.begin(), distinct.end(), k) - distinct.begin()));
        EXPECT_EQ(ExchangeSortOrder(Views(lines), ';'), ExchangeLoop(ranks)) << "run " << run;
    }
}

} // namespace
