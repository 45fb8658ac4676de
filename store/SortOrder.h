#pragma once
// The order in which the key file's sort leaves its record lines.

#include <cstddef>
#include <string_view>
#include <vector>

// The order in which the key file's exchange sort leaves the record lines:
// result[k] is the index in lines of the line that ends up at position k.
std::vector<size_t> ExchangeSortOrder(const std::vector<std::string_view>& lines, char separator);
