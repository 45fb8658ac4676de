/*
 * Turns records of the key file into export text and writes it out. ReadRecords picks the wanted
 * records, CsvExport or ImportFormatExport builds the complete text from them in memory, and
 * WriteExportFile puts it on disk. They share no state; each works on what it is passed. The CSV
 * text is converted from Windows-1252 to UTF-8, while the import format keeps the bytes as the
 * records hold them.
 */
#include "store/exchange/Export.h"

#include <algorithm>
#include <utility>

#include "store/files/FileIO.h"
#include "store/keyfile/KeyRecord.h"
#include "store/files/FileStamp.h"
#include "store/keyfile/RecordLines.h"
#include "store/base/Text.h"

namespace {

// Unicode code points of Windows-1252 bytes 0x80..0x9F.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes at most, enough up to U+FFFF; the table's highest entry is 0x2122. The euro sign
// 0x20AC becomes E2 82 AC, and 0xFC becomes C3 BC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Quotes RFC 4180 style where the field holds the separator, a quotation mark or a line break.
void AppendCsvField(std::string& out, std::string_view field, char separator)
{
    // The closing zero ends the set for find_first_of, which takes it as a C string.
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (field.find_first_of(special) == std::string_view::npos) {
        out += Utf8FromCp1252(field);
        return;
    }
    out += '"';
    // Converting byte by byte is sound because a Windows-1252 character is one byte. Marks inside
    // are doubled: a"b is written as "a""b".
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += Utf8FromCp1252(std::string_view(&c, 1));
    }
    out += '"';
}

} // namespace

std::vector<KeyHolder> ReadRecords(const ListState& state, const std::vector<int32_t>& ids)
{
    // A sorted copy for the binary search. The result follows the order of the file, not of ids;
    // an id asked for twice gives its record once, and one the file lacks is left out without an
    // error.
    std::vector<int32_t> wanted(ids);
    std::sort(wanted.begin(), wanted.end());
    const auto stamp = StampOf(state.KeyFileName);
    if (stamp && !stamp->regular)
        return {};   // a device in its place would never end
    const std::string data = khio::ReadFile(state.KeyFileName);
    std::vector<KeyHolder> found;
    RecordLineReader(state.Separator).Feed(data, [&](const RecordLineParts& line) {
        const auto id = line.HasId ? TryStrToInt(line.IdText) : std::nullopt;
        if (!id || !std::binary_search(wanted.begin(), wanted.end(), *id))
            return;
        found.push_back(KeyHolder{*id, RecordAfterId(line.Rest, state.Separator)});
    });
    return found;
}

std::string Utf8FromCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only 0x80 to 0x9F need the table; every other byte equals its code point.
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return out;
}

std::string CsvExport(const std::vector<KeyHolder>& records, const std::vector<std::string>& groupNames, CsvForm form)
{
    const char sep = form == CsvForm::Semicolon ? ';' : ',';
    // German spreadsheet programs take a file for UTF-8 only by its byte order mark.
    std::string out = form == CsvForm::Semicolon ? "\xEF\xBB\xBF" : "";
    out += "Gruppe";
    // The order must match the fields written for each record below, group first.
    for (const char* caption : {"Hersteller", "Programm", "Schl\xC3\xBCssel", "Bemerkung"}) {
        out += sep;
        out += caption;
    }
    out += "\r\n";
    for (const KeyHolder& holder : records) {
        const KeyRecord& r = holder.Record;
        // Group numbers start at 1: with three names, group 3 takes groupNames[2], while 0 or 4
        // leaves the cell empty.
        const bool named = r.Group >= 1 && static_cast<size_t>(r.Group) <= groupNames.size();
        AppendCsvField(out, named ? std::string_view(groupNames[r.Group - 1]) : std::string_view(), sep);
        for (const std::string* field : {&r.Manufacturer, &r.Program, &r.Key, &r.Remark}) {
            out += sep;
            AppendCsvField(out, *field, sep);
        }
        out += "\r\n";
    }
    return out;
}

std::string ImportFormatExport(const std::vector<KeyHolder>& records)
{
    std::string out;
    for (const KeyHolder& holder : records) {
        const KeyRecord& r = holder.Record;
        // The format has no quoting, so a tab or line break inside a field would shift the columns
        // or split the record. One such record fails the whole export; the message names
        // manufacturer and program, not the key.
        if ((r.Key + r.Remark).find_first_of("\t\r\n") != std::string::npos)
            throw ExportError(Say(MessageCode::RecordNotExportable, {r.Manufacturer, r.Program}));
        out += r.Key;
        out += '\t';
        out += r.Remark;
        out += "\r\n";
    }
    return out;
}

// The text is complete before this runs, so an ExportError raised while building it leaves the
// file at path as it was.
void WriteExportFile(const std::string& path, std::string_view text)
{
    // The keys are in plain text: nobody but the user may read them, also
    // where an older file of that name was readable by others.
    khio::ReplacePrivateFile(path, text);
}
