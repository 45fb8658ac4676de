#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "Ausgabe.h"
#include "Import.h"
#include "KeyTableModel.h"
#include "Neu.h"
#include "addkey.h"
#include "Mtools/About.h"
#include "Mtools/Cp1252.h"
#include "Mtools/DataPaths.h"
#include "Mtools/Messages.h"
#include "store/FileIO.h"
#include "Mtools/SecretClipboard.h"
#include "store/Format.h"
#include "store/KeyFile.h"
#include "store/ListSettings.h"

TFmain* Fmain = nullptr;

// The pictures live in this static library; the resource must be pulled in by hand.
void InitPictures()
{
    Q_INIT_RESOURCE(icons);
}

std::function<void()> TerminateProgram = [] { QCoreApplication::exit(0); };

namespace {

constexpr QSize kOuterSize(724, 480);
constexpr int kDefaultColumnWidth = 120;
constexpr int kDefaultRowHeight = 18;
constexpr int kDesignedColumns = 5;
constexpr int kDesignedRows = 5;

QString g_programFolder;   // test seam, empty: the real folder

QIcon picture(int index)
{
    return QIcon(QStringLiteral(":/icons/%1.png").arg(index));
}

// Clears a flag when the scope ends, also when an error leaves it.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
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
    InitPictures();
    setWindowTitle(kAppTitle);
    // No toolbar toggling menu on a right click: the toolbar is fixed.
    setContextMenuPolicy(Qt::NoContextMenu);

    // The window as designed, before any list is open.
    table_.SetRowCount(kDesignedRows);
    table_.SetFixedRows(1);

    buildGrid();
    buildToolbarAndMenus();

    // The frame is known once the window is up; until then the client area
    // takes the whole designed size (see showEvent).
    placeDesigned();

    FormCreate(args);
}

void TFmain::placeDesigned()
{
    // The designed size is the outer one: the frame comes off the client area.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(kOuterSize - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A top-level window's position is that of its frame.
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kOuterSize.width() / 2, kOuterSize.height() / 2));
    }
}

void TFmain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The native window is made only when it is first shown (the open dialog
    // of the start may come before it): the first showing corrects size and
    // place for the frame, later ones leave them.
    if (!shownOnce_) {
        shownOnce_ = true;
        if (frameGeometry().size() != kOuterSize && !isMaximized() && !isMinimized())
            placeDesigned();
    }
}

