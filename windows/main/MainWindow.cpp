#include "windows/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "windows/sync/ConflictBar.h"
#include "windows/main/ListFollower.h"
#include "windows/main/ListView.h"
#include "windows/main/MissingList.h"
#include "windows/common/Pictures.h"
#include "appkit/ProgramFolder.h"
#include "appkit/StartList.h"
#include "windowkit/Cp1252.h"
#include "appkit/DataPaths.h"
#include "windowkit/FileChooser.h"
#include "windowkit/Messages.h"
#include "windowkit/Questions.h"
#include "windowkit/TextFit.h"
#include "windows/output/TypeKeyCommand.h"
#include "windowkit/UserSettings.h"
#include "windowkit/WindowPlace.h"
#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/keyfile/KeyFile.h"

std::function<void()> TerminateProgram = [] { QCoreApplication::exit(0); };

namespace {

constexpr QSize kOuterSize(724, 480);
const QString kWindowName = QStringLiteral("Hauptfenster");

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
    {Where::Bar1, "newListButton", QT_TRANSLATE_NOOP("MainWindow", "Neu"), "", "new", kNoKey, &MainWindow::newList},
    {Where::Bar1, "openListButton", QT_TRANSLATE_NOOP("MainWindow", "Öffnen"), "", "open", kNoKey,
     &MainWindow::openList},
    {Where::Bar1, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar1, "addRecordButton", QT_TRANSLATE_NOOP("MainWindow", "Hinzufügen"),
     QT_TRANSLATE_NOOP("MainWindow", "hinzufügen"), "add", kNoKey, &MainWindow::addRecord},
    {Where::Bar1, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    // The two commands no menu offers take a key of their own.
    {Where::Bar1, "editRecordButton", QT_TRANSLATE_NOOP("MainWindow", "Bearbeiten"),
     QT_TRANSLATE_NOOP("MainWindow", "bearbeiten"), "edit", Qt::Key_F2, &MainWindow::editRecord},
    {Where::Bar1, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar1, "typeKeyButton", QT_TRANSLATE_NOOP("MainWindow", "Eintippen"),
     QT_TRANSLATE_NOOP("MainWindow", "Schlüssel in das zuletzt aktive Fenster eines anderen Programms tippen"), "type",
     kNoKey, &MainWindow::typeKey},
    {Where::Bar2, "sortButton", QT_TRANSLATE_NOOP("MainWindow", "Sortieren"),
     QT_TRANSLATE_NOOP("MainWindow", "sortieren"), "sort", kNoKey, &MainWindow::sortList},
    {Where::Bar2, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar2, "copyKeyButton", QT_TRANSLATE_NOOP("MainWindow", "Zwischenablage"),
     QT_TRANSLATE_NOOP("MainWindow", "Schlüssel in die Zwischenablage kopieren"), "copy", kNoKey, &MainWindow::copyKey},
    {Where::Bar2, "outputWindowButton", QT_TRANSLATE_NOOP("MainWindow", "Ausgabe in Fenster"),
     QT_TRANSLATE_NOOP("MainWindow", "Schlüssel in Kopierfenster ausgeben"), "window", Qt::CTRL | Qt::Key_K,
     &MainWindow::showOutputWindow},
    {Where::Bar2, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::Bar2, "importButton", QT_TRANSLATE_NOOP("MainWindow", "Importieren"),
     QT_TRANSLATE_NOOP("MainWindow", "Daten importieren"), "import", kNoKey, &MainWindow::importFile},
    {Where::FileMenu, "newListItem", QT_TRANSLATE_NOOP("MainWindow", "&Neu"), "", "", Qt::CTRL | Qt::Key_N,
     &MainWindow::newList},
    {Where::FileMenu, "openListItem", QT_TRANSLATE_NOOP("MainWindow", "Ö&ffnen"), "", "open", Qt::CTRL | Qt::Key_O,
     &MainWindow::openList},
    {Where::FileMenu, "importItem", QT_TRANSLATE_NOOP("MainWindow", "&Importieren"), "", "", Qt::CTRL | Qt::Key_I,
     &MainWindow::importFile},
    {Where::FileMenu, "csvImportItem", QT_TRANSLATE_NOOP("MainWindow", "&CSV-Datei importieren…"), "", "", kNoKey,
     &MainWindow::importCsvFile},
    {Where::FileMenu, "exportItem", QT_TRANSLATE_NOOP("MainWindow", "E&xportieren…"), "", "", kNoKey,
     &MainWindow::exportRecords},
    {Where::FileMenu, "listSettingsItem", QT_TRANSLATE_NOOP("MainWindow", "&Liste bearbeiten…"), "", "",
     Qt::CTRL | Qt::Key_L, &MainWindow::editListSettings},
    // The conflict bar's "Zusammenführen…" for copies put off with "Später".
    {Where::FileMenu, "mergeConflictsItem", QT_TRANSLATE_NOOP("MainWindow", "Konfliktkopien &zusammenführen…"), "", "",
     kNoKey, &MainWindow::mergeConflictCopies},
    {Where::FileMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::FileMenu, "quitItem", QT_TRANSLATE_NOOP("MainWindow", "&Beenden"), "", "", Qt::ALT | Qt::Key_F4,
     &MainWindow::quitProgram},
    {Where::EditMenu, "undoItem", QT_TRANSLATE_NOOP("MainWindow", "&Rückgängig"), "", "", Qt::CTRL | Qt::Key_Z,
     &MainWindow::undoChange},
    {Where::EditMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::EditMenu, "copyKeyItem", QT_TRANSLATE_NOOP("MainWindow", "&Schlüssel in Zwischenablage"), "", "copy",
     kNoKey, &MainWindow::copyKey},
    {Where::EditMenu, "typeKeyItem", QT_TRANSLATE_NOOP("MainWindow", "Ein&tippen"), "", "type", Qt::CTRL | Qt::Key_T,
     &MainWindow::typeKey},
    {Where::EditMenu, "addRecordItem", QT_TRANSLATE_NOOP("MainWindow", "Eintrag hinzufügen"), "", "add",
     Qt::CTRL | Qt::Key_A, &MainWindow::addRecord},
    {Where::EditMenu, "deleteItem", QT_TRANSLATE_NOOP("MainWindow", "Eintrag &löschen"), "", "", Qt::Key_Delete,
     &MainWindow::deleteRecords},
    {Where::EditMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::EditMenu, "sortItem", QT_TRANSLATE_NOOP("MainWindow", "Daten &sortieren"), "", "", Qt::CTRL | Qt::Key_S,
     &MainWindow::sortList},
    {Where::ExtrasMenu, "sameKeysItem", QT_TRANSLATE_NOOP("MainWindow", "&Doppelte Schlüssel"), "", "", kNoKey,
     &MainWindow::toggleSameKeys},
    {Where::ExtrasMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::ExtrasMenu, "updateItem", QT_TRANSLATE_NOOP("MainWindow", "Programm-Update"), "", "", kNoKey,
     &MainWindow::updateProgram},
    {Where::ExtrasMenu, nullptr, nullptr, nullptr, nullptr, kNoKey, nullptr},
    {Where::ExtrasMenu, "aboutItem", QT_TRANSLATE_NOOP("MainWindow", "&Info über Keyhoard"), "", "", kNoKey,
     &MainWindow::showAbout},
    {Where::Popup, "copyKeyPopupItem", QT_TRANSLATE_NOOP("MainWindow", "&Schlüssel kopieren"), "", "", kNoKey,
     &MainWindow::copyKey},
    {Where::Popup, "typeKeyPopupItem", QT_TRANSLATE_NOOP("MainWindow", "Ein&tippen"), "", "", kNoKey,
     &MainWindow::typeKey},
    {Where::Popup, "addRecordPopupItem", QT_TRANSLATE_NOOP("MainWindow", "&Eintrag hinzufügen"), "", "", kNoKey,
     &MainWindow::addRecord},
    {Where::Popup, "editRecordPopupItem", QT_TRANSLATE_NOOP("MainWindow", "&Eintrag bearbeiten"), "", "", kNoKey,
     &MainWindow::editRecord},
    {Where::Popup, "deleteRecordPopupItem", QT_TRANSLATE_NOOP("MainWindow", "Eintrag &löschen"), "", "", kNoKey,
     &MainWindow::deleteRecords},
};

} // namespace


