/*
 * Turns a KeyRecord into one line of a key file and back. RecordLine and AppendRecordLine write
 * the same text, while RecordAfterId expects the id to have been cut off by its caller. Nothing is
 * escaped.
 */
#include "store/keyfile/KeyRecord.h"

#include <charconv>

#include "store/base/Text.h"

std::string RecordLine(int32_t id, const KeyRecord& record, char separator)
{
    std::string line;
    // The 24 bytes cover six separators, CR LF and up to 16 characters of numbers; a longer line
    // only makes the string grow.
    line.reserve(24 + record.Manufacturer.size() + record.Program.size() + record.Key.size() + record.Remark.size());
    AppendRecordLine(line, id, record, separator);
    return line;
}

void AppendRecordLine(std::string& out, int32_t id, const KeyRecord& record, char separator)
{
    // Numbers written in place: a string for each would cost more than the line.
    char digits[24];
    for (const int32_t number : {id, record.Group}) {
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
        out.append(digits, end);
        out += separator;
    }
    out += record.Manufacturer;
    out += separator;
    out += record.Program;
    out += separator;
    out += record.Key;
    out += separator;
    out += record.Remark;
    out += separator;
    out += "\r\n";
}

KeyRecord RecordAfterId(std::string_view rest, char separator)
{
    std::string_view fields[5];
    // Once the separators run out, rest is empty and so are the remaining fields: "2;A;B" leaves
    // Key and Remark empty. Text after the fifth field is dropped.
    for (auto& field : fields) {
        const size_t q = rest.find(separator);
        field = rest.substr(0, q);
        rest = q == std::string_view::npos ? std::string_view() : rest.substr(q + 1);
    }
    KeyRecord record;
    record.Group = IdValue(fields[0]);
    record.Manufacturer.assign(fields[1]);
    record.Program.assign(fields[2]);
    record.Key.assign(fields[3]);
    record.Remark.assign(fields[4]);
    return record;
}
