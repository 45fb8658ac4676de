#pragma once
// What a CSV import gives, in the words the dialog and the main window show.

#include <QString>

#include "store/exchange/CsvImport.h"

// How many records come in (`done`: came in), how many rows are left out and
// why, the cells replaced, the keys upper-cased, the quotation marks left
// unclosed, the new groups.
QString CsvOutcomeText(const CsvOutcome& outcome, bool done);
