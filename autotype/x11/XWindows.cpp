/*
 * Asks an X server about windows and gets a window activated. Property reads share one helper that
 * turns a missing or malformed value into 0, and queries on windows that other programs may
 * destroy at any moment run under an XErrorTrap. An activation request carries a server time and
 * gets no reply, so its effect shows only by polling the input focus afterwards.
 */
#include "autotype/x11/XWindows.h"

#include "autotype/x11/XErrors.h"

#include <X11/Xatom.h>
#include <thread>

namespace xwin {

namespace {

// One CARDINAL or WINDOW value of a property, 0 when missing.
unsigned long PropertyValue(Display* display, Window window, const char* name, Atom type)
{
    const Atom property = XInternAtom(display, name, False);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XErrorTrap trap(display);
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType,
                                          &format, &count, &after, &data);
    unsigned long value = 0;
    // A property of another type also returns Success, but with a count of 0, so the count is
    // tested too. Xlib hands out format 32 items as C longs, even where a long has 64 bits, hence
    // the unsigned long read.
    if (status == Success && !trap.Failed() && data && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}

} // namespace

Window ActiveWindow(Display* display)
{
    return PropertyValue(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
}

bool Exists(Display* display, Window window)
{
    XErrorTrap trap(display);
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display, window, &attributes);
    return ok != 0 && !trap.Failed();
}

pid_t ProcessOf(Display* display, Window window)
{
    return static_cast<pid_t>(PropertyValue(display, window, "_NET_WM_PID", XA_CARDINAL));
}

bool FocusWithin(Display* display, Window window)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const Window root = DefaultRootWindow(display);
    // The focus window can vanish between the query above and the walk up its parents. With focus
    // on C inside B inside window, the loop visits C, B, then window and returns true; reaching
    // the root means false.
    XErrorTrap trap(display);
    // A program may put the focus on an inner window of its own.
    while (focus != None && focus != PointerRoot && focus != root) {
        if (focus == window)
            return true;
        Window rootReturn = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, focus, &rootReturn, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        focus = parent;
    }
    return false;
}

Time ServerTime(Display* display)
{
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    // The event mask is set at creation, so the property change below cannot come before its
    // selection. The window is never mapped.
    const Window probe = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, CopyFromParent,
                                       InputOnly, CopyFromParent, CWEventMask, &attributes);
    // Appending nothing changes no value, yet the server stamps the notice.
    const Atom stamp = XInternAtom(display, "_KEYHOARDS_SERVER_TIME", False);
    const unsigned char nothing = 0;
    XChangeProperty(display, probe, stamp, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XEvent event{};
    // Blocks until the notice arrives and takes only this window's event, leaving others queued.
    XWindowEvent(display, probe, PropertyChangeMask, &event);
    XDestroyWindow(display, probe);
    XFlush(display);
    return event.xproperty.time;
}

void RequestActivation(Display* display, Window window, Time time)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // Source 2 (a pager): the user asked for it, so no focus-stealing rule applies.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = static_cast<long>(time);
    event.xclient.data.l[2] = 0;
    // Goes to the root window with the substructure masks, because the window manager listens
    // there.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

bool WaitForFocus(Display* display, Window window, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Tested before the deadline, so a limit of 0 still gets one check. With 5 ms, checks fall
        // at about 0, 2, 4 and 6 ms, and the last one ends the wait.
        if (FocusWithin(display, window))
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace xwin
