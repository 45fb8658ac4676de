#include "Main.h"
#include "MissingList.h"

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

#include "Ausgabe.h"
#include "Import.h"
#include "KeyTableModel.h"
#include "Neu.h"
#include "addkey.h"
#include "Pictures.h"
#include "Mtools/About.h"
#include "Mtools/Cp1252.h"
#include "Mtools/DataPaths.h"
#include "Mtools/FileChooser.h"
#include "Mtools/Messages.h"
#include "Mtools/SecretClipboard.h"
#include "Mtools/WindowPlace.h"
#include "store/Errors.h"
#include "store/FileIO.h"
#include "store/Format.h"
#include "store/KeyFile.h"
#include "store/Text.h"

TFmain* Fmain = nullptr;

std::function<void()> TerminateProgram = [] { QCoreApplication::exit(0); };

namespace {

constexpr QSize kOuterSize(724, 480);
constexpr int kDefaultColumnWidth = 120;
constexpr int kDefaultRowHeight = 18;
constexpr int kDesignedColumns = 5;
constexpr int kDesignedRows = 5;

QString g_programFolder;   // test seam, empty: the real folder

// Clears a flag when the scope ends, also when an error leaves it.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

// Where a command shows; a command that shows in several places has a row for each.
enum class Where { Bar1, Bar2, Datei, Bearbeiten, Extras, Popup };

// One command in one place; a row without a name is a separator.
struct CommandEntry {
    Where where;
    const char* name;
    const char* caption;
    const char* hint;      // toolbar buttons only; empty shows none
    const char* picture;   // see Picture()
    QKeyCombination shortcut;
    void (TFmain::*handler)();
};

constexpr QKeyCombination kNoKey{};

// Every command of the window, in the order the toolbar rows, menus and popup show them.
const CommandEntry kCommands[] = {
    {Where::Bar1, "btneu", "Neu", "", "new", kNoKey, &TFmain::btneuClick},
    {Where::Bar1, "btopen", "Öffnen", "", "open", kNoKey, &TFmain::btopenClick},
    {Where::Bar1, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar1, "btinsert", "Hinzufügen", "hinzufügen", "add", kNoKey, &TFmain::Eintraghinzufgen1Click},
    {Where::Bar1, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar1, "btedit", "Bearbeiten", "bearbeiten", "edit", kNoKey, &TFmain::bteditClick},
    {Where::Bar1, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar2, "btsort", "Sortieren", "sortieren", "sort", kNoKey, &TFmain::btsortClick},
    {Where::Bar2, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar2, "btclipboard", "Zwischenablage", "Schlüssel in die Zwischenablage kopieren", "copy", kNoKey,
     &TFmain::btclipboardClick},
    {Where::Bar2, "btausgabe", "Ausgabe in Fenster", "Schlüssel in Kopierfenster ausgeben", "window", kNoKey,
     &TFmain::btausgabeClick},
    {Where::Bar2, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar2, "btimport", "Importieren", "Daten importieren", "import", kNoKey, &TFmain::btimportClick},
    {Where::Datei, "Neu1", "&Neu", "", "", Qt::CTRL | Qt::Key_N, &TFmain::btneuClick},
    {Where::Datei, "ffnen1", "Ö&ffnen", "", "open", Qt::CTRL | Qt::Key_O, &TFmain::btopenClick},
    {Where::Datei, "Importieren1", "&Importieren", "", "", Qt::CTRL | Qt::Key_I, &TFmain::btimportClick},
    {Where::Datei, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Datei, "Beenden1", "&Beenden", "", "", Qt::ALT | Qt::Key_F4, &TFmain::Beenden1Click},
    {Where::Bearbeiten, "SchlsselinZwischenablage1", "&Schlüssel in Zwischenablage", "", "copy", kNoKey,
     &TFmain::btclipboardClick},
    {Where::Bearbeiten, "Eintraghinzufgen1", "Eintrag hinzufügen", "", "add", Qt::CTRL | Qt::Key_A,
     &TFmain::Eintraghinzufgen1Click},
    {Where::Bearbeiten, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bearbeiten, "Datensortieren1", "Daten &sortieren", "", "", Qt::CTRL | Qt::Key_S, &TFmain::btsortClick},
    {Where::Extras, "ProgrammUpdate1", "Programm-Update", "", "", kNoKey, &TFmain::ProgrammUpdate1Click},
    {Where::Extras, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Extras, "Info1", "&Info über Keyhoard", "", "", kNoKey, &TFmain::Info1Click},
    {Where::Popup, "Schlsselkopieren1", "&Schlüssel kopieren", "", "", kNoKey, &TFmain::btclipboardClick},
    {Where::Popup, "Eintraghinzufgen2", "&Eintrag hinzufügen", "", "", kNoKey, &TFmain::Eintraghinzufgen1Click},
    {Where::Popup, "Eintragbearbeiten1", "&Eintrag bearbeiten", "", "", kNoKey, &TFmain::bteditClick},
};

} // namespace

