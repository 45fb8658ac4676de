#include "GuiTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
bool g_modalSeen = false;
// Raised by StopWaitingForModal; a poll started under an older value ends.
int g_waitGeneration = 0;
// How many waits are polling now; a modal widget that comes up while none is
// was not expected by the test.
int g_pendingWaits = 0;

// What a poll looks for: the handler runs on the first modal widget it accepts;
// others are handed to `other` and the poll goes on.
struct ModalWait {
    std::function<bool(QWidget*)> wanted;
    std::function<void(QWidget*)> handler;
    std::function<void(QWidget*)> other;
    QElapsedTimer clock;
    int timeoutMs = 0;
    int generation = 0;
    bool pending = false;
};

void finish(ModalWait& wait)
{
    if (wait.pending) {
        wait.pending = false;
        --g_pendingWaits;
    }
}

// A modal widget nobody waits for would block the test until ctest's
// timeout. This watchdog, started with every window test's application,
// closes one that stays up this long with no wait pending and fails the
// running test, naming what the widget said.
constexpr int kUnexpectedModalMs = 3000;

QString DescribeModal(QWidget* modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return QStringLiteral("message box \"%1\": %2").arg(box->windowTitle(), box->text());
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
}

void WatchForUnexpectedModals()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return; // no windows, nothing to watch
    auto* timer = new QTimer(qApp);
    auto since = std::make_shared<QElapsedTimer>();
    auto watched = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, [since, watched] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || g_pendingWaits > 0) {
            *watched = nullptr;
            return;
        }
        if (watched->data() != modal) {
            *watched = modal;
            since->start();
            return;
        }
        if (since->elapsed() < kUnexpectedModalMs)
            return;
        const QString what = DescribeModal(modal);
        *watched = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTest::qFail(qPrintable(QStringLiteral("an unexpected modal window stayed open: ") + what), __FILE__, __LINE__);
    });
    timer->start(100);
}

Q_COREAPP_STARTUP_FUNCTION(WatchForUnexpectedModals)

// Ends a wait's share in g_pendingWaits once, whichever way it ends.
void finish(ModalWait& wait);

void poll(std::shared_ptr<ModalWait> wait)
{
    if (wait->generation != g_waitGeneration) {
        finish(*wait);
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
        if (!wait->wanted || wait->wanted(modal)) {
            g_modalSeen = true;
            finish(*wait);
            wait->handler(modal);
            return;
        }
        if (wait->other)
            wait->other(modal);
    }
    if (wait->clock.elapsed() > wait->timeoutMs) {
        finish(*wait);
        return;
    }
    QTimer::singleShot(10, [wait] { poll(wait); });
}

void startWait(std::shared_ptr<ModalWait> wait)
{
    ++g_pendingWaits;
    wait->pending = true;
    g_modalSeen = false;
    wait->generation = g_waitGeneration;
    wait->clock.start();
    QTimer::singleShot(0, [wait] { poll(wait); });
}

} // namespace

void WhenModal(std::function<void(QWidget*)> handler, int timeoutMs)
{
    auto wait = std::make_shared<ModalWait>();
    wait->handler = std::move(handler);
    wait->timeoutMs = timeoutMs;
    startWait(wait);
}

void WhenModalOfType(const QMetaObject& type, std::function<void(QWidget*)> handler, int timeoutMs)
{
    auto wait = std::make_shared<ModalWait>();
    wait->wanted = [&type](QWidget* modal) { return modal->metaObject()->inherits(&type); };
    wait->handler = [handler = std::move(handler)](QWidget* modal) {
        QPointer<QWidget> guard(modal);
        handler(modal);
        // A failed check returns from the handler early; the test goes on.
        if (guard && guard->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
                dialog->reject();
            else
                guard->close();
        }
    };
    wait->other = [](QWidget* modal) { modal->close(); };
    wait->timeoutMs = timeoutMs;
    startWait(wait);
}

void WhenFileDialog(std::function<void(QFileDialog*)> handler, int timeoutMs)
{
    WhenModal(
        [handler = std::move(handler)](QWidget* modal) {
            if (auto* chooser = qobject_cast<QFileDialog*>(modal))
                handler(chooser);
            else
                modal->close();
        },
        timeoutMs);
}

void StopWaitingForModal()
{
    ++g_waitGeneration;
}

bool ModalSeen()
{
    return g_modalSeen;
}

void PressMessageBoxButton(QWidget* box, const QString& button)
{
    auto* mb = qobject_cast<QMessageBox*>(box);
    if (!mb)
        return;
    for (QAbstractButton* b : mb->buttons()) {
        if (b->text().remove(QLatin1Char('&')) == QString(button).remove(QLatin1Char('&'))) {
            b->click();
            return;
        }
    }
}

QString MessageBoxText(QWidget* box)
{
    auto* mb = qobject_cast<QMessageBox*>(box);
    return mb ? mb->text() : QString();
}

QString MessageBoxCaption(QWidget* box)
{
    return box ? box->windowTitle() : QString();
}

QList<QWidget*> TabThrough(int steps)
{
    QList<QWidget*> visited;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    return visited;
}

QStringList ShownFileTypes(const QWidget* chooser)
{
    QStringList shown;
    const auto* types = chooser ? chooser->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
    for (int i = 0; types && i < types->count(); ++i)
        shown << types->itemText(i);
    return shown;
}

QString WriteBytes(const QString& path, const QByteArray& bytes)
{
    // A fixture that is not what the test believes fails the test here, not
    // somewhere later with a misleading message.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        QTest::qFail(qPrintable(QStringLiteral("cannot write fixture %1: %2").arg(path, f.errorString())), __FILE__,
                     __LINE__);
    return path;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
