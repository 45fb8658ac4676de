// The list view opening a list: tabs and columns at once, the rows read on a
// thread of their own and shown in one step when they are all there.

#include "windows/main/ListView.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "windows/main/KeyTableModel.h"
#include "windows/main/RowsLoader.h"
#include "windowkit/Cp1252.h"
#include "store/KeyList.h"

void ListView::buildLoading()
{
    loader_ = new RowsLoader(this);
    connect(loader_, &RowsLoader::finished, this, &ListView::onLoadEnded);
    // Over the empty grid, out of the way of the captions and the tabs.
    loadingNote_ = new QLabel(tr("Liste wird geladen …"), grid_->viewport());
    loadingNote_->setObjectName(QStringLiteral("loadingNote"));
    loadingNote_->setAlignment(Qt::AlignCenter);
    loadingNote_->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(grid_->viewport());
    layout->addWidget(loadingNote_, 0, Qt::AlignCenter);
    loadingNote_->hide();
}

int ListView::prepareList()
{
    const ListSettings& settings = list_.Settings();
    {
        const QSignalBlocker quiet(tabs_);
        while (tabs_->count() > 1)
            tabs_->removeTab(1);
        tabs_->setCurrentIndex(0);
        setGroupTabs();
    }
    setColumns(static_cast<int>(settings.ColumnWidths.size()), settings.ColumnWidths);
    grid_->setAccessibleName(settings.Title.empty() ? ListWindowTitle(settings.Title) : FromCp1252(settings.Title));
    return list_.FirstFilter();
}

void ListView::showList()
{
    startList(false);
    finishLoad();
}

void ListView::showListBehind()
{
    startList(true);
}

void ListView::startList(bool behind)
{
    const int first = prepareList();
    if (behind) {
        // The rows of a list opened before go at once, not when the new ones come.
        // The captions show from the key file's first line; no empty rows
        // stand under the note.
        model_->beginReload();
        list_.Table().Clear();
        const std::string captions = list_.CaptionLine();
        if (!captions.empty())
            list_.Table().AssignLine(0, 0, captions, list_.State().Separator);
        list_.Table().SetRowCount(1);
        list_.Table().SetFixedRows(1);
        model_->endReload();
    }
    {
        // A list without groups has no tab 1: it shows "Alle" with every
        // record instead of the records of a group that cannot exist.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(first);
    }
    loadBehind(first);
    firstLoad_ = true;
}

void ListView::loadBehind(int filter)
{
    firstLoad_ = false;
    loader_->start(list_.PrepareLoad(filter));
    setLoading(true);
}

bool ListView::loading() const
{
    return loader_->running();
}

size_t ListView::loadedBytes() const
{
    return loader_->bytesRead();
}

size_t ListView::loadBytes() const
{
    return loader_->fileBytes();
}

void ListView::cancelLoad()
{
    if (!loading())
        return;
    loader_->cancel();
    setLoading(false);
}

void ListView::finishLoad()
{
    if (loading())
        takeLoadedRows();
}

void ListView::onLoadEnded()
{
    try {
        takeLoadedRows();
    } catch (...) {
        loadError_ = std::current_exception();
        emit loadFailed();
    }
}

void ListView::takeLoadedRows()
{
    KeyListLoad load = loader_->wait();
    const bool first = std::exchange(firstLoad_, false);
    setLoading(false);
    try {
        // The swap is the one change the grid sees: a reset, as a load's.
        loadWith([&] { list_.TakeLoad(std::move(load)); });
    } catch (...) {
        // A freshly opened list whose load fails leaves "Alle" current.
        if (first) {
            const QSignalBlocker quiet(tabs_);
            tabs_->setCurrentIndex(0);
        }
        throw;
    }
    emit rowsLoaded();
}

void ListView::setLoading(bool loading)
{
    if (loadingNote_->isHidden() != loading)
        return;
    loadingNote_->setVisible(loading);
    emit loadingChanged(loading);
}
