/*
 * Works out how a CSV file should be read and shows its first rows, both from the head of the file
 * alone. GuessCsvFormat settles encoding, separator, captions and columns in that order, because
 * each step reads the text through the choices before it. ReadCsvPreview then reads the head anew
 * with the format it is handed. Both take their rows from HeadRows, so they skip blank lines and a
 * cut-off last row alike. StoredCellText works on single cells of a finished preview and needs the
 * raw text and the encoding flag kept there.
 */
#include "store/exchange/CsvPreview.h"

#include <algorithm>

#include "store/exchange/CsvCells.h"

namespace {

// 262,144 bytes. HeadRows compares the head's size with this to tell a cut file from a whole one,
// so heads must be read with this same limit.
constexpr size_t kHeadBytes = size_t(256) << 10;
constexpr size_t kGuessRows = 50;

// The rows of the head as read, without a last row the head cut off.
std::vector<std::vector<std::string>> HeadRows(const std::string& head, std::string_view text, char separator,
                                               size_t maxRows)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> fields;
    CsvCursor cursor(text, separator);
    // maxRows counts the rows kept; blank lines do not use it up.
    while (rows.size() < maxRows && cursor.Next(fields)) {
        // The raw head is measured, not the decoded text, whose length changes when a byte order
        // mark goes or UTF-16 is converted. A shorter head is the whole file, so its last row
        // counts even without a line end.
        if (cursor.LastRowUnended() && head.size() == kHeadBytes)
            break;
        if (fields.size() == 1 && fields[0].empty())
            continue;   // a blank line is no record
        rows.push_back(fields);
    }
    return rows;
}

std::vector<std::string> InKeyFileText(const std::vector<std::string>& row, bool utf8)
{
    std::vector<std::string> out(row.size());
    for (size_t i = 0; i < row.size(); ++i)
        ToKeyFileText(row[i], utf8, out[i]);
    return out;
}

// Without captions the columns stand as the key file has them: manufacturer
// and program before the key, remarks after it; a rival key column (a key
// finder's product id) fills none of them.
CsvColumns ColumnsAroundKey(int key, int rival, size_t columns)
{
    CsvColumns c;
    c.Key = key;
    // Filled from the key leftwards, nearest column first. With key 3 and rival 1 it becomes {2,
    // 0}: program 2, manufacturer 0. With key 1 and no rival only column 0 is left, and it is
    // taken as the manufacturer.
    std::vector<int> before;
    for (int col = key - 1; col >= 0 && before.size() < 2; --col)
        if (col != rival)
            before.push_back(col);
    if (before.size() == 2) {
        c.Program = before[0];
        c.Manufacturer = before[1];
    } else if (before.size() == 1) {
        c.Manufacturer = before[0];
    }
    for (int col = key + 1; col < static_cast<int>(columns); ++col)
        if (col != rival)
            c.Remarks.push_back(col);
    return c;
}

} // namespace

CsvFormat GuessCsvFormat(const std::string& path, std::optional<CsvEncoding> encoding, std::optional<char> separator,
                         std::optional<bool> captions)
{
    const std::string head = ReadFileHead(path, kHeadBytes);
    CsvFormat format;
    format.Encoding = encoding.value_or(DetectEncoding(head));
    const std::string text = DecodeCsvBytes(head, format.Encoding);
    const bool utf8 = ParsesAsUtf8(format.Encoding);
    if (!separator)
        separator = SeparatorOfCaptions(text, utf8);
    format.Separator = separator.value_or(DetectSeparator(text));
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : HeadRows(head, text, format.Separator, kGuessRows))
        rows.push_back(InKeyFileText(row, utf8));
    format.Captions =
        captions.value_or(!rows.empty() && LooksLikeCaptions(rows[0], rows.size() > 1 ? &rows[1] : nullptr));
    // The caption row goes once its columns are read, so that the key guess below sees records
    // only.
    if (format.Captions && !rows.empty()) {
        format.Columns = ColumnsFromCaptions(rows[0]);
        rows.erase(rows.begin());
    }
    if (format.Columns.Key == kNoColumn) {
        // A column some other field took already is no key column.
        for (auto& row : rows)
            for (int taken : {format.Columns.Group, format.Columns.Manufacturer, format.Columns.Program})
                if (taken != kNoColumn && static_cast<size_t>(taken) < row.size())
                    row[static_cast<size_t>(taken)].clear();
        // Taken cells were emptied, not removed, so the guessed index still counts the file's own
        // columns.
        const KeyColumnGuess guess = GuessKeyColumn(rows);
        format.Columns.Key = guess.Column;
        format.RivalKeyColumn = guess.Rival;
        // Remark columns were not emptied above, so the guess may land on one; it then stops being
        // a remark.
        std::erase(format.Columns.Remarks, format.Columns.Key);
    }
    // Replaces the whole assignment, with the first row setting the width: five cells and key 2
    // without a rival give manufacturer 0, program 1, remarks 3 and 4.
    if (!format.Captions && format.Columns.Key != kNoColumn)
        format.Columns =
            ColumnsAroundKey(format.Columns.Key, format.RivalKeyColumn, rows.empty() ? 0 : rows[0].size());
    return format;
}

CsvPreview ReadCsvPreview(const std::string& path, const CsvFormat& format, size_t maxRows)
{
    const std::string head = ReadFileHead(path, kHeadBytes);
    const std::string text = DecodeCsvBytes(head, format.Encoding);
    const bool utf8 = ParsesAsUtf8(format.Encoding);
    // One row more when the first holds captions, so that up to maxRows records remain.
    const auto rows = HeadRows(head, text, format.Separator, maxRows + (format.Captions ? 1 : 0));
    CsvPreview preview;
    preview.Utf8 = utf8;
    std::string scratch;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r == 0 && format.Captions) {
            for (const std::string& cell : rows[r])
                preview.Captions.push_back(CellForDisplay(cell, utf8));
            continue;
        }
        std::vector<CsvPreviewCell> shown;
        for (const std::string& cell : rows[r])
            shown.push_back({CellForDisplay(cell, utf8), cell, ToKeyFileText(cell, utf8, scratch)});
        // Rows keep their own lengths and are not padded, so a reader must check a row's size
        // before using a column below Columns.
        preview.Columns = std::max(preview.Columns, shown.size());
        preview.Rows.push_back(std::move(shown));
    }
    // Captions can be wider than the rows: five captions over rows of three cells give 5.
    preview.Columns = std::max(preview.Columns, preview.Captions.size());
    return preview;
}

std::string StoredCellText(const CsvPreview& preview, const CsvPreviewCell& cell, int column,
                           const CsvColumns& columns, KeyRules rules)
{
    std::string stored;
    const bool group = column == columns.Group;
    ToKeyFileText(cell.Read, preview.Utf8, stored, group);
    // Tested before the group, so a column assigned to both is treated as the key.
    if (column == columns.Key)
        return NormaliseKey(stored, rules);
    if (group) {
        // Blanks and control characters around a group name, as the import trims it.
        auto kept = [](char c) { return static_cast<unsigned char>(c) > 32; };
        // The reverse search's base() is one past the last kept character. In a cell of blanks
        // only, first is the end and last the beginning, so the test below gives an empty name.
        const auto first = std::find_if(stored.begin(), stored.end(), kept);
        const auto last = std::find_if(stored.rbegin(), stored.rend(), kept).base();
        return first < last ? std::string(first, last) : std::string();
    }
    return stored;
}
