#pragma once
// One record of a key file without its id: what the entry and import dialogs hand in.

#include <cstdint>
#include <string>
#include <string_view>

// The field separator of every key file; the list file has no say in it.
inline constexpr char kKeyFileSeparator = ';';

struct KeyRecord {
    int32_t Group = 0;          // 1-based group number, 0 for none
    std::string Manufacturer;
    std::string Program;
    std::string Key;
    std::string Remark;
};

// The written form of a record: "id;group;manufacturer;program;key;remark;" CR LF.
std::string RecordLine(int32_t id, const KeyRecord& record, char separator = kKeyFileSeparator);

// Appends RecordLine's text to `out`, for writers of many records at once.
void AppendRecordLine(std::string& out, int32_t id, const KeyRecord& record, char separator = kKeyFileSeparator);

// The record a line holds after its id and separator: group number and the
// four fields, each read whole up to the next separator (missing ones empty).
KeyRecord RecordAfterId(std::string_view rest, char separator);