TFmain::~TFmain()
{
    // The model reads table_, which goes before the base class hides the grid.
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

    model_ = new KeyTableModel(table_, this);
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
    Gitter->verticalHeader()->hide();
    Gitter->verticalHeader()->setMinimumSectionSize(1);
    Gitter->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    Gitter->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = Gitter->horizontalHeader();
    // A list may give its id column a width of 1 to hide it.
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(kDefaultColumnWidth);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Gitter->setContextMenuPolicy(Qt::CustomContextMenu);
    // The right button must not move the selection, and a double click acts
    // also on the header row and below the rows: both go through the filter.
    Gitter->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);
    layout->addWidget(Gitter, 1);

    transfer = new QLineEdit(central);
    transfer->setObjectName(QStringLiteral("transfer"));
    transfer->hide();

    setCentralWidget(central);
    setColumns(kDesignedColumns, {});
    Gitter->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFmain::buildToolbarAndMenus()
{
    // Each command is one handler; toolbar, menu and popup items only call it.
    auto command = [this](QObject* owner, const QString& name, const QString& caption, int pic,
                          void (TFmain::*handler)()) {
        auto* action = new QAction(caption, owner);
        action->setObjectName(name);
        if (pic >= 0)
            action->setIcon(picture(pic));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    auto toolbar = [this](const QString& name) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(name);
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        return bar;
    };
    auto button = [&](QToolBar* bar, const QString& name, const QString& caption, const QString& hint,
                      int pic, void (TFmain::*handler)()) {
        QAction* action = command(bar, name, caption, pic, handler);
        action->setToolTip(hint);
        bar->addAction(action);
        QWidget* widget = bar->widgetForAction(action);
        widget->setObjectName(name);
        // Buttons without a hint show none (an action falls back to its caption).
        widget->setToolTip(hint);
        return action;
    };

    ToolBar1 = toolbar(QStringLiteral("ToolBar1"));
    button(ToolBar1, QStringLiteral("btneu"), QStringLiteral("Neu"), QString(), 7, &TFmain::btneuClick);
    button(ToolBar1, QStringLiteral("btopen"), QStringLiteral("Öffnen"), QString(), 6, &TFmain::btopenClick);
    ToolBar1->addSeparator();
    button(ToolBar1, QStringLiteral("btinsert"), QStringLiteral("Hinzufügen"), QStringLiteral("hinzufügen"), 1,
           &TFmain::Eintraghinzufgen1Click);
    ToolBar1->addSeparator();
    button(ToolBar1, QStringLiteral("btedit"), QStringLiteral("Bearbeiten"), QStringLiteral("bearbeiten"), 4,
           &TFmain::bteditClick);
    ToolBar1->addSeparator();
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    addToolBarBreak(Qt::TopToolBarArea);

    ToolBar2 = toolbar(QStringLiteral("ToolBar2"));
    button(ToolBar2, QStringLiteral("btsort"), QStringLiteral("Sortieren"), QStringLiteral("sortieren"), 2,
           &TFmain::btsortClick);
    ToolBar2->addSeparator();
    button(ToolBar2, QStringLiteral("btclipboard"), QStringLiteral("Zwischenablage"),
           QStringLiteral("Schlüssel in die Zwischenablage kopieren"), 0, &TFmain::btclipboardClick);
    button(ToolBar2, QStringLiteral("btausgabe"), QStringLiteral("Ausgabe in Fenster"),
           QStringLiteral("Schlüssel in Kopierfenster ausgeben"), 3, &TFmain::btausgabeClick);
    ToolBar2->addSeparator();
    button(ToolBar2, QStringLiteral("btimport"), QStringLiteral("Importieren"), QStringLiteral("Daten importieren"),
           5, &TFmain::btimportClick);
    addToolBar(Qt::TopToolBarArea, ToolBar2);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* datei = bar->addMenu(QStringLiteral("&Datei"));
    datei->setObjectName(QStringLiteral("Datei1"));
    QAction* a = command(datei, QStringLiteral("Neu1"), QStringLiteral("&Neu"), -1, &TFmain::btneuClick);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    datei->addAction(a);
    a = command(datei, QStringLiteral("ffnen1"), QStringLiteral("Ö&ffnen"), 6, &TFmain::btopenClick);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    datei->addAction(a);
    a = command(datei, QStringLiteral("Importieren1"), QStringLiteral("&Importieren"), -1, &TFmain::btimportClick);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    datei->addAction(a);
    datei->addSeparator();
    a = command(datei, QStringLiteral("Beenden1"), QStringLiteral("&Beenden"), -1, &TFmain::Beenden1Click);
    a->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    datei->addAction(a);

    QMenu* bearbeiten = bar->addMenu(QStringLiteral("&Bearbeiten"));
    bearbeiten->setObjectName(QStringLiteral("Bearbeiten1"));
    a = command(bearbeiten, QStringLiteral("SchlsselinZwischenablage1"), QStringLiteral("&Schlüssel in Zwischenablage"),
                0, &TFmain::btclipboardClick);
    bearbeiten->addAction(a);
    a = command(bearbeiten, QStringLiteral("Eintraghinzufgen1"), QStringLiteral("Eintrag hinzufügen"), 1,
                &TFmain::Eintraghinzufgen1Click);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    bearbeiten->addAction(a);
    bearbeiten->addSeparator();
    a = command(bearbeiten, QStringLiteral("Datensortieren1"), QStringLiteral("Daten &sortieren"), -1,
                &TFmain::btsortClick);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    bearbeiten->addAction(a);

    QMenu* extras = bar->addMenu(QStringLiteral("E&xtras"));
    extras->setObjectName(QStringLiteral("Extras1"));
    extras->addAction(command(extras, QStringLiteral("ProgrammUpdate1"), QStringLiteral("Programm-Update"), -1,
                              &TFmain::ProgrammUpdate1Click));
    extras->addSeparator();
    extras->addAction(command(extras, QStringLiteral("Info1"), QStringLiteral("&Info über Keyhoard"), -1,
                              &TFmain::Info1Click));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(command(PopupMenu1, QStringLiteral("Schlsselkopieren1"), QStringLiteral("&Schlüssel kopieren"),
                                  -1, &TFmain::btclipboardClick));
    PopupMenu1->addAction(command(PopupMenu1, QStringLiteral("Eintraghinzufgen2"),
                                  QStringLiteral("&Eintrag hinzufügen"), -1, &TFmain::Eintraghinzufgen1Click));
    PopupMenu1->addAction(command(PopupMenu1, QStringLiteral("Eintragbearbeiten1"),
                                  QStringLiteral("&Eintrag bearbeiten"), -1, &TFmain::bteditClick));
    connect(Gitter, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Gitter->viewport()->mapToGlobal(pos)); });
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
    state_.ListFileName = ToPath(listFile);

    if (khio::FileExists(state_.ListFileName))
        RunCommand(this, [&] { OpenList(state_.ListFileName); });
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
        LoadRows(state_, table_, filter);
    }
    if (model_->rowCount() > 0) {
        const QModelIndex first = model_->index(0, 0);
        Gitter->selectionModel()->setCurrentIndex(
            first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    Gitter->scrollToTop();
}

void TFmain::OpenList(const std::string& path)
{
    FlagGuard opening(openingList_);
    state_.ListFileName = path;
    while (Control->count() > 0)
        Control->removeTab(0);
    Control->addTab(QStringLiteral("Alle"));

    const ListSettings settings = ReadListSettings(path);
    state_.KeyColumn = settings.KeyColumn;
    state_.DoubleClickAction = settings.DoubleClickAction;
    state_.KeyFileName = settings.KeyFileName;

    // A group name is shown as written: "&" is no mnemonic here.
    for (const std::string& name : settings.GroupNames)
        Control->addTab(FromCp1252(name).replace(QLatin1Char('&'), QLatin1String("&&")));

    setColumns(static_cast<int>(settings.ColumnWidths.size()), settings.ColumnWidths);
    setWindowTitle(FromCp1252(Format("Serien-Nummern (%s)", {settings.Title})));
    state_.Separator = ';';

    // A list without groups has no tab 1: it shows "Alle" with every record
    // instead of the records of a group that cannot exist.
    const bool hasGroups = !settings.GroupNames.empty();
    reload(hasGroups ? 1 : 0);
    if (hasGroups)
        Control->setCurrentIndex(1);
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
    return FromCp1252(table_.Cell(col, row));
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
        QPointer<TFNeu> dialog = new TFNeu(this);
        dialog->exec();
        // It frees itself on close; one that did not is freed here.
        delete dialog.data();
    });
}

