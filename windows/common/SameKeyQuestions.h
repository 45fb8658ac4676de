#pragma once
// The questions asked before a key goes into the list a second time.

#include <QString>
#include <cstdint>
#include <optional>

class KeyList;
class QWidget;
struct ImportOptions;
struct KeyRecord;

// Whether `record` may be saved: true when no other record (`ownId` is the
// record itself when it is edited) holds its key, else the user's answer to
// "Der Schlüssel steht schon in der Liste: ..." ("Trotzdem speichern" /
// "Zurück", "Zurück" the default). Raises what the search raises.
bool MaySaveKey(QWidget* parent, const KeyList& list, const KeyRecord& record, std::optional<int32_t> ownId);

// Before an import: counts keys the list or the import file holds already and,
// when there are any, asks whether to leave them out ("Überspringen"), import
// all ("Alle importieren") or nothing ("Abbrechen"); sets SkipSameKeys for
// the first. False for "Abbrechen".
bool MayImportKeys(QWidget* parent, const KeyList& list, ImportOptions& options);
