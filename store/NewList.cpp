/*
 * Creates the key file before the list file, and keeps the receipt of the first step so that a
 * failing second step can undo it.
 */
#include "store/NewList.h"

#include "store/base/Errors.h"
#include "store/keyfile/KeyFile.h"

KeyFileChange CreateList(const std::string& keyPath, const std::vector<std::string>& columns,
                         const std::string& listPath, const NewListSettings& settings)
{
    KeyFileChange replaced;
    CreateKeyFile(keyPath, columns, &replaced);
    try {
        WriteListSettings(listPath, settings);
    } catch (const AppError&) {
        // With Kind::None there is no earlier content to restore, so the new key file stays.
        if (replaced.kind != KeyFileChange::Kind::None) {
            ListState state;
            state.KeyFileName = keyPath;
            TakeBack(state, replaced);
        }
        throw;
    }
    return replaced;
}
