#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include "OutputWindow.h"
#include "ImportDialog.h"
#include "KeyTableModel.h"
#include "MissingList.h"
#include "NewListDialog.h"
#include "EntryDialog.h"
#include "Pictures.h"
#include "windowkit/About.h"
#include "windowkit/Cp1252.h"
#include "appkit/DataPaths.h"
#include "windowkit/FileChooser.h"
#include "windowkit/Messages.h"
#include "windowkit/SecretClipboard.h"
#include "TypeKeyCommand.h"
#include "windowkit/UserSettings.h"
#include "windowkit/WindowPlace.h"
#include "store/Errors.h"
#include "store/FileIO.h"
#include "store/Format.h"
#include "store/KeyFile.h"
#include "store/Text.h"
#include "store/TypingOptions.h"

MainWindow* TheMainWindow = nullptr;

std::function<void()> TerminateProgram = [] { QCoreApplication::exit(0); };

namespace {

constexpr QSize kOuterSize(724, 480);
constexpr int kDefaultColumnWidth = 120;
constexpr int kDefaultRowHeight = 18;
constexpr int kDesignedColumns = 5;
constexpr int kDesignedRows = 5;
const QString kWindowName = QStringLiteral("Hauptfenster");

QString g_programFolder;   // test seam, empty: the real folder

// Clears a flag when the scope ends, also when an error leaves it.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

// Where a command shows; a command that shows in several places has a row for each.
enum class Where { Bar1, Bar2, FileMenu, EditMenu, ExtrasMenu, Popup };

// One command in one place; a row without a name is a separator.
struct CommandEntry {
    Where where;
    const char* name;
    const char* caption;
    const char* hint;      // toolbar buttons only; empty shows none
    const char* picture;   // see Picture()
    QKeyCombination shortcut;
    void (MainWindow::*handler)();
};

constexpr QKeyCombination kNoKey{};

// Every command of the window, in the order the toolbar rows, menus and popup show them.
const CommandEntry kCommands[] = {
    {Where::Bar1, "newListButton", "Neu", "", "new", kNoKey, &MainWindow::newList},
    {Where::Bar1, "openListButton", "Öffnen", "", "open", kNoKey, &MainWindow::openList},
    {Where::Bar1, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar1, "addRecordButton", "Hinzufügen", "hinzufügen", "add", kNoKey, &MainWindow::addRecord},
    {Where::Bar1, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    // The two commands no menu offers take a key of their own.
    {Where::Bar1, "editRecordButton", "Bearbeiten", "bearbeiten", "edit", Qt::Key_F2, &MainWindow::editRecord},
    {Where::Bar1, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar1, "typeKeyButton", "Eintippen", "Schlüssel in das zuletzt aktive Fenster eines anderen Programms tippen",
     "type", kNoKey, &MainWindow::typeKey},
    {Where::Bar2, "sortButton", "Sortieren", "sortieren", "sort", kNoKey, &MainWindow::sortList},
    {Where::Bar2, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar2, "copyKeyButton", "Zwischenablage", "Schlüssel in die Zwischenablage kopieren", "copy", kNoKey,
     &MainWindow::copyKey},
    {Where::Bar2, "outputWindowButton", "Ausgabe in Fenster", "Schlüssel in Kopierfenster ausgeben", "window",
     Qt::CTRL | Qt::Key_K, &MainWindow::showOutputWindow},
    {Where::Bar2, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar2, "importButton", "Importieren", "Daten importieren", "import", kNoKey, &MainWindow::importFile},
    {Where::FileMenu, "newListItem", "&Neu", "", "", Qt::CTRL | Qt::Key_N, &MainWindow::newList},
    {Where::FileMenu, "openListItem", "Ö&ffnen", "", "open", Qt::CTRL | Qt::Key_O, &MainWindow::openList},
    {Where::FileMenu, "importItem", "&Importieren", "", "", Qt::CTRL | Qt::Key_I, &MainWindow::importFile},
    {Where::FileMenu, "csvImportItem", "&CSV-Datei importieren…", "", "", kNoKey, &MainWindow::importCsvFile},
    {Where::FileMenu, "exportItem", "E&xportieren…", "", "", kNoKey, &MainWindow::exportRecords},
    {Where::FileMenu, "listSettingsItem", "&Liste bearbeiten…", "", "", Qt::CTRL | Qt::Key_L,
     &MainWindow::editListSettings},
    {Where::FileMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::FileMenu, "quitItem", "&Beenden", "", "", Qt::ALT | Qt::Key_F4, &MainWindow::quitProgram},
    {Where::EditMenu, "undoItem", "&Rückgängig", "", "", Qt::CTRL | Qt::Key_Z, &MainWindow::undoChange},
    {Where::EditMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::EditMenu, "copyKeyItem", "&Schlüssel in Zwischenablage", "", "copy", kNoKey,
     &MainWindow::copyKey},
    {Where::EditMenu, "typeKeyItem", "Ein&tippen", "", "type", Qt::CTRL | Qt::Key_T, &MainWindow::typeKey},
    {Where::EditMenu, "addRecordItem", "Eintrag hinzufügen", "", "add", Qt::CTRL | Qt::Key_A,
     &MainWindow::addRecord},
    {Where::EditMenu, "deleteItem", "Eintrag &löschen", "", "", Qt::Key_Delete, &MainWindow::deleteRecords},
    {Where::EditMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::EditMenu, "sortItem", "Daten &sortieren", "", "", Qt::CTRL | Qt::Key_S, &MainWindow::sortList},
    {Where::ExtrasMenu, "sameKeysItem", "&Doppelte Schlüssel", "", "", kNoKey, &MainWindow::showSameKeys},
    {Where::ExtrasMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::ExtrasMenu, "updateItem", "Programm-Update", "", "", kNoKey, &MainWindow::updateProgram},
    {Where::ExtrasMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::ExtrasMenu, "aboutItem", "&Info über Keyhoard", "", "", kNoKey, &MainWindow::showAbout},
    {Where::Popup, "copyKeyPopupItem", "&Schlüssel kopieren", "", "", kNoKey, &MainWindow::copyKey},
    {Where::Popup, "typeKeyPopupItem", "Ein&tippen", "", "", kNoKey, &MainWindow::typeKey},
    {Where::Popup, "addRecordPopupItem", "&Eintrag hinzufügen", "", "", kNoKey, &MainWindow::addRecord},
    {Where::Popup, "editRecordPopupItem", "&Eintrag bearbeiten", "", "", kNoKey, &MainWindow::editRecord},
    {Where::Popup, "deleteRecordPopupItem", "Eintrag &löschen", "", "", kNoKey, &MainWindow::deleteRecords},
};

} // namespace

QString MainWindow::ProgramFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void MainWindow::SetProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}

