#pragma once
// Copying a key so that clipboard managers which honour the password hint keep
// it out of their history; what is pasted is the plain text as before.

#include <QString>

// Puts text on the clipboard with the MIME entry "x-kde-passwordManagerHint" =
// "secret" beside it. An empty text leaves the clipboard as it was, as an
// empty edit box's copy does.
void CopySecretText(const QString& text);
