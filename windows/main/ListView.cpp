// The list view: its tabs, grid and quick filter, and loading the rows of a tab.

#include "windows/main/ListView.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "windows/main/KeyTableModel.h"
#include "windows/main/KeyTableModel.h"
#include "windows/main/RowsLoader.h"
#include "windowkit/TextFit.h"
#include "windowkit/Controls.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"
#include "store/keyfile/DuplicateKeys.h"
#include "store/base/Format.h"
#include "store/KeyList.h"

namespace {

constexpr int kDefaultColumnWidth = 120;
constexpr int kDefaultRowHeight = 18;
constexpr int kDesignedColumns = 5;
constexpr int kDesignedRows = 5;

// Resets the model around a change of the table's rows, also when loading raises.
struct ReloadScope {
    KeyTableModel* model;
    explicit ReloadScope(KeyTableModel* m) : model(m) { model->beginReload(); }
    ~ReloadScope() { model->endReload(); }
};

} // namespace

QString GroupCaption(const std::string& name)
{
    return EscapeMnemonics(FromCp1252(name));
}

QString ListWindowTitle(const std::string& title)
{
    return QCoreApplication::translate("ListView", "Serien-Nummern (%1)").arg(FromCp1252(title));
}

ListView::ListView(KeyList& list, QWidget* parent) : QWidget(parent), list_(list)
{
    // The table as designed, before any list is open.
    list_.Table().SetRowCount(kDesignedRows);
    list_.Table().SetFixedRows(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    buildTabs();
    layout->addWidget(tabs_);
    sameKeysCaption_ = new QLabel(this);
    sameKeysCaption_->setObjectName(QStringLiteral("sameKeysCaption"));
    sameKeysCaption_->hide();
    layout->addWidget(sameKeysCaption_);
    buildGrid();
    layout->addWidget(grid_, 1);
    buildQuickFilter();
    buildLoading();
}

ListView::~ListView()
{
    // No thread may read on once the rows' owner goes.
    loader_->cancel();
    // The model reads the list's table, which may go before the grid does.
    grid_->setModel(nullptr);
    delete model_;
}

void ListView::buildTabs()
{
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("groupTabs"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    tabs_->setFocusPolicy(Qt::TabFocus);
    tabs_->addTab(tr("Alle"));
    connect(tabs_, &QTabBar::currentChanged, this, &ListView::onTabChanged);
    connect(tabs_, &QTabBar::tabBarClicked, this, &ListView::onTabClicked);
}

void ListView::buildGrid()
{
    model_ = new KeyTableModel(list_.Table());
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    // Named after the open list once there is one.
    grid_->setAccessibleName(AppTitle());
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setShowGrid(true);
    grid_->setWordWrap(false);
    grid_->setTabKeyNavigation(false);
    grid_->setCornerButtonEnabled(false);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit contextMenuRequested(grid_->viewport()->mapToGlobal(pos)); });
    setUpHeaders();
    setColumns(kDesignedColumns, {});
    grid_->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::setUpHeaders()
{
    QHeaderView* rows = grid_->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    FitRowHeights(grid_, kDefaultRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = grid_->horizontalHeader();
    // A list may give its id column a width of 1 to hide it.
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(kDefaultColumnWidth);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The right button must not move the selection, and a double click acts
    // also on the header row and below the rows: both go through the filter.
    grid_->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);
}

void ListView::buildQuickFilter()
{
    filterBox_ = new QLineEdit(this);
    filterBox_->setObjectName(QStringLiteral("quickFilter"));
    filterBox_->setPlaceholderText(tr("Filter (Strg+F)"));
    filterBox_->setToolTip(tr("Nur Zeilen zeigen, die den Text enthalten (Esc: alle zeigen)"));
    filterBox_->setClearButtonEnabled(true);
    // The placeholder goes once text is typed; the name stays.
    filterBox_->setAccessibleName(tr("Filter"));
    // Reached by Ctrl+F or a click; the designed Tab order stays as it was.
    filterBox_->setFocusPolicy(Qt::ClickFocus);
    // Only text the key file can hold can be found in it.
    filterBox_->setValidator(new Cp1252Validator(filterBox_));
    // Narrow enough that the row keeps room for every button at a larger font;
    // the box takes whatever width the row has left.
    filterBox_->setMinimumWidth(filterBox_->fontMetrics().averageCharWidth() * 10);
    filterBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(filterBox_, &QLineEdit::textChanged, this, &ListView::filterRows);
    // Enter hands the found rows to the arrow keys.
    connect(filterBox_, &QLineEdit::returnPressed, grid_, [this] { grid_->setFocus(Qt::OtherFocusReason); });

    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("quickFilterFocus"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, [this] {
        filterBox_->setFocus(Qt::ShortcutFocusReason);
        filterBox_->selectAll();
    });
    addAction(find);

    // Enabled only while there is something to clear, so Escape otherwise
    // reaches the window as before.
    clearFilter_ = new QAction(this);
    clearFilter_->setObjectName(QStringLiteral("quickFilterClear"));
    clearFilter_->setShortcut(QKeySequence(Qt::Key_Escape));
    clearFilter_->setEnabled(false);
    connect(clearFilter_, &QAction::triggered, this, [this] {
        endSameKeys();
        filterBox_->clear();
    });
    addAction(clearFilter_);
}

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    const bool onGrid = watched == grid_->viewport() || watched == grid_->horizontalHeader()->viewport();
    const QEvent::Type type = event->type();
    if (!onGrid || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
                    && type != QEvent::MouseButtonDblClick))
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
        // The popup acts on the row under the mouse, so that row becomes
        // the current one first; the popup comes from the context menu event.
        if (type == QEvent::MouseButtonPress && watched == grid_->viewport())
            selectRowUnder(mouse->position().toPoint());
        return true;
    }
    if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
        // The first click has already made the row under the mouse the
        // selected one; elsewhere the row selected before stays.
        emit activated();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ListView::showGroups()
{
    {
        const QSignalBlocker quiet(tabs_);
        setGroupTabs();
    }
    load(currentTab());
}

