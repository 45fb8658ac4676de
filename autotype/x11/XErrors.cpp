/*
 * Notes X errors in one process-wide flag, which setting a trap clears.
 */
#include "autotype/x11/XErrors.h"

#include <atomic>

namespace {

std::atomic<bool> g_failed{false};

int NoteError(Display*, XErrorEvent*)
{
    g_failed = true;
    return 0;
}

} // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display)
{
    // Errors of requests sent before the trap still reach the previous handler.
    XSync(display_, False);
    previous_ = XSetErrorHandler(NoteError);
    g_failed = false;
}

XErrorTrap::~XErrorTrap()
{
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool XErrorTrap::Failed()
{
    XSync(display_, False);
    return g_failed;
}
