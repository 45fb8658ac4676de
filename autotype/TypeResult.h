#pragma once
// What came of typing a key into another window, with the German text the
// user is shown.

#include <QCoreApplication>
#include <QString>

// How a typing run ended.
enum class TypeOutcome {
    Typed,          // every block arrived
    EmptyKey,       // the key has no block; nothing typed
    NoWindow,       // no earlier window of another program is known
    WaylandOnly,    // a Wayland session with no X11 window to type into
    WindowGone,     // the earlier window no longer exists
    OwnWindow,      // the window belongs to keyhoards itself
    NotActivated,   // the window did not get the input focus within 2 s
    FocusLost,      // stopped: the focus left the window while typing
    Cancelled,      // stopped: the user pressed Escape
    CannotType,     // a character has no key and no spare key was free
    Unavailable,    // no X server with the XTEST extension reachable
    NotBuiltIn,     // built without the X11 libraries
};

// The outcome, how many blocks arrived whole, and the message for the user.
struct TypeResult {
    Q_DECLARE_TR_FUNCTIONS(TypeResult)

public:
    TypeOutcome Outcome = TypeOutcome::Typed;
    int BlocksTyped = 0;
    int BlocksTotal = 0;
    QString Character;   // the character that could not be typed (CannotType)

    // True when every block arrived.
    bool Complete() const { return Outcome == TypeOutcome::Typed; }
    // True when the user should be offered the output window instead.
    bool OffersOutputWindow() const { return Outcome == TypeOutcome::WaylandOnly; }
    // The message in the user's language: what happened, and for a stop how many blocks arrived.
    QString Message() const;
    // The question put after Message when OffersOutputWindow holds.
    static QString OutputWindowOffer();

private:
    // "Eingetippt wurden 3 von 5 Blöcken." for a stop on the way.
    static QString BlockCount(int typed, int total);
};
