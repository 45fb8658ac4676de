#pragma once
// A record edited in one window while another writer changed it: the stored
// record taken in with the user's own changes on top, field by field.

#include <vector>

#include "store/keyfile/KeyRecord.h"

// The fields of a record, in the order the entry dialog shows them.
enum class RecordField { Manufacturer, Program, Key, Remark, Group };

// Every field, in that order.
inline constexpr RecordField kRecordFields[] = {RecordField::Manufacturer, RecordField::Program, RecordField::Key,
                                                RecordField::Remark, RecordField::Group};

// Whether `a` and `b` hold the same in `field`.
bool SameField(const KeyRecord& a, const KeyRecord& b, RecordField field);

// The fields in which `a` and `b` differ, in the dialog's order.
std::vector<RecordField> DifferingFields(const KeyRecord& a, const KeyRecord& b);

// What the dialog holds after taking in the stored record.
struct StaleMerge {
    KeyRecord Record;                 // the stored record, the user's changed fields kept
    std::vector<RecordField> Clashes; // changed by the user and the other writer to different values
};

// `base`: the record the user started from (as the fields showed it);
// `entered`: the fields now; `stored`: the record as the key file holds it
// now. A field the user left as it was takes the stored value; one he changed
// stays his, and is a clash where the other writer changed it otherwise.
StaleMerge MergeStale(const KeyRecord& base, const KeyRecord& entered, const KeyRecord& stored);
