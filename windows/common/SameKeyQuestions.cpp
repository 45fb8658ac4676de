/*
 * Counts or looks up keys that would be held twice and turns the user's answer into permission to
 * go on. An answer is the position of a button in its caption list, so captions and the numbers
 * compared with them must change together.
 */
#include "windows/common/SameKeyQuestions.h"

#include <QCoreApplication>

#include "appkit/ErrorText.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Questions.h"
#include "store/keyfile/DuplicateKeys.h"
#include "store/exchange/Import.h"
#include "store/KeyList.h"

bool MaySaveKey(QWidget* parent, const KeyList& list, const KeyRecord& record, std::optional<int32_t> ownId)
{
    // The key is read from the column that the list's state names, which need not be the record's
    // Key field.
    const std::optional<KeyHolder> holder = list.SameKey(FieldInColumn(record, list.State().KeyColumn), ownId);
    if (!holder)
        return true;
    const QString text = StoreText(SameKeyMessage(holder->Record, list.GroupNames()));
    return AskQuestion(parent, text, {QCoreApplication::translate("SameKeyQuestions", "&Trotzdem speichern"),
                                     QCoreApplication::translate("SameKeyQuestions", "&Zurück")}, 1) == 0;
}

bool MayImportKeys(QWidget* parent, const KeyList& list, ImportOptions& options)
{
    const size_t same = list.CountSameKeys(options);
    if (same == 0)
        return true;
    const QString text = same == 1
        ? QCoreApplication::translate("SameKeyQuestions",
                                      "1 Schlüssel der Importdatei steht schon in der Liste oder mehrfach in der Datei.")
        : QCoreApplication::translate("SameKeyQuestions",
                                      "%1 Schlüssel der Importdatei stehen schon in der Liste oder mehrfach in der Datei.")
              .arg(same);
    const int answer = AskQuestion(parent, text,
                                   {QCoreApplication::translate("SameKeyQuestions", "Ü&berspringen"),
                                    QCoreApplication::translate("SameKeyQuestions", "&Alle importieren"),
                                    QCoreApplication::translate("SameKeyQuestions", "Abbrechen")},
                                   0);
    // Button 0 gives SkipSameKeys true and result true, button 1 false and true, button 2 false
    // and false. When no key is held twice, the early return leaves the option as it came.
    options.SkipSameKeys = answer == 0;
    return answer != 2;
}
