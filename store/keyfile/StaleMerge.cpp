/*
 * Merges two changes of one record field by field against the state both started from. SameField
 * and CopyField turn a RecordField into the matching KeyRecord member, so the loops over
 * kRecordFields name no members and report fields in that array's order.
 */
#include "store/keyfile/StaleMerge.h"

namespace {

void CopyField(KeyRecord& to, const KeyRecord& from, RecordField field)
{
    switch (field) {
    case RecordField::Manufacturer:
        to.Manufacturer = from.Manufacturer;
        break;
    case RecordField::Program:
        to.Program = from.Program;
        break;
    case RecordField::Key:
        to.Key = from.Key;
        break;
    case RecordField::Remark:
        to.Remark = from.Remark;
        break;
    case RecordField::Group:
        to.Group = from.Group;
        break;
    }
}

} // namespace

bool SameField(const KeyRecord& a, const KeyRecord& b, RecordField field)
{
    switch (field) {
    case RecordField::Manufacturer:
        return a.Manufacturer == b.Manufacturer;
    case RecordField::Program:
        return a.Program == b.Program;
    case RecordField::Key:
        return a.Key == b.Key;
    case RecordField::Remark:
        return a.Remark == b.Remark;
    case RecordField::Group:
        return a.Group == b.Group;
    }
    // Reached only by a value without a case above, which counts as equal: a new field needs a
    // case here and in CopyField, or MergeStale drops the user's change to it.
    return true;
}

std::vector<RecordField> DifferingFields(const KeyRecord& a, const KeyRecord& b)
{
    std::vector<RecordField> fields;
    for (RecordField field : kRecordFields)
        if (!SameField(a, b, field))
            fields.push_back(field);
    return fields;
}

StaleMerge MergeStale(const KeyRecord& base, const KeyRecord& entered, const KeyRecord& stored)
{
    StaleMerge merge{stored, {}};
    for (RecordField field : kRecordFields) {
        if (SameField(base, entered, field))
            continue;
        CopyField(merge.Record, entered, field);
        // With base A and entered B, a stored C is a clash; a stored B is none, since both chose
        // the same value.
        if (!SameField(base, stored, field) && !SameField(entered, stored, field))
            merge.Clashes.push_back(field);
    }
    return merge;
}