QString TFmain::ProgramFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void TFmain::SetProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}

TFmain::TFmain(const QStringList& args, QWidget* parent) : QMainWindow(parent)
{
    Fmain = this;
    setWindowTitle(kAppTitle);
    // No toolbar toggling menu on a right click: the toolbar is fixed.
    setContextMenuPolicy(Qt::NoContextMenu);

    // The window as designed, before any list is open.
    list_.Table().SetRowCount(kDesignedRows);
    list_.Table().SetFixedRows(1);

    buildGrid();
    buildCommands();

    // No native window before the first showing (the open dialog of the start
    // may come before it): the frame is added once it is known.
    PlaceWindow(this, {kOuterSize, false, Placement::Centred()});

    FormCreate(args);
}

TFmain::~TFmain()
{
    // The model reads the list's table, which goes before the base class hides the grid.
    Gitter->setModel(nullptr);
    delete model_;
    model_ = nullptr;
    if (Fmain == this)
        Fmain = nullptr;
}

void TFmain::buildGrid()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    Control = new QTabBar(central);
    Control->setObjectName(QStringLiteral("Control"));
    Control->setExpanding(false);
    Control->setDrawBase(true);
    Control->setFocusPolicy(Qt::TabFocus);
    Control->addTab(QStringLiteral("Alle"));
    connect(Control, &QTabBar::currentChanged, this, &TFmain::onTabChanged);
    layout->addWidget(Control);

    model_ = new KeyTableModel(list_.Table(), this);
    Gitter = new QTableView(central);
    Gitter->setObjectName(QStringLiteral("Gitter"));
    Gitter->setModel(model_);
    Gitter->setSelectionBehavior(QAbstractItemView::SelectRows);
    Gitter->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Gitter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Gitter->setShowGrid(true);
    Gitter->setWordWrap(false);
    Gitter->setTabKeyNavigation(false);
    Gitter->setCornerButtonEnabled(false);
    Gitter->setContextMenuPolicy(Qt::CustomContextMenu);
    setUpHeaders();
    layout->addWidget(Gitter, 1);

    transfer = new QLineEdit(central);
    transfer->setObjectName(QStringLiteral("transfer"));
    transfer->hide();

    setCentralWidget(central);
    setColumns(kDesignedColumns, {});
    Gitter->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFmain::setUpHeaders()
{
    QHeaderView* rows = Gitter->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(kDefaultRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = Gitter->horizontalHeader();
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
    Gitter->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);
}

QToolBar* TFmain::addCommandBar(const QString& name)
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

