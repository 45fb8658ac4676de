#pragma once
// The code-page bridge as the windows use it: the texts and paths of
// appkit/Cp1252.h, and the edit fields' guard that lets in only what the files can store.

#include <QValidator>

#include "appkit/Cp1252.h"

// Validator for edit fields: accepts only text the key and list files can store.
class Cp1252Validator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
