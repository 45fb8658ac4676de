#pragma once
// The order in which the key file's sort leaves its record lines.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The order in which the key file's exchange sort leaves the record lines:
// result[k] is the index in lines of the line that ends up at position k.
std::vector<size_t> ExchangeSortOrder(const std::vector<std::string_view>& lines, char separator);

// The same order for lines already reduced to their keys' ranks (only how two
// ranks compare matters; equal ranks are equal keys): result[k] is the index in
// ranks of the line that ends up at position k. O(n log n).
std::vector<size_t> ExchangeOrderOfRanks(const std::vector<uint32_t>& ranks);
