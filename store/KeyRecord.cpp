/*
 * Converts a KeyRecord to one line of text and back, with the same field order both ways; the id
 * stays outside the record, passed in for writing and already cut off for reading.
 */
#include "store/KeyRecord.h"

#include "store/Text.h"

std::string RecordLine(int32_t id, const KeyRecord& record, char separator)
{
    std::string line;
    // Six separators and the line end use 8 of the 24 bytes, leaving 16 for both numbers; longer
    // ones only make the string grow.
    line.reserve(24 + record.Manufacturer.size() + record.Program.size() + record.Key.size() + record.Remark.size());
    line += IntToStr(id);
    line += separator;
    line += IntToStr(record.Group);
    line += separator;
    line += record.Manufacturer;
    line += separator;
    line += record.Program;
    line += separator;
    line += record.Key;
    line += separator;
    line += record.Remark;
    line += separator;
    line += "\r\n";
    return line;
}

KeyRecord RecordAfterId(std::string_view rest, char separator)
{
    std::string_view fields[5];
    for (auto& field : fields) {
        // With no separator left, the field takes all of rest and later fields stay empty:
        // "3;Acme" gives group text "3", manufacturer "Acme" and three empty texts. Anything after
        // a fifth separator is ignored.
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