MainWindow::MainWindow(const QStringList& args, QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(AppTitle());
    // No toolbar toggling menu on a right click: the toolbar is fixed.
    setContextMenuPolicy(Qt::NoContextMenu);

    // The conflict bar stands above the list, outside the view of its rows.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    conflictBar_ = new ConflictBar(central);
    layout->addWidget(conflictBar_);
    view_ = new ListView(list_, central);
    layout->addWidget(view_, 1);
    setCentralWidget(central);
    clipboardText_ = new QLineEdit(view_);
    clipboardText_->setObjectName(QStringLiteral("clipboardText"));
    clipboardText_->hide();
    connect(view_, &ListView::activated, this, &MainWindow::runDoubleClickAction);
    connect(view_, &ListView::reloaded, this, [this] {
        // What was just read is what the window shows: no second reload for it.
        if (follower_)
            follower_->shown();
        if (undo_)
            updateUndo();
    });
    buildCommands();
    buildFollowing();
    buildLoading();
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
    // The view reads the list, which goes before the base class deletes the view.
    delete view_;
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
    QMenu* fileMenu = menu(tr("&Datei"), QStringLiteral("fileMenu"));
    QMenu* editMenu = menu(tr("&Bearbeiten"), QStringLiteral("editMenu"));
    QMenu* extrasMenu = menu(tr("E&xtras"), QStringLiteral("extrasMenu"));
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
        auto* action = new QAction(tr(command.caption), place);
        action->setObjectName(QString::fromLatin1(command.name));
        action->setIcon(Picture(command.picture));
        if (command.shortcut.toCombined() != 0)
            action->setShortcut(QKeySequence(command.shortcut));
        connect(action, &QAction::triggered, this, command.handler);
        place->addAction(action);
        if (bar) {
            // Buttons without a hint show none (an action falls back to its caption).
            const QString hint = *command.hint ? tr(command.hint) : QString();
            action->setToolTip(hint);
            QWidget* button = bar->widgetForAction(action);
            button->setObjectName(action->objectName());
            button->setToolTip(hint);
        }
    }
    connect(view_, &ListView::contextMenuRequested, popupMenu_, [this](const QPoint& at) { popupMenu_->popup(at); });
    // A merge or its undo changes the copies before the folder's watch tells.
    connect(fileMenu, &QMenu::aboutToShow, this, [this] {
        try {
            mergeCopies_->setEnabled(!list_.ConflictCopies().empty());
        } catch (const AppError&) {
            mergeCopies_->setEnabled(false);   // the bar says why when the folder can be read again
        }
    });
    buildListCommands(editMenu);
    placeQuickFilter();
}

