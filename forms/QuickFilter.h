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
    bool matches(std::string_view cell) const;
    // Whether every text this matcher passes also passes `wider`: typing more
    // only narrows, so the rows already shown are all that need testing.
    bool narrows(const CellMatcher& wider) const;

private:
    std::string pattern_;       // the needle as folded bytes
    bool impossible_ = false;   // the needle has a character no cell can hold
};
