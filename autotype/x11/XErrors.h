#pragma once
// Catches X protocol errors of a stretch of requests (a window that went away
// meanwhile) instead of letting Xlib end the program.

#include <X11/Xlib.h>

class XErrorTrap {
public:
    // Syncs and installs a handler that only notes errors.
    explicit XErrorTrap(Display* display);
    // Syncs and puts the previous handler back.
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Syncs and tells whether any request since the trap was set failed.
    bool Failed();

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};
