#pragma once
// The question when an edit, delete or move finds that another writer changed
// or removed one of its records meanwhile: nothing has been written, and the
// user chooses between seeing the other change first ("Neu laden", the
// default), writing over it ("Trotzdem speichern") and going back to what he
// was doing ("Abbrechen", also Escape).

#include <QString>
#include <functional>

#include "store/keyfile/StaleRecords.h"

class QWidget;

// What the user answered.
enum class StaleChoice { Reload, WriteAnyway, Cancel };

// Asks "Der Eintrag wurde inzwischen an anderer Stelle geändert." with "Neu
// laden" (default), "Trotzdem speichern" and "Abbrechen" (Escape); `goneNote`,
// shown below it where records are gone, says what saving does with them;
// `details` (the differing fields, one a line) follows it.
StaleChoice AskAboutStale(QWidget* parent, const RecordChangedElsewhere& stale, const QString& goneNote = {},
                          const QString& details = {});

// Runs change(WriteOver::IfUnchanged). When another writer changed one of its
// records meanwhile, asks: "Neu laden" runs reload() and gives false, "Abbrechen"
// gives false (nothing written either way), "Trotzdem speichern" runs
// change(WriteOver::Anyway) and gives true. Other errors are raised to the caller.
bool ChangeUnlessStale(QWidget* parent, const std::function<void(WriteOver)>& change,
                       const std::function<void()>& reload, const QString& goneNote = {});

// The captions of the question's buttons in the user's language, the default first.
QString ReloadCaption();
QString WriteAnywayCaption();
QString StaleCancelCaption();
