#pragma once
// Numbers, dates and times as the chosen language writes them (the default
// QLocale, which the language choice sets). German stays as the program always
// wrote them: counts without a group separator, "17.12.2026 14:40:30".

#include <QString>

struct ConflictCopy;

// A count of records, rows or groups: "12345" in German, "12,345" in English.
QString CountText(qint64 count);

// When a sync engine made the conflict copy: date and time with seconds, or
// the date alone for an engine whose names hold no time (Dropbox).
QString ConflictTimeShown(const ConflictCopy& copy);
