#pragma once
// Window questions and requests to the X server and the window manager.

#include <X11/Xlib.h>

#include <chrono>
#include <sys/types.h>

namespace xwin {

// The window manager's _NET_ACTIVE_WINDOW, 0 when there is none.
Window ActiveWindow(Display* display);
// True while window exists.
bool Exists(Display* display, Window window);
// The process that says it owns window (_NET_WM_PID), 0 when unknown.
pid_t ProcessOf(Display* display, Window window);
// True when the input focus is on window or one of its descendants.
bool FocusWithin(Display* display, Window window);
// A time of the X server now, from the notice of a change on a window of our
// own: what a request to the window manager carries instead of 0.
Time ServerTime(Display* display);
// Asks the window manager to activate window, as a pager would, at `time`.
void RequestActivation(Display* display, Window window, Time time);
// Waits until FocusWithin holds, at most `limit`; false when it never did.
bool WaitForFocus(Display* display, Window window, std::chrono::milliseconds limit);

} // namespace xwin
