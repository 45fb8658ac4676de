#pragma once
// Typing a key into the window of another program through the X server's
// XTEST extension, block by block, never through the clipboard.

#include "autotype/TypeResult.h"
#include "store/listfile/TypingOptions.h"

#include <QStringList>
#include <functional>
#include <vector>

// One typing run: where, what and how.
struct TypeRequest {
    unsigned long Target = 0;                 // X window id; 0 when none is known
    QStringList Blocks;                       // typed in order, separators between
    TypingOptions Options;
    std::vector<unsigned long> OwnWindows;    // never typed into
    bool WaylandSession = false;              // a missing window is then explained so
    // Called after each whole block with the number of blocks typed so far;
    // lets a caller act between blocks (a test moves the focus there).
    std::function<void(int)> AfterBlock;
};

// Activates the target, waits up to 2 s for its input focus, then types the
// blocks with the separator between them and the pause after each keystroke.
// Held modifiers are released and locked ones (Caps Lock) undone for the run,
// so exactly the text arrives; Enter is never typed. Stops before the next
// keystroke once the focus leaves the target or Escape is down.
TypeResult TypeKey(const TypeRequest& request);

// True when this build can type at all (the X11 libraries were found).
bool TypingBuiltIn();

// True when the desktop session is Wayland rather than X11.
bool IsWaylandSession();
