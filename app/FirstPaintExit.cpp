/*
 * Watches the table's viewport for a paint, then prints the window title, tab captions and row
 * count and ends the event loop with 0. If the list is still loading at that point, the watch is
 * armed again and reports after a paint that follows the loading.
 */
#include "FirstPaintExit.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <cstdio>

#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"

namespace {

// Owned by the window it refers to, so the reference does not outlive its target. seen_ lets one
// paint queue one report; waiting_ keeps the loading signal connected only once.
class PaintWatch final : public QObject {
public:
    PaintWatch(MainWindow& window, QObject* parent) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After the paint has finished: the report tells of a drawn table.
            QTimer::singleShot(0, this, &PaintWatch::report);
        }
        // The event is passed on, so the table still draws itself.
        return QObject::eventFilter(watched, event);
    }

private:
    void report()
    {
        // The rows come behind the window: the check tells of the list once
        // they are in and painted, not of the empty table before them.
        if (window_.view()->loading()) {
            if (!waiting_) {
                waiting_ = true;
                connect(window_.view(), &ListView::loadingChanged, this, [this](bool loading) {
                    if (loading)
                        return;
                    // Cleared before the repaint is requested, otherwise eventFilter would ignore
                    // that paint and no report would follow.
                    seen_ = false;
                    window_.view()->grid()->viewport()->update();
                });
            }
            seen_ = false;
            return;
        }
        QStringList tabs{window_.view()->tabs()->tabText(0)};
        tabs << window_.view()->groupTabCaptions();
        const QByteArray text = QStringLiteral("title: %1\ntabs: %2\nrows: %3\n")
                                    .arg(window_.windowTitle(), tabs.join(QLatin1Char('|')))
                                    .arg(window_.view()->grid()->model()->rowCount())
                                    .toUtf8();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    MainWindow& window_;
    bool seen_ = false;
    bool waiting_ = false;
};

} // namespace

void ExitAfterFirstPaintIfAsked(MainWindow& window)
{
    if (qEnvironmentVariableIsEmpty("KEYHOARDS_EXIT_AFTER_PAINT"))
        return;
    // A table view paints on its viewport, so a filter on the view itself would miss these events.
    window.view()->grid()->viewport()->installEventFilter(new PaintWatch(window, &window));
}