MainWindow::MainWindow(const QStringList& args, QWidget* parent) : QMainWindow(parent)
{
    TheMainWindow = this;
    setWindowTitle(kAppTitle);
    // No toolbar toggling menu on a right click: the toolbar is fixed.
    setContextMenuPolicy(Qt::NoContextMenu);

    // The window as designed, before any list is open.
    list_.Table().SetRowCount(kDesignedRows);
    list_.Table().SetFixedRows(1);

    buildGrid();
    buildCommands();
    // Before any window of ours is active, so the window that was active
    // when keyhoards started counts as the other program's.
    StartTypingTracker();

    // No native window before the first showing (the open dialog of the start
    // may come before it): the frame is added once it is known.
    // The size and place the user left it in, else as designed.
    if (!RestoreWindowPlace(this, kWindowName))
        PlaceWindow(this, {kOuterSize, false, Placement::Centred()});

    openStartList(args);
}

MainWindow::~MainWindow()
{
    // The model reads the list's table, which goes before the base class hides the grid.
    grid_->setModel(nullptr);
    delete model_;
    model_ = nullptr;
    if (TheMainWindow == this)
        TheMainWindow = nullptr;
}

void MainWindow::buildGrid()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    tabs_ = new QTabBar(central);
    tabs_->setObjectName(QStringLiteral("groupTabs"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    tabs_->setFocusPolicy(Qt::TabFocus);
    tabs_->addTab(QStringLiteral("Alle"));
    connect(tabs_, &QTabBar::currentChanged, this, &MainWindow::onTabChanged);
    layout->addWidget(tabs_);

    model_ = new KeyTableModel(list_.Table(), this);
    grid_ = new QTableView(central);
    grid_->setObjectName(QStringLiteral("grid"));
    // Named after the open list once there is one.
    grid_->setAccessibleName(kAppTitle);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setShowGrid(true);
    grid_->setWordWrap(false);
    grid_->setTabKeyNavigation(false);
    grid_->setCornerButtonEnabled(false);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    setUpHeaders();
    layout->addWidget(grid_, 1);

    clipboardText_ = new QLineEdit(central);
    clipboardText_->setObjectName(QStringLiteral("clipboardText"));
    clipboardText_->hide();

    setCentralWidget(central);
    setColumns(kDesignedColumns, {});
    grid_->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MainWindow::setUpHeaders()
{
    QHeaderView* rows = grid_->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(kDefaultRowHeight);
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

QToolBar* MainWindow::addCommandBar(const QString& name)
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    return bar;
}

void MainWindow::buildCommands()
{
    QToolBar* bar1 = addCommandBar(QStringLiteral("toolBarRow1"));
    addToolBar(Qt::TopToolBarArea, bar1);
    addToolBarBreak(Qt::TopToolBarArea);
    QToolBar* bar2 = addCommandBar(QStringLiteral("toolBarRow2"));
    addToolBar(Qt::TopToolBarArea, bar2);

    QMenuBar* menus = menuBar();
    menus->setObjectName(QStringLiteral("menuBar"));
    const auto menu = [menus](const QString& caption, const QString& name) {
        QMenu* m = menus->addMenu(caption);
        m->setObjectName(name);
        return m;
    };
    QMenu* fileMenu = menu(QStringLiteral("&Datei"), QStringLiteral("fileMenu"));
    QMenu* editMenu = menu(QStringLiteral("&Bearbeiten"), QStringLiteral("editMenu"));
    QMenu* extrasMenu = menu(QStringLiteral("E&xtras"), QStringLiteral("extrasMenu"));
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("popupMenu"));
    QWidget* const places[] = {bar1, bar2, fileMenu, editMenu, extrasMenu, popupMenu_};

    // Each command is one handler; toolbar buttons and menu items only call it.
    for (const CommandEntry& command : kCommands) {
        QWidget* place = places[static_cast<int>(command.where)];
        auto* bar = qobject_cast<QToolBar*>(place);
        if (!command.name) {
            bar ? bar->addSeparator() : static_cast<QMenu*>(place)->addSeparator();
            continue;
        }
        auto* action = new QAction(QString::fromUtf8(command.caption), place);
        action->setObjectName(QString::fromLatin1(command.name));
        action->setIcon(Picture(command.picture));
        if (command.shortcut.toCombined() != 0)
            action->setShortcut(QKeySequence(command.shortcut));
        connect(action, &QAction::triggered, this, command.handler);
        place->addAction(action);
        if (bar) {
            // Buttons without a hint show none (an action falls back to its caption).
            const QString hint = QString::fromUtf8(command.hint);
            action->setToolTip(hint);
            QWidget* button = bar->widgetForAction(action);
            button->setObjectName(action->objectName());
            button->setToolTip(hint);
        }
    }
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popupMenu_->popup(grid_->viewport()->mapToGlobal(pos)); });
    buildListCommands(editMenu);
    buildQuickFilter(bar2);
}

