// The list view following the list's files: rows read anew or appended
// without losing what the user sees (tab, filter, selection, scroll position).

#include "windows/main/ListView.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include "windows/main/KeyTableModel.h"
#include "store/keyfile/DuplicateKeys.h"
#include "store/KeyList.h"

void ListView::reloadKeepingView()
{
    reloadKeepingView([this] { list_.Load(currentTab()); });
}

void ListView::reloadKeepingView(const std::function<void()>& read)
{
    const KeptView kept = keptView();
    loadWith(read);
    restoreView(kept);
}

KeyList::RefreshResult ListView::follow()
{
    return followWith([this](const std::function<void()>& beforeReload) { return list_.Refresh(beforeReload); });
}

void ListView::showOwnAppends()
{
    followWith([this](const std::function<void()>& beforeReload) { return list_.ShowOwnAppends(beforeReload); });
}

KeyList::RefreshResult ListView::followWith(
    const std::function<KeyList::RefreshResult(const std::function<void()>&)>& read)
{
    const KeptView kept = keptView();
    KeyList::RefreshResult result;
    bool reset = false;
    {
        // Only a full reload changes rows the grid shows: a model reset,
        // ended also when the reload raises.
        struct EndReset {
            KeyTableModel* model;
            const bool& begun;
            ~EndReset()
            {
                if (begun)
                    model->endReload();
            }
        } scope{model_, reset};
        result = read([this, &reset] {
            model_->beginReload();
            reset = true;
        });
    }
    if (reset) {
        setSameKeysShown(false);
        selectFirstRow();
        emit reloaded();
        restoreView(kept);
    } else if (result.KeyFile == KeyList::RefreshResult::Kind::Appended) {
        // The rows shown stay where they are, and so do the selection and the
        // scroll position; the same-keys view is computed anew.
        if (!model_->appendRows(static_cast<int>(result.FirstNewRow))) {
            selectFirstRow();
            restoreView(kept);
        }
        emit reloaded();
    }
    return result;
}

void ListView::showAppended(int32_t first, int32_t last)
{
    // New records whose key stands once would stay hidden in the same-keys view.
    endSameKeys();
    if (currentTab() != 0)
        setCurrentTab(0);   // the table holds another group's rows: "Alle" is read
    else
        follow();
    selectIdRange(first, last);
}

ListView::KeptView ListView::keptView() const
{
    KeptView kept;
    kept.ids = selectedIds();
    kept.current = grid_->currentIndex().isValid() ? idOfRow(selectedRow()) : std::nullopt;
    kept.scroll = grid_->verticalScrollBar()->value();
    kept.sameKeys = sameKeys_;
    return kept;
}

void ListView::restoreView(const KeptView& kept)
{
    if (kept.sameKeys && currentTab() == 0) {
        model_->setOnlyRows(RowsWithSameKeys(list_.Table(), list_.State().KeyColumn));
        setSameKeysShown(model_->rowCount() > 0);
    }
    selectIds(kept.ids, kept.current);
    grid_->verticalScrollBar()->setValue(kept.scroll);
}
