#pragma once
// Remembers the window of another program that was active last, following the
// window manager's _NET_ACTIVE_WINDOW, so a key can be typed there later.

#include <functional>
#include <memory>
#include <vector>

class ActiveWindowTracker {
public:
    // The ids of this program's own windows as they are now; never remembered.
    using OwnWindows = std::function<std::vector<unsigned long>()>;

    // Connects to the X server named by DISPLAY and reads the active window;
    // with a Qt application object, later changes are read as they come.
    explicit ActiveWindowTracker(OwnWindows ownWindows);
    ~ActiveWindowTracker();
    ActiveWindowTracker(const ActiveWindowTracker&) = delete;
    ActiveWindowTracker& operator=(const ActiveWindowTracker&) = delete;

    // The last active window that is not one of ours, 0 when none was seen.
    unsigned long LastForeignWindow() const;
    // Reads the changes that have arrived; the event loop does this by itself.
    void ProcessPending();
    // True when connected to an X server.
    bool Connected() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
