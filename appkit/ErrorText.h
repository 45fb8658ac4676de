#pragma once
// The store's messages in the user's language: each code's German source
// template looked up through the installed translators, the arguments filled
// in once (words as Windows-1252, file names as the file system names them).

#include <QString>

class AppError;
struct Message;

// A store message as the user reads it; German where no translation is installed.
QString StoreText(const Message& message);

// The text of a store error as the user reads it (StoreText of its message).
QString ErrorText(const AppError& error);
