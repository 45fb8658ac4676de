#include "autotype/ActiveWindowTracker.h"

// Qt before Xlib, whose macros (None, Bool) would break its headers.
#include <QCoreApplication>
#include <QSocketNotifier>

#include "autotype/x11/XWindows.h"
#include <algorithm>

struct ActiveWindowTracker::Impl {
    OwnWindows own;
    Display* display = nullptr;
    Atom activeAtom = None;
    Window last = 0;
    std::unique_ptr<QSocketNotifier> notifier;

    void Note(Window active)
    {
        if (active == 0)
            return;
        const std::vector<unsigned long> ours = own ? own() : std::vector<unsigned long>{};
        if (std::find(ours.begin(), ours.end(), active) == ours.end())
            last = active;
    }
};

ActiveWindowTracker::ActiveWindowTracker(OwnWindows ownWindows) : impl_(std::make_unique<Impl>())
{
    impl_->own = std::move(ownWindows);
    impl_->display = XOpenDisplay(nullptr);
    if (!impl_->display)
        return;
    Display* display = impl_->display;
    impl_->activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    impl_->Note(xwin::ActiveWindow(display));
    if (QCoreApplication::instance()) {
        impl_->notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
        QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, [this] { ProcessPending(); });
    }
}

ActiveWindowTracker::~ActiveWindowTracker()
{
    impl_->notifier.reset();
    if (impl_->display)
        XCloseDisplay(impl_->display);
}

unsigned long ActiveWindowTracker::LastForeignWindow() const
{
    return impl_->last;
}

bool ActiveWindowTracker::Connected() const
{
    return impl_->display != nullptr;
}

void ActiveWindowTracker::ProcessPending()
{
    Display* display = impl_->display;
    if (!display)
        return;
    // Reading a property queues events read on the way; drain them all, or
    // the socket would stay quiet while changes wait in the queue.
    bool changed = false;
    while (XEventsQueued(display, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == impl_->activeAtom)
            changed = true;
    }
    // Only the newest value counts; a window active for a moment in between
    // was not the user's target.
    if (changed)
        impl_->Note(xwin::ActiveWindow(display));
}
