#pragma once
// Reading CSV files as spreadsheets and other programs write them: RFC 4180
// quoting, any line end, and the separator and encoding found from the bytes.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// How the bytes of a CSV file encode its text.
enum class CsvEncoding {
    Utf8,    // with or without byte order mark
    Utf16,   // with byte order mark, either byte order
    Cp1252,  // Windows-1252
};

// The encoding of a file that starts with `head`: a byte order mark decides;
// otherwise UTF-8 when the bytes are valid UTF-8 (a character cut off at the
// end of the head counts as valid), else Windows-1252.
CsvEncoding DetectEncoding(std::string_view head);

// The file's text as the reader parses it: for UTF-8 the bytes without their
// byte order mark, for UTF-16 the text converted to UTF-8 (a lone surrogate
// becomes U+FFFD), for Windows-1252 the bytes as they are.
std::string DecodeCsvBytes(std::string bytes, CsvEncoding encoding);

// Whether the parsed text of an encoding is UTF-8 (else Windows-1252 bytes).
inline bool ParsesAsUtf8(CsvEncoding encoding) { return encoding != CsvEncoding::Cp1252; }

// Whether decoded text reads as text: at most one byte in sixteen is a control
// character other than tab, line end, form feed or the old end-of-file mark.
bool LooksLikeText(std::string_view text);

// Whether the text holds nothing but blanks and line ends.
bool IsBlankText(std::string_view text);

// The separator (',', ';' or tab) that splits the first rows of the text into
// the same number of fields, more than one; of several, the one giving the
// most fields. ',' when none does.
char DetectSeparator(std::string_view text);

// Walks the rows of CSV text. Quoted fields may hold the separator, doubled
// quotation marks and line breaks; rows end at CR LF, LF or CR; the last row
// needs no line end. Lenient where files break the rule: a quotation mark
// inside an unquoted field is kept, text after a closing mark is appended. A
// mark that is never closed, or whose closing mark on a later line is not
// followed by a separator or line end, opens no quoted field: its line and the
// lines after it are read as plain lines, and its line number is noted.
class CsvCursor {
public:
    CsvCursor(std::string_view text, char separator) : text_(text), sep_(separator) {}

    // Reads the next row into `fields` (their storage is reused); false when
    // the text has no more rows. An empty line is a row with one empty field.
    bool Next(std::vector<std::string>& fields);
    // The same row as views, valid until the next call: into the text itself
    // where a field reads as written, so a large file is walked without a
    // copy of every cell.
    bool Next(std::vector<std::string_view>& fields);
    // Whether the last row read ran to the end of the text without a line end.
    bool LastRowUnended() const { return unended_; }
    // How many quotation marks were left unclosed in the rows read so far.
    size_t UnclosedQuotes() const { return unclosedQuotes_; }
    // The line numbers (the text's first line is 1) of the first
    // kUnclosedQuoteLinesKept of them.
    const std::vector<size_t>& UnclosedQuoteLines() const { return unclosedLines_; }

    static constexpr size_t kUnclosedQuoteLinesKept = 20;

private:
    std::string_view QuotedField(size_t& pooled, bool& unclosed);
    bool ClosesField(size_t pos) const;
    bool SpansLines(size_t from, size_t to) const;
    void NoteUnclosed(size_t at);
    std::string& Pooled(size_t& pooled);

    std::string_view text_;
    size_t pos_ = 0;
    char sep_;
    bool unended_ = false;
    // Fields whose quoting had to be undone; a deque, so views into earlier
    // ones stay valid while the row grows.
    std::deque<std::string> pool_;
    std::vector<std::string_view> views_;
    size_t unclosedQuotes_ = 0;
    std::vector<size_t> unclosedLines_;
    // Line ends are counted only up to an unclosed mark, from where the last
    // count stopped.
    size_t lineScan_ = 0;
    size_t line_ = 1;
};

// At most the first `maxBytes` bytes of the file at path (FileError when it
// cannot be read), so a preview of a large file opens at once.
std::string ReadFileHead(const std::string& path, size_t maxBytes);
