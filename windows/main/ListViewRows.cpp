// The list view's rows: the quick filter, the selection, the ids and records
// of rows, and the view of records with the same key.

#include "windows/main/ListView.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>

#include <algorithm>
#include <unordered_set>

#include "windows/main/KeyTableModel.h"
#include "windows/main/KeyTableModel.h"
#include "appkit/LocaleText.h"
#include "windowkit/Cp1252.h"
#include "store/keyfile/DuplicateKeys.h"
#include "store/base/Errors.h"
#include "store/KeyList.h"
#include "store/base/Text.h"

void ListView::filterRows(const QString& text)
{
    // Typing ends the view of records with the same key.
    if (!text.isEmpty())
        endSameKeys();
    const int before = selectedRow();
    model_->setFilter(text);
    clearFilter_->setEnabled(!text.isEmpty() || sameKeys_);
    if (text.isEmpty()) {
        selectRow(before);
        if (grid_->currentIndex().isValid())
            return;
    }
    selectFirstRow();
}

void ListView::selectFirstRow()
{
    if (model_->rowCount() > 0) {
        const QModelIndex first = model_->index(0, 0);
        grid_->selectionModel()->setCurrentIndex(
            first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    grid_->scrollToTop();
}

void ListView::selectIds(const std::vector<int32_t>& ids, std::optional<int32_t> current)
{
    const std::unordered_set<int32_t> wanted(ids.begin(), ids.end());
    selectWhere([&wanted](int32_t id) { return wanted.count(id) > 0; }, current);
}

void ListView::selectIdRange(int32_t first, int32_t last)
{
    selectWhere([first, last](int32_t id) { return id >= first && id <= last; }, first);
}

void ListView::selectWhere(const std::function<bool(int32_t)>& wanted, std::optional<int32_t> current)
{
    QItemSelection selection;
    QModelIndex currentIndex;
    const int rows = model_->rowCount();
    const int lastColumn = std::max(model_->columns() - 1, 0);
    int runStart = -1;
    for (int row = 0; row <= rows; ++row) {
        const std::optional<int32_t> found = row < rows ? idOfRow(model_->tableRow(row)) : std::nullopt;
        const int32_t id = found.value_or(0);
        const bool take = found && wanted(id);
        if (take && runStart < 0)
            runStart = row;
        // Neighbouring rows go in as one range: the selection model and the
        // grid compare and paint range by range, so a range per row makes
        // selecting thousands of rows cost the square of their number.
        if (!take && runStart >= 0) {
            selection.append(QItemSelectionRange(model_->index(runStart, 0), model_->index(row - 1, lastColumn)));
            runStart = -1;
        }
        if (found && current && id == *current && !currentIndex.isValid())
            currentIndex = model_->index(row, 0);
    }
    if (selection.isEmpty() && !currentIndex.isValid())
        return;   // the first shown row stays selected
    QItemSelectionModel* model = grid_->selectionModel();
    if (currentIndex.isValid())
        model->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::selectRowUnder(const QPoint& pos)
{
    const QModelIndex index = grid_->indexAt(pos);
    if (!index.isValid())
        return;
    QItemSelectionModel* selection = grid_->selectionModel();
    if (selection->isRowSelected(index.row(), QModelIndex()))
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::optional<int32_t> ListView::idOfRow(int row) const
{
    if (row < list_.Table().FixedRows())
        return std::nullopt;
    return TryStrToInt(list_.Table().Cell(row, RecordColumn::Id));
}

std::vector<int32_t> ListView::selectedIds() const
{
    std::vector<int32_t> ids;
    for (int row : selectedRows())
        if (const auto id = idOfRow(row))
            ids.push_back(*id);
    return ids;
}

std::vector<int32_t> ListView::shownIds() const
{
    std::vector<int32_t> ids;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (const auto id = idOfRow(model_->tableRow(row)))
            ids.push_back(*id);
    return ids;
}

std::vector<int> ListView::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows.push_back(model_->tableRow(index.row()));
    std::sort(rows.begin(), rows.end());
    if (rows.empty() && grid_->currentIndex().isValid())
        rows.push_back(selectedRow());
    return rows;
}

int ListView::selectedRow() const
{
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid())
        return model_->tableRow(current.row());
    // No record row to be current: the row after the fixed one (its cells are empty).
    return model_->tableRow(0);
}

void ListView::selectRow(int row)
{
    const int modelRow = model_->modelRow(row);
    if (modelRow < 0 || modelRow >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(modelRow, 0);
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
}

QString ListView::cellText(int row, RecordColumn column) const
{
    if (IndexOf(column) < 0 || row < 0)
        return QString();
    return FromCp1252(list_.Table().Cell(row, column));
}

QString ListView::currentKey() const
{
    return cellText(selectedRow(), list_.State().KeyColumn);
}

KeyRecord ListView::currentRecord() const
{
    const int row = selectedRow();
    const KeyTable& table = list_.Table();
    KeyRecord record;
    record.Manufacturer = table.Cell(row, RecordColumn::Manufacturer);
    record.Program = table.Cell(row, RecordColumn::Program);
    record.Key = table.Cell(row, RecordColumn::Key);
    record.Remark = table.Cell(row, RecordColumn::Remark);
    // The grid shows only the start of a long line; the key file has every
    // field whole, and a save must not cut what the user did not touch.
    if (const std::optional<int32_t> id = idOfRow(row)) {
        try {
            if (std::optional<KeyRecord> whole = list_.Record(*id))
                record = *whole;
        } catch (const AppError&) {
            // The save reports a key file that cannot be read.
        }
    }
    // On "Alle" the record keeps its own group unless the user picks
    // another; saving must not move it to the first group.
    record.Group = currentTab() > 0 ? currentTab() : table.RowGroup(row);
    return record;
}

int ListView::showSameKeys()
{
    // An old filter text would hide duplicates: the view shows them all.
    filterBox_->clear();
    // On "Alle", read anew: the view is of the list as it is now.
    if (currentTab() != 0)
        tabs_->setCurrentIndex(0);
    else
        load(0);
    model_->setOnlyRows(RowsWithSameKeys(list_.Table(), list_.State().KeyColumn));
    const int found = model_->rowCount();
    if (found == 0)
        model_->clearOnlyRows();
    setSameKeysShown(found > 0);
    selectFirstRow();
    return found;
}

void ListView::endSameKeys()
{
    if (!sameKeys_)
        return;
    const int before = selectedRow();
    model_->clearOnlyRows();
    setSameKeysShown(false);
    selectRow(before);
}

void ListView::setSameKeysShown(bool shown)
{
    if (shown)
        sameKeysCaption_->setText(tr("Doppelte Schlüssel: %1 Einträge").arg(CountText(model_->rowCount())));
    sameKeysCaption_->setVisible(shown);
    clearFilter_->setEnabled(shown || !filterBox_->text().isEmpty());
    if (shown == sameKeys_)
        return;
    sameKeys_ = shown;
    emit sameKeysShownChanged(shown);
}