void ListView::showGroupTabs()
{
    const QSignalBlocker quiet(tabs_);
    setGroupTabs();
}

void ListView::setGroupTabs()
{
    const std::vector<std::string>& names = list_.Settings().GroupNames;
    const int tabs = static_cast<int>(names.size()) + 1;
    while (tabs_->count() > tabs)
        tabs_->removeTab(tabs_->count() - 1);
    for (int i = 1; i < tabs; ++i) {
        const QString caption = GroupCaption(names[static_cast<size_t>(i - 1)]);
        if (i < tabs_->count())
            tabs_->setTabText(i, caption);
        else
            tabs_->addTab(caption);
    }
}

void ListView::reload()
{
    load(currentTab());
}

void ListView::load(int filter)
{
    // A tab chosen while rows come reads that tab instead.
    if (loading()) {
        loadBehind(filter);
        return;
    }
    loadWith([this, filter] { list_.Load(filter); });
}

void ListView::loadWith(const std::function<void()>& read)
{
    {
        ReloadScope scope(model_);
        read();
    }
    // A reload shows every row of the tab again.
    setSameKeysShown(false);
    selectFirstRow();
    emit reloaded();
}

void ListView::onTabChanged(int)
{
    RunCommand(this, [this] { reload(); });
}

void ListView::onTabClicked(int index)
{
    // Another tab ends the view by its reload; the tab that is current already ends it here.
    if (index == tabs_->currentIndex())
        endSameKeys();
}

int ListView::currentTab() const
{
    return std::max(tabs_->currentIndex(), 0);
}

void ListView::setCurrentTab(int tab)
{
    if (tab >= 0 && tab < tabs_->count())
        tabs_->setCurrentIndex(tab);
}

QStringList ListView::groupTabCaptions() const
{
    QStringList captions;
    for (int i = 1; i < tabs_->count(); ++i)
        captions << tabs_->tabText(i).replace(QLatin1String("&&"), QLatin1String("&"));
    return captions;
}

namespace {

// List files give widths in pixels for the toolkit's 9-point font at the
// classic 96 DPI; a larger font shows them as much wider.
constexpr double kClassicFontPixels = 12.0;

double WidthScale(const QWidget* grid)
{
    const QFont& font = grid->font();
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * grid->logicalDpiY() / 72.0;
    return std::max(1.0, pixels / kClassicFontPixels);
}

int ShownWidth(int32_t stored, double scale)
{
    return static_cast<int>(std::clamp(std::lround(stored * scale), 0L, 1L << 20));
}

} // namespace

void ListView::setColumns(int count, const std::vector<int32_t>& widths)
{
    model_->setColumns(count);
    QHeaderView* header = grid_->horizontalHeader();
    const double scale = widthScale_ = WidthScale(grid_);
    for (int c = 0; c < model_->columns(); ++c) {
        const int width = c < static_cast<int>(widths.size()) ? widths[c] : kDefaultColumnWidth;
        header->resizeSection(c, ShownWidth(width, scale));
    }
}

int ListView::columnCount() const
{
    return model_->columns();
}

int ListView::columnWidth(int col) const
{
    return grid_->columnWidth(col);
}

std::vector<int> ListView::columnWidths() const
{
    const std::vector<int32_t>& read = list_.Settings().ColumnWidths;
    const double scale = widthScale_;
    std::vector<int> widths;
    for (int col = 0; col < model_->columns(); ++col) {
        const int32_t before = col < static_cast<int>(read.size()) ? read[static_cast<size_t>(col)] : kDefaultColumnWidth;
        const int shown = grid_->columnWidth(col);
        // A width the user left alone goes back as read, so no rounding drifts it.
        widths.push_back(shown == ShownWidth(before, scale) ? before : static_cast<int>(std::lround(shown / scale)));
    }
    return widths;
}

void ListView::saveColumnWidths()
{
    const std::vector<int32_t>& read = list_.Settings().ColumnWidths;
    std::vector<int32_t> widths;
    bool changed = false;
    const std::vector<int> stored = columnWidths();
    for (size_t col = 0; col < stored.size(); ++col) {
        const int32_t width = std::max(stored[col], 1);
        const int32_t before = col < read.size() ? read[col] : kDefaultColumnWidth;
        changed |= width != std::max(before, 1);
        widths.push_back(width);
    }
    if (changed)
        list_.SaveColumnWidths(widths);
}
