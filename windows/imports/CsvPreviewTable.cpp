/*
 * Shows a CsvPreview in a table and moves the choice of columns between a CsvColumns value and its
 * controls. ShowCsvPreview has to run first: it creates the items that ShowStoredCells and
 * MarkLeftOutRows change afterwards, and the headers that ColumnChoiceNames reads.
 * CsvColumnChoices::fill puts columns into the boxes and the remark list, and chosen reads them
 * back. Columns count from 0 inside and from 1 in what the user sees.
 */
#include "windows/imports/CsvPreviewTable.h"

#include <algorithm>

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

#include "appkit/Cp1252.h"

namespace {

const QColor kMarked(255, 205, 205);

// Selects the item whose data is `column` ("(keine)" when no item has it).
void ChooseColumn(QComboBox* box, int column)
{
    // Searches by the item's data, since "(keine)" at the top shifts the positions by one: column
    // 2 is item 3.
    const int index = box->findData(column);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

int ChosenColumn(const QComboBox* box)
{
    // A box that has not been filled yet has index -1. Its empty data would convert to 0 and so
    // name the first column.
    return box->currentIndex() >= 0 ? box->currentData().toInt() : kNoColumn;
}

} // namespace

QString UnstorableCellHint()
{
    return QCoreApplication::translate("CsvPreviewTable",
                                       "Die Liste kann dieses Feld so nicht speichern (Semikolon, Zeilenumbruch oder "
                                       "ein Zeichen außerhalb von Windows-1252).");
}

void ShowCsvPreview(QTableWidget* table, const CsvPreview& preview)
{
    table->clear();
    table->setColumnCount(static_cast<int>(preview.Columns));
    table->setRowCount(static_cast<int>(preview.Rows.size()));
    QStringList headers;
    // Captions may be fewer than the columns; the rest are numbered, so a third column without a
    // caption is headed "Spalte 3".
    for (size_t c = 0; c < preview.Columns; ++c)
        headers << (c < preview.Captions.size() ? QString::fromStdString(preview.Captions[c])
                                                : QCoreApplication::translate("CsvPreviewTable", "Spalte %1").arg(c + 1));
    table->setHorizontalHeaderLabels(headers);
    for (size_t r = 0; r < preview.Rows.size(); ++r)
        for (size_t c = 0; c < preview.Rows[r].size(); ++c) {
            const CsvPreviewCell& cell = preview.Rows[r][c];
            auto* item = new QTableWidgetItem(QString::fromStdString(cell.Text));
            if (cell.Unstorable) {
                item->setBackground(QBrush(kMarked));
                item->setToolTip(UnstorableCellHint());
            }
            table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    table->resizeColumnsToContents();
}

// Works from the texts in `preview` and not from those in the table, so repeated calls with other
// columns or rules do not build on each other. Where the stored text differs, the tooltip keeps
// the file's own wording.
void ShowStoredCells(QTableWidget* table, const CsvPreview& preview, const CsvColumns& columns, KeyRules rules)
{
    for (size_t r = 0; r < preview.Rows.size(); ++r)
        for (size_t c = 0; c < preview.Rows[r].size(); ++c) {
            // The table has no item where ShowCsvPreview set none, and item() then returns null.
            QTableWidgetItem* item = table->item(static_cast<int>(r), static_cast<int>(c));
            if (!item)
                continue;
            const CsvPreviewCell& cell = preview.Rows[r][c];
            const QString stored = FromCp1252(StoredCellText(preview, cell, static_cast<int>(c), columns, rules));
            const QString inFile = QString::fromStdString(cell.Text);
            QStringList tip;
            if (cell.Unstorable)
                tip << UnstorableCellHint();
            if (stored != inFile)
                tip << QCoreApplication::translate("CsvPreviewTable", "In der Datei: %1").arg(inFile);
            item->setText(stored);
            item->setToolTip(tip.join(QLatin1Char('\n')));
        }
    table->resizeColumnsToContents();
}

void MarkLeftOutRows(QTableWidget* table, const std::vector<LeftOutRow>& rows)
{
    // New header items replace the old ones, which the table deletes, so grey numbers and hints
    // from an earlier call do not stay in the header.
    for (int r = 0; r < table->rowCount(); ++r)
        table->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
    for (const LeftOutRow& row : rows) {
        // Row counts from 1, so row 3 is table row 2. The list comes from the whole file while the
        // table holds its first rows, so later rows are skipped.
        const int r = static_cast<int>(row.Row) - 1;
        if (r < 0 || r >= table->rowCount())
            continue;
        QTableWidgetItem* header = table->verticalHeaderItem(r);
        header->setForeground(QBrush(QColor(150, 150, 150)));
        const char* why = row.Why == LeftOut::WithoutKey
                              ? QT_TRANSLATE_NOOP("CsvPreviewTable", "Wird ausgelassen: kein Schlüssel")
                          : row.Why == LeftOut::SameKey
                              ? QT_TRANSLATE_NOOP("CsvPreviewTable", "Wird ausgelassen: der Schlüssel steht schon in der Liste")
                              : QT_TRANSLATE_NOOP("CsvPreviewTable",
                                                  "Wird ausgelassen: ein Feld, das die Liste nicht speichern kann");
        header->setToolTip(QCoreApplication::translate("CsvPreviewTable", why));
        for (int c = 0; c < table->columnCount(); ++c)
            if (QTableWidgetItem* item = table->item(r, c))
                item->setForeground(QBrush(QColor(150, 150, 150)));
    }
}

QStringList ColumnChoiceNames(const QTableWidget* table)
{
    QStringList names;
    // The number tells columns with the same caption apart, as in "3: Name". The caption is
    // inserted last, so a percent sign and digit within it are not taken for a placeholder.
    for (int c = 0; c < table->columnCount(); ++c)
        names << QStringLiteral("%1: %2").arg(c + 1).arg(table->horizontalHeaderItem(c)->text());
    return names;
}

// Emits change signals from the boxes and the list while it runs; a caller that listens to them
// has to hold its handlers back.
void CsvColumnChoices::fill(const QStringList& names, const CsvColumns& columns) const
{
    for (QComboBox* box : {group, manufacturer, program, key}) {
        box->clear();
        box->addItem(QCoreApplication::translate("CsvPreviewTable", "(keine)"), kNoColumn);
        for (int c = 0; c < names.size(); ++c)
            box->addItem(names[c], c);
    }
    ChooseColumn(group, columns.Group);
    ChooseColumn(manufacturer, columns.Manufacturer);
    ChooseColumn(program, columns.Program);
    ChooseColumn(key, columns.Key);
    remarks->clear();
    for (int c = 0; c < names.size(); ++c) {
        // The list has no "(keine)" entry, so an item's row is its column number, which chosen
        // relies on.
        auto* item = new QListWidgetItem(names[c], remarks);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const bool chosen = std::find(columns.Remarks.begin(), columns.Remarks.end(), c) != columns.Remarks.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}

CsvColumns CsvColumnChoices::chosen() const
{
    CsvColumns columns;
    columns.Group = ChosenColumn(group);
    columns.Manufacturer = ChosenColumn(manufacturer);
    columns.Program = ChosenColumn(program);
    columns.Key = ChosenColumn(key);
    // Walks the list from the top, so the remark columns come back in ascending order, whatever
    // order they were ticked in.
    for (int c = 0; c < remarks->count(); ++c)
        if (remarks->item(c)->checkState() == Qt::Checked)
            columns.Remarks.push_back(c);
    return columns;
}
