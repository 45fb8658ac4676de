/*
 * Stops at the first text containing a semicolon, so several bad fields give just one message.
 */
#include "FieldCheck.h"

#include "windowkit/Messages.h"

bool FieldsFitKeyFile(QWidget* owner, std::initializer_list<QString> texts)
{
    for (const QString& text : texts) {
        if (text.contains(QLatin1Char(';'))) {
            ShowMessage(owner, kSeparatorHint);
            return false;
        }
    }
    return true;
}
