#pragma once
// Which CSV column fills which field of a record: from the captions of
// keyhoards' own export and of the programs people come from, or chosen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fields of a record a column can fill.
enum class CsvField { Group, Manufacturer, Program, Key, Remark };

// Column numbers from 0; kNoColumn for a field no column fills.
inline constexpr int kNoColumn = -1;

struct CsvColumns {
    int Group = kNoColumn;
    int Manufacturer = kNoColumn;
    int Program = kNoColumn;
    int Key = kNoColumn;
    std::vector<int> Remarks;   // joined with ", " in this order, empty cells left out
    bool operator==(const CsvColumns&) const = default;
};

// The field a caption (Windows-1252) names, matched without regard to case,
// blanks, dashes, dots and the spelling of umlauts ("Schluessel"); nullopt for
// a caption that names none.
std::optional<CsvField> FieldOfCaption(std::string_view caption);

// The columns the captions name: the first column of each field, every
// column of Bemerkung.
CsvColumns ColumnsFromCaptions(const std::vector<std::string>& captions);

// Whether a first row (Windows-1252) reads as captions: one of its cells is a
// known caption, or every cell holds text without a digit while the second
// row (when given) has a digit in some cell.
bool LooksLikeCaptions(const std::vector<std::string>& first, const std::vector<std::string>* second);

// The separator (';', ',' or tab) under which the text's first row that is
// not blank splits into more than one cell and names the most known captions;
// nullopt when none names one, or two name as many. The row is UTF-8 when
// `utf8`, else Windows-1252.
std::optional<char> SeparatorOfCaptions(std::string_view text, bool utf8);

// The key column found from the cells, and another column that looks as much
// like keys, for the user to check the choice.
struct KeyColumnGuess {
    int Column = kNoColumn;
    int Rival = kNoColumn;   // kNoColumn when no other column competes
};

// The column that most looks like keys in these rows (Windows-1252). A cell
// looks like a key when it is one word of at least five letters and digits,
// dashes allowed, holding a digit or five groups of five; a product key's
// five groups of five with letters counts most, a number or an id of digit
// groups with a short letter tail least. A rival is the other column with
// the most weight among those where at least half as many cells look like
// keys as in the chosen one. Column kNoColumn when no cell of any column
// looks like a key.
KeyColumnGuess GuessKeyColumn(const std::vector<std::vector<std::string>>& rows);
