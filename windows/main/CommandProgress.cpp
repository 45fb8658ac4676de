#include "windows/main/CommandProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

int g_delayMs = CommandProgress::kDelayMs;

} // namespace

void CommandProgress::SetDelayForTests(int ms)
{
    g_delayMs = ms;
}

CommandProgress::CommandProgress(QWidget* owner, const QString& title, int steps)
    : window_(std::make_unique<QProgressDialog>(owner))
{
    running_.start();
    window_->setObjectName(QStringLiteral("commandProgress"));
    window_->setWindowTitle(title);
    // Nothing to cancel: the store's writes are all or none and run to their end.
    window_->setCancelButton(nullptr);
    window_->setAutoClose(false);
    window_->setAutoReset(false);
    window_->setRange(0, steps);
    window_->setMinimumDuration(g_delayMs);
}

CommandProgress::~CommandProgress() = default;

void CommandProgress::step(const QString& text)
{
    window_->setLabelText(text);
    window_->setValue(done_++);
    if (!window_->isVisible() && running_.elapsed() >= g_delayMs)
        window_->show();
    // Painting and timers, but no key or click: those would start a command
    // in the middle of this one, and wait for its end instead.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