void TFmain::buildCommands()
{
    QToolBar* bar1 = addCommandBar(QStringLiteral("ToolBar1"));
    addToolBar(Qt::TopToolBarArea, bar1);
    addToolBarBreak(Qt::TopToolBarArea);
    QToolBar* bar2 = addCommandBar(QStringLiteral("ToolBar2"));
    addToolBar(Qt::TopToolBarArea, bar2);

    QMenuBar* menus = menuBar();
    menus->setObjectName(QStringLiteral("MainMenu1"));
    const auto menu = [menus](const QString& caption, const QString& name) {
        QMenu* m = menus->addMenu(caption);
        m->setObjectName(name);
        return m;
    };
    QMenu* datei = menu(QStringLiteral("&Datei"), QStringLiteral("Datei1"));
    QMenu* bearbeiten = menu(QStringLiteral("&Bearbeiten"), QStringLiteral("Bearbeiten1"));
    QMenu* extras = menu(QStringLiteral("E&xtras"), QStringLiteral("Extras1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QWidget* const places[] = {bar1, bar2, datei, bearbeiten, extras, PopupMenu1};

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
    connect(Gitter, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Gitter->viewport()->mapToGlobal(pos)); });
    buildQuickFilter(bar2);
}

void TFmain::buildQuickFilter(QToolBar* bar)
{
    auto* gap = new QWidget(bar);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(gap);

    filterBox_ = new QLineEdit(bar);
    filterBox_->setObjectName(QStringLiteral("Filter"));
    filterBox_->setPlaceholderText(QStringLiteral("Filter (Strg+F)"));
    filterBox_->setToolTip(QStringLiteral("Nur Zeilen zeigen, die den Text enthalten (Esc: alle zeigen)"));
    filterBox_->setClearButtonEnabled(true);
    // Reached by Ctrl+F or a click; the designed Tab order stays as it was.
    filterBox_->setFocusPolicy(Qt::ClickFocus);
    // Only text the key file can hold can be found in it.
    filterBox_->setValidator(new Cp1252Validator(filterBox_));
    // Narrow enough that the row keeps room for every button at a larger font;
    // the box takes whatever width the row has left.
    filterBox_->setMinimumWidth(filterBox_->fontMetrics().averageCharWidth() * 10);
    filterBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(filterBox_);
    connect(filterBox_, &QLineEdit::textChanged, this, &TFmain::filterRows);
    // Enter hands the found rows to the arrow keys.
    connect(filterBox_, &QLineEdit::returnPressed, Gitter, [this] { Gitter->setFocus(Qt::OtherFocusReason); });

    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("FilterFocus"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, [this] {
        filterBox_->setFocus(Qt::ShortcutFocusReason);
        filterBox_->selectAll();
    });
    addAction(find);

    // Enabled only while there is something to clear, so Escape otherwise
    // reaches the window as before.
    clearFilter_ = new QAction(this);
    clearFilter_->setObjectName(QStringLiteral("FilterClear"));
    clearFilter_->setShortcut(QKeySequence(Qt::Key_Escape));
    clearFilter_->setEnabled(false);
    connect(clearFilter_, &QAction::triggered, filterBox_, &QLineEdit::clear);
    addAction(clearFilter_);
}

void TFmain::filterRows(const QString& text)
{
    const int before = selectedRow();
    model_->setFilter(text);
    clearFilter_->setEnabled(!text.isEmpty());
    if (text.isEmpty()) {
        selectRow(before);
        if (Gitter->currentIndex().isValid())
            return;
    }
    selectFirstRow();
}