void MainWindow::placeQuickFilter()
{
    // Beside the menus, never in a bar's overflow, where a larger font would
    // put it out of Ctrl+F's reach.
    menuBar()->setCornerWidget(view_->quickFilter(), Qt::TopRightCorner);
    // And the bars keep room for every button.
    KeepBarsWhole(this);
}

void MainWindow::openStartList(const QStringList& args)
{
    const StartList start = ChooseStartList(args, {LastListFile(), LastTab()});
    list_.SetListFileName(ToPath(start.listFile));
    if (!start.missingNamed.isEmpty())
        ShowMessage(this, MissingListNotice(start.missingNamed, start.exists ? start.listFile : QString()));
    if (!start.exists) {
        openList();
        return;
    }
    // The tab of the last end comes back with its list.
    if (RunCommand(this, [&] { applyListFile(ToPath(start.listFile)); }) && start.tab >= 0)
        view_->setCurrentTab(start.tab);
}

void MainWindow::applyListFile(const std::string& path)
{
    // Rows of the list opened before must not come into this one.
    view_->cancelLoad();
    list_.Open(path);
    fillMoveMenus();
    updateTitle();
    // Said before the empty table shows, so nobody takes it for a lost list.
    checkKeyFile();
    rowsRead_ = false;
    if (OpensInPlace()) {
        watchesArmed_ = true;
        followList();
        view_->showList();
        return;
    }
    // The watches wait for the first paint; a window shown already has had it.
    watchesArmed_ = false;
    view_->showListBehind();
    if (painted_)
        armWatches();
}

void MainWindow::checkKeyFile()
{
    const std::string notice = list_.KeyFileNotice();
    if (!notice.empty()) {
        ShowMessage(this, FromCp1252(notice));
        return;
    }
    if (!list_.KeyFileMissing())
        return;
    const QString question = tr("Die Schlüsseldatei %1 fehlt. Soll sie angelegt werden?")
                                 .arg(FromPath(list_.State().KeyFileName));
    if (AskQuestion(this, question, {tr("&Ja"), tr("&Nein")}, 1) != 0)
        return;
    RunCommand(this, [&] {
        list_.CreateMissingKeyFile();
        updateTitle();
    });
}

void MainWindow::updateTitle()
{
    QString title = ListWindowTitle(list_.Settings().Title);
    // Said before anyone types into a dialog whose save must fail.
    if (list_.KeyFileReadOnly())
        title = tr("%1 – schreibgeschützt").arg(title);
    setWindowTitle(title);
}

void MainWindow::reloadCurrentTab()
{
    RunCommand(this, [this] { view_->reload(); });
}

void MainWindow::rememberView()
{
    RememberWindowPlace(this, kWindowName);
    const std::string& listFile = list_.State().ListFileName;
    if (!khio::FileExists(listFile))
        return;
    RememberListFile(FromPath(listFile));
    RememberLastTab(view_->currentTab());
    view_->saveColumnWidths();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closed while the rows come: the read ends, and nothing of the list is
    // written (the column widths are remembered in the list file).
    if (view_->loading()) {
        view_->cancelLoad();
        RunCommand(this, [this] { RememberWindowPlace(this, kWindowName); });
        event->accept();
        return;
    }
    RunCommand(this, [this] { rememberView(); });
    RunCommand(this, [this] { RemoveReplaceBackup(list_.State().KeyFileName); });
    event->accept();
}

void MainWindow::quitProgram()
{
    // The ".tmp" backup stays, as designed; only what the next start restores is written.
    RunCommand(this, [this] { rememberView(); });
    RunCommand(this, [] { TerminateProgram(); });
}

void MainWindow::changeEvent(QEvent* event)
{
    // Another window may have changed the list while this one was in the background.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && undo_)
        updateUndo();
    QMainWindow::changeEvent(event);
}
