/*
 * Searches the texts in order and stops at the first separator, so several bad fields still give
 * only one message.
 */
#include "windows/common/FieldCheck.h"

#include <QCoreApplication>

#include "windowkit/Messages.h"
#include "store/keyfile/KeyRecord.h"

bool FieldsFitKeyFile(QWidget* owner, std::initializer_list<QString> texts)
{
    for (const QString& text : texts) {
        if (text.contains(QLatin1Char(kKeyFileSeparator))) {
            ShowMessage(owner, QCoreApplication::translate("FieldCheck", kSeparatorHint));
            return false;
        }
    }
    return true;
}