void TFmain::selectFirstRow()
{
    if (model_->rowCount() > 0) {
        const QModelIndex first = model_->index(0, 0);
        Gitter->selectionModel()->setCurrentIndex(
            first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    Gitter->scrollToTop();
}

bool TFmain::eventFilter(QObject* watched, QEvent* event)
{
    const bool onGrid = watched == Gitter->viewport() || watched == Gitter->horizontalHeader()->viewport();
    if (!onGrid)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton)
            return true;   // the popup menu comes from the context menu event
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            // The first click has already made the row under the mouse the
            // selected one; elsewhere the row selected before stays.
            GitterDblClick();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFmain::FormCreate(const QStringList& args)
{
    // Checked through the byte path: an argument that is no valid UTF-8 names
    // its file only there, not through QFileInfo.
    QString listFile;
    if (args.size() == 1 && khio::FileExists(ToPath(args.first())))
        listFile = args.first();
    if (listFile.isEmpty())
        listFile = ListFileAtStart(ProgramFolder(), DataEnvironment::FromProcess());
    list_.SetListFileName(ToPath(listFile));

    const bool opened = khio::FileExists(ToPath(listFile));
    if (args.size() == 1 && listFile != args.first())
        ShowMessage(this, MissingListNotice(args.first(), opened ? listFile : QString()));
    if (opened)
        RunCommand(this, [&] { OpenList(ToPath(listFile)); });
    else
        btopenClick();
}

void TFmain::setColumns(int count, const std::vector<int32_t>& widths)
{
    model_->setColumns(count);
    QHeaderView* header = Gitter->horizontalHeader();
    for (int c = 0; c < model_->columns(); ++c) {
        const int width = c < static_cast<int>(widths.size()) ? widths[c] : kDefaultColumnWidth;
        header->resizeSection(c, std::max(width, 0));
    }
}

void TFmain::reload(int filter)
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
}

void TFmain::OpenList(const std::string& path)
{
    FlagGuard opening(openingList_);
    while (Control->count() > 0)
        Control->removeTab(0);
    Control->addTab(QStringLiteral("Alle"));

    const ListSettings& settings = list_.Open(path);
    // A group name is shown as written: "&" is no mnemonic here.
    for (const std::string& name : settings.GroupNames)
        Control->addTab(FromCp1252(name).replace(QLatin1Char('&'), QLatin1String("&&")));

    setColumns(static_cast<int>(settings.ColumnWidths.size()), settings.ColumnWidths);
    setWindowTitle(FromCp1252(Format("Serien-Nummern (%s)", {settings.Title})));
    // Said before the empty table shows, so nobody takes it for a lost list.
    const std::string notice = list_.KeyFileNotice();
    if (!notice.empty())
        ShowMessage(this, FromCp1252(notice));

    // A list without groups has no tab 1: it shows "Alle" with every record
    // instead of the records of a group that cannot exist.
    const int first = list_.FirstFilter();
    reload(first);
    if (first > 0)
        Control->setCurrentIndex(first);
}

void TFmain::onTabChanged(int)
{
    if (!openingList_)
        ControlChange();
}

void TFmain::ControlChange()
{
    RunCommand(this, [this] { reload(currentTab()); });
}

QString TFmain::cellText(int col, int row) const
{
    if (col < 0 || row < 0)
        return QString();
    return FromCp1252(list_.Table().Cell(col, row));
}

int TFmain::currentTab() const
{
    return std::max(Control->currentIndex(), 0);
}

QStringList TFmain::groupTabCaptions() const
{
    QStringList captions;
    for (int i = 1; i < Control->count(); ++i)
        captions << Control->tabText(i).replace(QLatin1String("&&"), QLatin1String("&"));
    return captions;
}

int TFmain::columnCount() const
{
    return model_->columns();
}

int TFmain::columnWidth(int col) const
{
    return Gitter->columnWidth(col);
}

std::vector<int> TFmain::columnWidths() const
{
    std::vector<int> widths;
    for (int col = 0; col < model_->columns(); ++col)
        widths.push_back(Gitter->columnWidth(col));
    return widths;
}

int TFmain::selectedRow() const
{
    const QModelIndex current = Gitter->currentIndex();
    if (current.isValid())
        return model_->tableRow(current.row());
    // No record row to be current: the row after the fixed one (its cells are empty).
    return model_->tableRow(0);
}

void TFmain::selectRow(int row)
{
    const int modelRow = model_->modelRow(row);
    if (modelRow < 0 || modelRow >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(modelRow, 0);
    Gitter->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Gitter->scrollTo(index);
}

void TFmain::btneuClick()
{
    RunCommand(this, [this] {
        QPointer<TFNeu> dialog =
            new TFNeu(this, list_, columnWidths(), [this](const std::string& path) { OpenList(path); });
        dialog->exec();
        // It frees itself on close; one that did not is freed here.
        delete dialog.data();
    });
}

void TFmain::btopenClick()
{
    RunCommand(this, [this] {
        ChooserOptions options;
        options.objectName = QStringLiteral("Open");
        // A typed name of a missing file is accepted: the list then takes defaults.
        options.types = kOpenListTypes;
        options.folder = ChooserFolder(FromPath(state().ListFileName), DataEnvironment::FromProcess());
        const QString chosen = ChooseFile(this, options);
        if (chosen.isEmpty())
            return;
        list_.SetListFileName(ToPath(chosen));
        OpenList(ToPath(chosen));
    });
}

void TFmain::Eintraghinzufgen1Click()
{
    RunCommand(this, [this] {
        {
            TFadd dialog(this, list_, ProgramFolder());
            if (currentTab() > 0)
                dialog.selectGroup(currentTab());
            dialog.exec();
        }
        ControlChange();
    });
}

KeyRecord TFmain::recordToEdit(int row, std::optional<int32_t> id) const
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

void TFmain::bteditClick()
{
    RunCommand(this, [this] {
        {
            TFadd dialog(this, list_, ProgramFolder());
            const int row = selectedRow();
            const std::optional<int32_t> id = TryStrToInt(list_.Table().Cell(0, row));
            KeyRecord record = recordToEdit(row, id);
            // On "Alle" the record keeps its own group unless the user picks
            // another; saving must not move it to the first group.
            record.Group = currentTab() > 0 ? currentTab() : list_.Table().RowGroup(row);
            dialog.EditRecord(id, record);
            dialog.exec();
        }
        ControlChange();
    });
}

void TFmain::btsortClick()
{
    RunCommand(this, [this] {
        const bool sorted = list_.Sort([this] { return ConfirmOkCancel(this, FromCp1252(kSortQuestion)); });
        if (sorted)
            ControlChange();
    });
}

void TFmain::btclipboardClick()
{
    RunCommand(this, [this] {
        // Marked as a secret; an empty text leaves the clipboard alone.
        transfer->setText(cellText(state().KeyColumn, selectedRow()));
        CopySecretText(transfer->text());
    });
}

void TFmain::btausgabeClick()
{
    RunCommand(this, [this] {
        if (!Fausgabe)
            Fausgabe = new TFausgabe(this);
        showMinimized();
        Fausgabe->show();
        Fausgabe->activateWindow();
        Fausgabe->ShowKeyBlocks(cellText(state().KeyColumn, selectedRow()));
    });
}

void TFmain::btimportClick()
{
    RunCommand(this, [this] {
        {
            QPointer<TFimport> dialog = new TFimport(this, list_);
            dialog->exec();
            // It frees itself on close; one that did not is freed here.
            delete dialog.data();
        }
        ControlChange();
    });
}

void TFmain::GitterDblClick()
{
    switch (state().DoubleClickAction) {
    case 1:
        btausgabeClick();
        break;
    case 2:
        bteditClick();
        break;
    default:
        break;
    }
}

void TFmain::Info1Click()
{
    RunCommand(this, [this] { ShowVersionInfo(this); });
}

void TFmain::ProgrammUpdate1Click()
{
    RunCommand(this, [this] { RunUpdate(); });
}

void TFmain::Beenden1Click()
{
    RunCommand(this, [] { TerminateProgram(); });
}

void TFmain::FormClose()
{
    RemoveReplaceBackup(state().KeyFileName);
}

void TFmain::closeEvent(QCloseEvent* event)
{
    RunCommand(this, [this] { FormClose(); });
    event->accept();
}
