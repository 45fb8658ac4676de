#pragma once
// The quick filter's test of a cell: whether a Windows-1252 text contains the
// typed text, ignoring case as QString case folding does (Ä/ä, Ö/ö, Ü/ü, Š/š
// alike). The typed text is folded once into a byte pattern, so testing a cell
// compares bytes and builds no QString.

#include <QString>

#include <string>
#include <string_view>

class CellMatcher {
public:
    // A matcher that every text passes (nothing typed).
    CellMatcher() = default;
    // A matcher for `needle`; text with a character the code page cannot
    // hold (in any case) is contained in no cell.
    explicit CellMatcher(const QString& needle);

    // Whether nothing was typed, so every text passes.
    bool empty() const { return pattern_.empty() && !impossible_; }
    // Whether `cell` (Windows-1252 bytes) contains the needle, ignoring case.
    bool matches(std::string_view cell) const { return find(cell, 0) != std::string_view::npos; }
    // Where the needle first occurs in `text` at or after `from`, ignoring
    // case; npos when it does not.
    size_t find(std::string_view text, size_t from) const;
    // Number of bytes a hit covers (one per character of the needle).
    size_t length() const { return pattern_.size(); }
    // Whether every text this matcher passes also passes `wider`: typing more
    // only narrows, so the rows already shown are all that need testing.
    bool narrows(const CellMatcher& wider) const;

private:
    std::string pattern_;       // the needle as folded bytes
    // The two bytes a text may hold where the needle's first character is
    // (the same twice for a character without a case partner): found with
    // memchr, so only their places are compared further.
    char first_[2] = {0, 0};
    bool impossible_ = false;   // the needle has a character no cell can hold
};
