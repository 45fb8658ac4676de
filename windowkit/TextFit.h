#pragma once
// Windows built at fixed pixel positions keep their captions whole whatever
// the font: a control grows where its text needs it, and what stands to its
// right or below moves along, so rows, columns and order stay as designed.

#include <QSize>

// Room left between a caption that grew and the control that follows it in its row.
inline constexpr int kCaptionGap = 6;

class QMainWindow;
class QTableView;
class QWidget;

// Widens the hand-placed labels, check boxes, radio buttons, push buttons and
// group boxes of `window` to their texts (never below their designed size),
// moves the controls to the right of a grown one by as much; makes the ones
// lower than a line of their text (edits, combo boxes too) as high as it needs
// and moves what stands below them down; and grows the window by what the
// controls then need beyond its designed size. Does it again, from the
// design, whenever the window's font changes. Controls kept by a layout are
// left to it.
void FitTexts(QWidget* window);

// How much larger than designed the client area of `window` is to fit its
// texts; nothing for a window FitTexts never saw.
QSize TextGrowth(const QWidget* window);

// Gives the rows of `table` the height a line of its font needs, never less
// than `designedHeight`, now and whenever its font changes.
void FitRowHeights(QTableView* table, int designedHeight);

// Keeps `window` at least as wide as its menu bar and tool bars need to show
// every item, so that none goes into a bar's overflow, now and whenever its
// font changes.
void KeepBarsWhole(QMainWindow* window);
