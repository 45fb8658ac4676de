#pragma once
// The CSV import dialog's view of the file: the first rows as a table with the
// cells the key file cannot hold marked, and the column choices that name the
// table's columns.

#include <QString>
#include <QStringList>

#include <vector>

#include "store/exchange/CsvColumns.h"
#include "store/exchange/CsvImport.h"
#include "store/exchange/CsvPreview.h"

class QComboBox;
class QListWidget;
class QTableWidget;

// Fills `table` with the preview: a caption per column (the file's, else
// "Spalte n") and each cell marked with a colour and a tip when the key file
// cannot hold it as it stands.
void ShowCsvPreview(QTableWidget* table, const CsvPreview& preview);

// Puts into the preview's cells what the key file will hold of them with the
// columns and key rules chosen (a key upper-cased, a line break a blank), with
// the file's own text as the tip of a cell that differs from it.
void ShowStoredCells(QTableWidget* table, const CsvPreview& preview, const CsvColumns& columns, KeyRules rules);

// Marks the preview's rows that the import leaves out (their number greyed in
// the row header, with the reason as its tip) and unmarks the others.
void MarkLeftOutRows(QTableWidget* table, const std::vector<LeftOutRow>& rows);

// "n: caption" for every column of the table, as the column choices show them.
QStringList ColumnChoiceNames(const QTableWidget* table);

// The four boxes that say which column fills Gruppe, Hersteller, Programm and
// Schlüssel, and the list of columns joined into Bemerkung.
struct CsvColumnChoices {
    QComboBox* group = nullptr;
    QComboBox* manufacturer = nullptr;
    QComboBox* program = nullptr;
    QComboBox* key = nullptr;
    QListWidget* remarks = nullptr;

    // Offers the columns `names` ("(keine)" first in each box) and selects
    // what `columns` says; a column beyond the names selects "(keine)".
    void fill(const QStringList& names, const CsvColumns& columns) const;
    // The columns as chosen.
    CsvColumns chosen() const;
};

// The text the marked cells carry as their tip.
QString UnstorableCellHint();
