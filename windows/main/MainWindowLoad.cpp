// The main window while the rows of its list come behind it: the commands
// that need rows wait, the status line tells how far the read is once it
// takes a while, the watches of the list's files start after the first paint.

#include "windows/main/MainWindow.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <atomic>

#include "windows/main/ListFollower.h"
#include "windows/main/ListView.h"
#include "windowkit/Messages.h"

namespace {

// A read shorter than this passes without a progress bar.
constexpr int kProgressAfterMs = 300;
constexpr int kProgressStepMs = 100;

std::atomic<bool>& InPlace()
{
    static std::atomic<bool> inPlace{false};
    return inPlace;
}

// Commands that need no rows of the open list: they open, create or leave one.
bool NeedsNoRows(const QString& name)
{
    static const QStringList free = {QStringLiteral("newListButton"), QStringLiteral("openListButton"),
                                     QStringLiteral("newListItem"),   QStringLiteral("openListItem"),
                                     QStringLiteral("quitItem"),      QStringLiteral("aboutItem"),
                                     QStringLiteral("updateItem")};
    return name.isEmpty() || free.contains(name);
}

} // namespace

void MainWindow::OpenListsInPlace(bool inPlace)
{
    InPlace() = inPlace;
}

bool OpensInPlace()
{
    return InPlace();
}

void MainWindow::buildLoading()
{
    loadProgressTimer_ = new QTimer(this);
    connect(loadProgressTimer_, &QTimer::timeout, this, &MainWindow::showLoadProgress);
    connect(view_, &ListView::loadingChanged, this, &MainWindow::holdCommands);
    connect(view_, &ListView::loadFailed, this, &MainWindow::showLoadError);
    connect(view_, &ListView::rowsLoaded, this, [this] {
        rowsRead_ = true;
        // What changed between the read and the arming shows now.
        if (watchesArmed_)
            followFiles(true, true);
    });
}

void MainWindow::holdCommands(bool hold)
{
    if (hold) {
        if (!heldCommands_.empty())
            return;
        for (QAction* action : findChildren<QAction*>()) {
            // The view's own (the quick filter's keys) stay: typing there is kept.
            const auto* owner = qobject_cast<const QWidget*>(action->parent());
            if (NeedsNoRows(action->objectName()) || action->menu() || (owner && (owner == view_ || view_->isAncestorOf(owner))))
                continue;
            heldCommands_.emplace_back(action, action->isEnabled());
            action->setEnabled(false);
        }
        loadProgressTimer_->start(kProgressAfterMs);
        return;
    }
    for (const auto& [action, enabled] : heldCommands_)
        action->setEnabled(enabled);
    heldCommands_.clear();
    loadProgressTimer_->stop();
    if (loadProgress_) {
        statusBar()->removeWidget(loadProgress_);
        delete loadProgress_;
        loadProgress_ = nullptr;
        statusBar()->hide();
    }
}

void MainWindow::showLoadProgress()
{
    if (!view_->loading())
        return;
    if (!loadProgress_) {
        loadProgress_ = new QProgressBar(this);
        loadProgress_->setObjectName(QStringLiteral("loadProgress"));
        loadProgress_->setAccessibleName(tr("Liste wird geladen …"));
        loadProgress_->setTextVisible(false);
        loadProgress_->setRange(0, 1000);
        statusBar()->addPermanentWidget(loadProgress_);
        statusBar()->show();
        loadProgressTimer_->start(kProgressStepMs);
    }
    const size_t total = std::max<size_t>(view_->loadBytes(), 1);
    const size_t read = std::min(view_->loadedBytes(), total);
    loadProgress_->setValue(static_cast<int>(read * 1000 / total));
}

void MainWindow::showLoadError()
{
    RunCommand(this, [this] {
        if (const std::exception_ptr error = view_->takeLoadError())
            std::rethrow_exception(error);
    });
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // After this paint has reached the screen, not before it.
        QTimer::singleShot(0, this, [this] {
            // A window closed meanwhile (and its read ended) watches nothing.
            if (isVisible() && !watchesArmed_ && !list_.State().ListFileName.empty())
                armWatches();
        });
    }
    return QMainWindow::event(event);
}

void MainWindow::armWatches()
{
    watchesArmed_ = true;
    followList();
    // A change made between the read and now: the stamps of the read tell.
    // A read that failed has said so; the next change of the files reads again.
    if (!view_->loading() && rowsRead_)
        followFiles(true, true);
}
