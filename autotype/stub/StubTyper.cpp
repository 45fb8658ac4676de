/*
 * Answers typing requests without sending a keystroke; the Wayland check still reads the real
 * environment.
 */
#include "autotype/Typer.h"

// Built without libX11/libXtst: typing is reported as unavailable.

bool TypingBuiltIn()
{
    return false;
}

bool IsWaylandSession()
{
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

TypeResult TypeKey(const TypeRequest& request)
{
    TypeResult result;
    // The empty key goes first, as in the X11 TypeKey.
    result.Outcome = request.Blocks.isEmpty() ? TypeOutcome::EmptyKey : TypeOutcome::NotBuiltIn;
    result.BlocksTotal = static_cast<int>(request.Blocks.size());
    return result;
}