void MainWindow::buildQuickFilter(QToolBar* bar)
{
    auto* gap = new QWidget(bar);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(gap);

    filterBox_ = new QLineEdit(bar);
    filterBox_->setObjectName(QStringLiteral("quickFilter"));
    filterBox_->setPlaceholderText(QStringLiteral("Filter (Strg+F)"));
    filterBox_->setToolTip(QStringLiteral("Nur Zeilen zeigen, die den Text enthalten (Esc: alle zeigen)"));
    filterBox_->setClearButtonEnabled(true);
    // The placeholder goes once text is typed; the name stays.
    filterBox_->setAccessibleName(QStringLiteral("Filter"));
    // Reached by Ctrl+F or a click; the designed Tab order stays as it was.
    filterBox_->setFocusPolicy(Qt::ClickFocus);
    // Only text the key file can hold can be found in it.
    filterBox_->setValidator(new Cp1252Validator(filterBox_));
    // Narrow enough that the row keeps room for every button at a larger font;
    // the box takes whatever width the row has left.
    filterBox_->setMinimumWidth(filterBox_->fontMetrics().averageCharWidth() * 10);
    filterBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(filterBox_);
    connect(filterBox_, &QLineEdit::textChanged, this, &MainWindow::filterRows);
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

void MainWindow::filterRows(const QString& text)
{
    // Typing ends the view of records with the same key.
    if (!text.isEmpty())
        endSameKeys();
    const int before = selectedRow();
    model_->setFilter(text);
    clearFilter_->setEnabled(!text.isEmpty());
    if (text.isEmpty()) {
        selectRow(before);
        if (grid_->currentIndex().isValid())
            return;
    }
    selectFirstRow();
}

void MainWindow::selectFirstRow()
{
    if (model_->rowCount() > 0) {
        const QModelIndex first = model_->index(0, 0);
        grid_->selectionModel()->setCurrentIndex(
            first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    grid_->scrollToTop();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool onGrid = watched == grid_->viewport() || watched == grid_->horizontalHeader()->viewport();
    if (!onGrid)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The popup acts on the row under the mouse, so that row becomes
            // the current one first; the popup comes from the context menu event.
            if (event->type() == QEvent::MouseButtonPress && watched == grid_->viewport())
                selectRowUnder(mouse->position().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            // The first click has already made the row under the mouse the
            // selected one; elsewhere the row selected before stays.
            runDoubleClickAction();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::openStartList(const QStringList& args)
{
    // Checked through the byte path: an argument that is no valid UTF-8 names
    // its file only there, not through QFileInfo.
    QString listFile;
    if (args.size() == 1 && khio::FileExists(ToPath(args.first())))
        listFile = args.first();
    // Without an argument the list open at the last end comes back, while it exists.
    if (listFile.isEmpty() && !LastListFile().isEmpty() && khio::FileExists(ToPath(LastListFile())))
        listFile = LastListFile();
    if (listFile.isEmpty())
        listFile = ListFileAtStart(ProgramFolder(), DataEnvironment::FromProcess());
    list_.SetListFileName(ToPath(listFile));

    const bool opened = khio::FileExists(ToPath(listFile));
    if (args.size() == 1 && listFile != args.first())
        ShowMessage(this, MissingListNotice(args.first(), opened ? listFile : QString()));
    if (opened)
        RunCommand(this, [&] { applyListFile(ToPath(listFile)); });
    else
        openList();
}

void MainWindow::setColumns(int count, const std::vector<int32_t>& widths)
{
    model_->setColumns(count);
    QHeaderView* header = grid_->horizontalHeader();
    for (int c = 0; c < model_->columns(); ++c) {
        const int width = c < static_cast<int>(widths.size()) ? widths[c] : kDefaultColumnWidth;
        header->resizeSection(c, std::max(width, 0));
    }
}

void MainWindow::reload(int filter)
{
    struct ResetGuard {
        KeyTableModel* model;
        explicit ResetGuard(KeyTableModel* m) : model(m) { model->beginReload(); }
        ~ResetGuard() { model->endReload(); }
    };
    {
        ResetGuard guard(model_);
        list_.Load(filter);
    }
    selectFirstRow();
    // Whatever changed the key file reloads the tab afterwards.
    updateUndo();
}

void MainWindow::applyListFile(const std::string& path)
{
    FlagGuard opening(openingList_);
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    tabs_->addTab(QStringLiteral("Alle"));

    const ListSettings& settings = list_.Open(path);
    // A group name is shown as written: "&" is no mnemonic here.
    for (const std::string& name : settings.GroupNames)
        tabs_->addTab(FromCp1252(name).replace(QLatin1Char('&'), QLatin1String("&&")));
    fillMoveMenus();

    setColumns(static_cast<int>(settings.ColumnWidths.size()), settings.ColumnWidths);
    setWindowTitle(FromCp1252(Format("Serien-Nummern (%s)", {settings.Title})));
    grid_->setAccessibleName(settings.Title.empty() ? windowTitle() : FromCp1252(settings.Title));
    // Said before the empty table shows, so nobody takes it for a lost list.
    const std::string notice = list_.KeyFileNotice();
    if (!notice.empty())
        ShowMessage(this, FromCp1252(notice));

    // A list without groups has no tab 1: it shows "Alle" with every record
    // instead of the records of a group that cannot exist.
    const int first = list_.FirstFilter();
    reload(first);
    if (first > 0)
        tabs_->setCurrentIndex(first);
}

void MainWindow::onTabChanged(int)
{
    if (!openingList_)
        reloadCurrentTab();
}

void MainWindow::reloadCurrentTab()
{
    RunCommand(this, [this] { reload(currentTab()); });
}

QString MainWindow::cellText(int col, int row) const
{
    if (col < 0 || row < 0)
        return QString();
    return FromCp1252(list_.Table().Cell(col, row));
}

int MainWindow::currentTab() const
{
    return std::max(tabs_->currentIndex(), 0);
}

QStringList MainWindow::groupTabCaptions() const
{
    QStringList captions;
    for (int i = 1; i < tabs_->count(); ++i)
        captions << tabs_->tabText(i).replace(QLatin1String("&&"), QLatin1String("&"));
    return captions;
}

int MainWindow::columnCount() const
{
    return model_->columns();
}

int MainWindow::columnWidth(int col) const
{
    return grid_->columnWidth(col);
}

std::vector<int> MainWindow::columnWidths() const
{
    std::vector<int> widths;
    for (int col = 0; col < model_->columns(); ++col)
        widths.push_back(grid_->columnWidth(col));
    return widths;
}

int MainWindow::selectedRow() const
{
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid())
        return model_->tableRow(current.row());
    // No record row to be current: the row after the fixed one (its cells are empty).
    return model_->tableRow(0);
}

void MainWindow::selectRow(int row)
{
    const int modelRow = model_->modelRow(row);
    if (modelRow < 0 || modelRow >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(modelRow, 0);
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
}

void MainWindow::newList()
{
    RunCommand(this, [this] {
        QPointer<NewListDialog> dialog =
            new NewListDialog(this, list_, columnWidths(), [this](const std::string& path) { applyListFile(path); });
        dialog->exec();
        // It frees itself on close; one that did not is freed here.
        delete dialog.data();
    });
}

void MainWindow::openList()
{
    RunCommand(this, [this] {
        ChooserOptions options;
        options.objectName = QStringLiteral("openListChooser");
        // A typed name of a missing file is accepted: the list then takes defaults.
        options.types = kOpenListTypes;
        options.folder = ChooserFolder(FromPath(state().ListFileName), DataEnvironment::FromProcess());
        const QString chosen = ChooseFile(this, options);
        if (chosen.isEmpty())
            return;
        list_.SetListFileName(ToPath(chosen));
        applyListFile(ToPath(chosen));
    });
}

void MainWindow::addRecord()
{
    RunCommand(this, [this] {
        {
            EntryDialog dialog(this, list_, ProgramFolder());
            if (currentTab() > 0)
                dialog.selectGroup(currentTab());
            dialog.exec();
        }
        reloadCurrentTab();
    });
}

KeyRecord MainWindow::recordToEdit(int row, std::optional<int32_t> id) const
{
    // The grid shows only the start of a long line; the key file has every
    // field whole, and a save must not cut what the user did not touch.
    if (id) {
        try {
            if (std::optional<KeyRecord> whole = list_.Record(*id))
                return *whole;
        } catch (const AppError&) {
            // The save reports a key file that cannot be read.
        }
    }
    KeyRecord shown;
    shown.Manufacturer = list_.Table().Cell(1, row);
    shown.Program = list_.Table().Cell(2, row);
    shown.Key = list_.Table().Cell(3, row);
    shown.Remark = list_.Table().Cell(4, row);
    return shown;
}

void MainWindow::editRecord()
{
    RunCommand(this, [this] {
        {
            EntryDialog dialog(this, list_, ProgramFolder());
            const int row = selectedRow();
            const std::optional<int32_t> id = TryStrToInt(list_.Table().Cell(0, row));
            KeyRecord record = recordToEdit(row, id);
            // On "Alle" the record keeps its own group unless the user picks
            // another; saving must not move it to the first group.
            record.Group = currentTab() > 0 ? currentTab() : list_.Table().RowGroup(row);
            dialog.EditRecord(id, record);
            dialog.exec();
        }
        reloadCurrentTab();
    });
}

void MainWindow::sortList()
{
    RunCommand(this, [this] {
        const bool sorted = list_.Sort([this] { return ConfirmOkCancel(this, FromCp1252(kSortQuestion)); });
        if (sorted)
            reloadCurrentTab();
    });
}

void MainWindow::copyKey()
{
    RunCommand(this, [this] {
        // Marked as a secret; an empty text leaves the clipboard alone.
        clipboardText_->setText(cellText(state().KeyColumn, selectedRow()));
        CopySecretText(clipboardText_->text());
    });
}

void MainWindow::showOutputWindow()
{
    RunCommand(this, [this] {
        if (!TheOutputWindow)
            TheOutputWindow = new OutputWindow(this);
        showMinimized();
        TheOutputWindow->show();
        TheOutputWindow->activateWindow();
        TheOutputWindow->ShowKeyBlocks(cellText(state().KeyColumn, selectedRow()),
                                       ReadTypingOptions(state().ListFileName));
    });
}

void MainWindow::typeKey()
{
    RunCommand(this, [this] {
        // The window stays as it is: the user goes on in the other program.
        const TypingFollowUp next = TypeKeyCommand(this, cellText(state().KeyColumn, selectedRow()),
                                                   ReadTypingOptions(state().ListFileName), true);
        if (next == TypingFollowUp::ShowOutputWindow)
            showOutputWindow();
    });
}

void MainWindow::importFile()
{
    RunCommand(this, [this] {
        {
            QPointer<ImportDialog> dialog = new ImportDialog(this, list_);
            dialog->exec();
            // It frees itself on close; one that did not is freed here.
            delete dialog.data();
        }
        reloadCurrentTab();
    });
}

void MainWindow::runDoubleClickAction()
{
    switch (state().DoubleClickAction) {
    case 1:
        showOutputWindow();
        break;
    case 2:
        editRecord();
        break;
    default:
        break;
    }
}

void MainWindow::showAbout()
{
    RunCommand(this, [this] { ShowVersionInfo(this); });
}

void MainWindow::updateProgram()
{
    RunCommand(this, [this] { RunUpdate(); });
}

void MainWindow::quitProgram()
{
    RunCommand(this, [] { TerminateProgram(); });
}

void MainWindow::removeBackup()
{
    RemoveReplaceBackup(state().KeyFileName);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    RunCommand(this, [this] { rememberOnClose(); });
    RunCommand(this, [this] { removeBackup(); });
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    // Another window may have changed the list while this one was in the background.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && undo_)
        updateUndo();
    QMainWindow::changeEvent(event);
}

void MainWindow::rememberOnClose()
{
    RememberWindowPlace(this, kWindowName);
    const std::string& listFile = state().ListFileName;
    if (!khio::FileExists(listFile))
        return;
    RememberListFile(FromPath(listFile));
    // Only widths the user dragged are written: an unchanged list file stays as it is.
    const std::vector<int32_t>& read = list_.Settings().ColumnWidths;
    std::vector<int32_t> widths;
    bool changed = false;
    for (int col = 0; col < model_->columns(); ++col) {
        const int32_t width = std::max(grid_->columnWidth(col), 1);
        const int32_t before = col < static_cast<int>(read.size()) ? read[static_cast<size_t>(col)] : kDefaultColumnWidth;
        changed |= width != std::max(before, 1);
        widths.push_back(width);
    }
    if (changed)
        list_.SaveColumnWidths(widths);
}
