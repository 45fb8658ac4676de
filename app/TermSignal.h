#pragma once
// SIGTERM (the session ending, a `kill`) ends keyhoards as its close button
// does, so what the next start restores is kept.

class QWidget;

// From now on SIGTERM closes `window` (its close handling runs) and ends the
// event loop. The signal only wakes the event loop; nothing else runs in the handler.
void CloseOnTermSignal(QWidget* window);
