#pragma once
// Keys that are the same for the user although written differently: equal
// when they match ignoring case, blanks and dashes ("abcde-12345" and
// "ABCDE 12345").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/keyfile/KeyRecord.h"
#include "store/keyfile/KeyTable.h"
#include "store/keyfile/ListState.h"
#include "store/keyfile/KeyRecord.h"
#include "store/keyfile/KeyTable.h"
#include "store/keyfile/ListState.h"
#include "store/base/Message.h"

// The key as compared: blanks and dashes left out, letters in capitals.
std::string KeyIdentity(std::string_view key);

// Whether two keys are the same by that rule.
bool SameKey(std::string_view a, std::string_view b);

// The field of a record that shows in table column `column`; empty for the id
// and any column past the remark.
std::string_view FieldInColumn(const KeyRecord& record, RecordColumn column);

// A record that carries a key already.
struct KeyHolder {
    int32_t Id = 0;
    KeyRecord Record;
};

// The first record of the key file as it is now, other than `ownId`, whose
// key column (state.KeyColumn) holds the same key as `key`; nullopt when none
// does or the key is empty. Raises FileError when the key file cannot be read
// (a missing key file, or a device in its place, holds no key).
std::optional<KeyHolder> FindSameKey(const ListState& state, std::string_view key, std::optional<int32_t> ownId);

// "Der Schlüssel steht schon in der Liste: <manufacturer> – <program> (<group>)",
// the group left out for a record in none.
Message SameKeyMessage(const KeyRecord& holder, const std::vector<std::string>& groupNames);
// SameKeyMessage in German (Windows-1252).
std::string SameKeyNotice(const KeyRecord& holder, const std::vector<std::string>& groupNames);

// The table rows (from 1 on, the header row left out) whose key in column
// `keyColumn` occurs in more than one row, those with the same key next to
// each other, each set where its first row stands. Rows without key are left out.
std::vector<int> RowsWithSameKeys(const KeyTable& table, RecordColumn keyColumn);

// The keys of a list as compared, to tell for many keys in turn whether each
// is there already.
class KeySet {
public:
    // The keys in the key column of every record of the key file as it is now;
    // none for a missing key file. Raises FileError when it cannot be read.
    static KeySet OfKeyFile(const ListState& state);
    // Adds the key; false when the same key was there already. An empty key is
    // never counted as there.
    bool Insert(std::string_view key);

private:
    std::string_view Identity(uint32_t entry) const;
    void Grow();

    // Open addressing over identities kept back to back in one string: no
    // allocation per key, as a set of strings would make for every row of a
    // large import.
    std::string identities_;
    std::vector<size_t> ends_;        // where identity i ends in identities_
    std::vector<uint64_t> slots_;     // hash's low half << 32 | entry + 1; 0 is free
    std::string scratch_;
};
