#pragma once
// A top-level window's designed outer size (frame included) and its place on
// the screen, worked out once for every window of the program.

#include <QPoint>
#include <QSize>

class QWidget;

// Where a window's frame goes.
struct Placement {
    enum Kind {
        ScreenCentre,   // the middle of the available area of its screen
        OverOwner,      // centred over the owner's frame
        AtCorner,       // `offset` in from the screen's corner `corner`
    };
    Kind kind = ScreenCentre;
    QPoint offset;
    Qt::Corner corner = Qt::TopLeftCorner;

    static Placement Centred() { return {}; }
    static Placement CentredOverOwner() { return {OverOwner, QPoint(), Qt::TopLeftCorner}; }
    static Placement At(Qt::Corner corner, QPoint offset) { return {AtCorner, offset, corner}; }
};

// What a window looks like on the screen: an outer size (an invalid size keeps
// the client size the window set itself) and a place.
struct WindowPlan {
    QSize outer;
    bool fixedSize = false;   // the user cannot resize it
    Placement place;
};

// Sizes and places `window` as planned, grown where its texts need it (see
// FitTexts) but, where the user can resize it, never beyond its screen's
// available area; and once more when it is first shown:
// the frame the outer size must include is often known only then. Until it is
// known, the owner's frame is the best guess. A window the user maximised or
// minimised before its first showing keeps that.
void PlaceWindow(QWidget* window, const WindowPlan& plan);

// The largest client size `window` can take on its screen: the available
// area less the frame the window system adds (the owner's, until its own is known).
QSize AvailableClientSize(const QWidget* window);
