/*
 * Answers the tracker's calls without an X connection, ignoring the own-window callback.
 */
#include "autotype/ActiveWindowTracker.h"

// Built without libX11: no window is ever known.

struct ActiveWindowTracker::Impl {};

ActiveWindowTracker::ActiveWindowTracker(OwnWindows) : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
ActiveWindowTracker::~ActiveWindowTracker() = default;
unsigned long ActiveWindowTracker::LastForeignWindow() const { return 0; }
void ActiveWindowTracker::ProcessPending() {}
bool ActiveWindowTracker::Connected() const { return false; }
