#include "store/KeyRecord.h"

#include "store/Text.h"

std::string RecordLine(int32_t id, const KeyRecord& record, char separator)
{
    std::string line;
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
