#pragma once
// What the start says when the list file named on the command line is missing,
// so that a mistyped name is not taken for an empty or lost list.

#include <QString>

// "Die Listendatei „<named>“ gibt es nicht." followed by the list opened
// instead, or, when opened is empty, the request to choose one.
QString MissingListNotice(const QString& named, const QString& opened);
