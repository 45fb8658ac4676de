#pragma once
// The rule every dialog that writes records shares: the key file has no
// escape for its field separator, so no field may hold one.

#include <QString>
#include <QtGlobal>
#include <initializer_list>

class QWidget;

// The hint the dialogs show for a field that holds the separator.
inline constexpr const char* kSeparatorHint =
    QT_TRANSLATE_NOOP("FieldCheck", "Das Zeichen ; ist in den Feldern nicht erlaubt");

// True when no text holds ";". Otherwise shows the hint over `owner` and
// gives false; the fields are left as they are.
bool FieldsFitKeyFile(QWidget* owner, std::initializer_list<QString> texts);