void TFmain::btopenClick()
{
    RunCommand(this, [this] {
        QFileDialog Open(this);
        Open.setObjectName(QStringLiteral("Open"));
        Open.setOption(QFileDialog::DontUseNativeDialog);
        Open.setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name of a missing file is accepted: the list then takes defaults.
        Open.setFileMode(QFileDialog::AnyFile);
        Open.setNameFilter(QStringLiteral("Ini-Datei (*.ini);;alle Dateien (*)"));
        // The list of file types shows the names alone, without their patterns.
        Open.setOption(QFileDialog::HideNameFilterDetails);
        Open.setDirectory(ChooserFolder(FromPath(state_.ListFileName), DataEnvironment::FromProcess()));
        if (Open.exec() != QDialog::Accepted || Open.selectedFiles().isEmpty())
            return;
        state_.ListFileName = ToPath(Open.selectedFiles().first());
        OpenList(state_.ListFileName);
    });
}

void TFmain::Eintraghinzufgen1Click()
{
    RunCommand(this, [this] {
        {
            TFadd dialog(this);
            if (currentTab() > 0)
                dialog.selectGroup(currentTab());
            dialog.exec();
        }
        ControlChange();
    });
}

void TFmain::bteditClick()
{
    RunCommand(this, [this] {
        {
            TFadd dialog(this);
            dialog.setWindowTitle(QStringLiteral("Eintrag bearbeiten"));
            if (dialog.Button1)
                dialog.Button1->setText(QStringLiteral("Speichern"));
            const int row = selectedRow();
            if (dialog.ed1)
                dialog.ed1->setCurrentText(cellText(1, row));
            if (dialog.ed2)
                dialog.ed2->setCurrentText(cellText(2, row));
            if (dialog.ed3)
                dialog.ed3->setText(cellText(3, row));
            if (dialog.ed4)
                dialog.ed4->setText(cellText(4, row));
            if (dialog.id)
                dialog.id->setText(cellText(0, row));
            // On "Alle" the record keeps its own group unless the user picks
            // another; saving must not move it to the first group.
            dialog.selectGroup(currentTab() > 0 ? currentTab() : table_.RowGroup(row));
            dialog.EditMode = true;
            dialog.exec();
        }
        ControlChange();
    });
}

void TFmain::btsortClick()
{
    RunCommand(this, [this] {
        const bool sorted =
            SortKeyFile(state_, [this] { return ConfirmOkCancel(this, FromCp1252(kSortQuestion)); });
        if (sorted)
            ControlChange();
    });
}

void TFmain::btclipboardClick()
{
    RunCommand(this, [this] {
        // Marked as a secret; an empty text leaves the clipboard alone.
        transfer->setText(cellText(state_.KeyColumn, selectedRow()));
        CopySecretText(transfer->text());
    });
}

void TFmain::btausgabeClick()
{
    RunCommand(this, [this] {
        if (!Fausgabe)
            Fausgabe = new TFausgabe();
        showMinimized();
        Fausgabe->show();
        Fausgabe->activateWindow();
        Fausgabe->ShowKeyBlocks(cellText(state_.KeyColumn, selectedRow()));
    });
}

void TFmain::btimportClick()
{
    RunCommand(this, [this] {
        {
            QPointer<TFimport> dialog = new TFimport(this);
            dialog->exec();
            // It frees itself on close; one that did not is freed here.
            delete dialog.data();
        }
        ControlChange();
    });
}

void TFmain::GitterDblClick()
{
    switch (state_.DoubleClickAction) {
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
    RemoveReplaceBackup(state_.KeyFileName);
}

void TFmain::closeEvent(QCloseEvent* event)
{
    RunCommand(this, [this] { FormClose(); });
    event->accept();
}
