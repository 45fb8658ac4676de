#include "windowkit/WindowPlace.h"

#include "windowkit/TextFit.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

QMargins frameOf(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins frame = handle->frameMargins();
        if (!frame.isNull())
            return frame;
    }
    // No frame known yet: the owner's is what the window system will most
    // likely add to this one too.
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && owner->windowHandle()) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    }
    return {};
}

QSize grown(QSize size, const QMargins& frame)
{
    return size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

const QScreen* screenOf(const QWidget* window)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && owner->screen())
        return owner->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

QPoint cornerPlace(const QRect& screen, QSize outer, const Placement& place)
{
    const int left = screen.left() + place.offset.x();
    const int top = screen.top() + place.offset.y();
    const int right = screen.left() + screen.width() - place.offset.x() - outer.width();
    const int bottom = screen.top() + screen.height() - place.offset.y() - outer.height();
    switch (place.corner) {
    case Qt::TopRightCorner:
        return {right, top};
    case Qt::BottomLeftCorner:
        return {left, bottom};
    case Qt::BottomRightCorner:
        return {right, bottom};
    default:
        return {left, top};
    }
}

// `place` moved as little as needed to keep a frame of `outer` inside `area`,
// so no button ends up beyond the screen's edge.
QPoint keptInside(QPoint place, QSize outer, const QRect& area)
{
    return {std::max(area.left(), std::min(place.x(), area.left() + area.width() - outer.width())),
            std::max(area.top(), std::min(place.y(), area.top() + area.height() - outer.height()))};
}

QPoint framePlace(const QWidget* window, QSize outer, const Placement& place)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = screenOf(window);
    if (place.kind == Placement::OverOwner && owner) {
        const QPoint centred = owner->frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
        return screen ? keptInside(centred, outer, screen->availableGeometry()) : centred;
    }
    if (!screen)
        return window->pos();
    if (place.kind == Placement::AtCorner)
        return cornerPlace(screen->geometry(), outer, place);
    return keptInside(screen->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2), outer,
                      screen->availableGeometry());
}

void apply(QWidget* window, const WindowPlan& plan)
{
    const QMargins frame = frameOf(window);
    if (plan.outer.isValid()) {
        // The designed size, and what the window's texts need beyond it.
        const QSize client = plan.outer.shrunkBy(frame) + TextGrowth(window);
        if (plan.fixedSize)
            window->setFixedSize(client);
        else
            window->resize(client.boundedTo(AvailableClientSize(window)).expandedTo(window->minimumSize()));
    }
    // A top-level window's position is that of its frame.
    window->move(framePlace(window, grown(window->size(), frame), plan.place));
}

bool keepsItsOwnPlace(const QWidget* window)
{
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
}

// Whether the frame the window system has put round `window` leaves the
// available area of its screen.
bool frameBeyondScreen(const QWidget* window)
{
    const QScreen* screen = screenOf(window);
    return screen && !screen->availableGeometry().contains(window->frameGeometry());
}

// Applies the plan again when the window is first shown, and once more after
// its first paint where only then the frame turns out to reach beyond the
// screen: a window manager makes the frame known once it has framed the
// window, and a window grown for large fonts may then no longer fit.
class FirstShow final : public QObject {
public:
    FirstShow(QWidget* window, const WindowPlan& plan) : QObject(window), window_(window), plan_(plan)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show) {
            const bool framed = !frameOf(window_).isNull();
            if (!keepsItsOwnPlace(window_))
                apply(window_, plan_);
            if (framed || keepsItsOwnPlace(window_))
                done();
        } else if (event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            // After the paint: a window is not resized inside its own paint.
            QTimer::singleShot(0, this, [this] {
                if (!keepsItsOwnPlace(window_) && !frameOf(window_).isNull() && frameBeyondScreen(window_))
                    apply(window_, plan_);
                deleteLater();
            });
        }
        return false;
    }

private:
    void done()
    {
        window_->removeEventFilter(this);
        deleteLater();
    }

    QWidget* window_;
    WindowPlan plan_;
};

} // namespace

QSize AvailableClientSize(const QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size().shrunkBy(frameOf(window));
}

void PlaceWindow(QWidget* window, const WindowPlan& plan)
{
    apply(window, plan);
    // Texts are fitted against the designed size; the window, grown by what
    // they need, is placed once more.
    FitTexts(window);
    apply(window, plan);
    new FirstShow(window, plan);
}
