#pragma once
// Windows built at fixed pixel positions keep their captions whole whatever
// the font: a control grows where its text needs it, and what stands to its
// right moves along, so rows, columns and order stay as designed.

#include <QSize>

// Room left between a caption that grew and the control that follows it in its row.
inline constexpr int kCaptionGap = 6;

class QWidget;

// Widens the hand-placed labels, check boxes, radio buttons, push buttons and
// group boxes of `window` to their texts (never below their designed size),
// moves the controls to the right of a grown one by as much and grows the
// window by what the controls then need beyond its designed size. Does it
// again, from the design, whenever the window's font changes. Controls kept
// by a layout are left to it.
void FitTexts(QWidget* window);

// How much larger than designed the client area of `window` is to fit its
// texts; nothing for a window FitTexts never saw.
QSize TextGrowth(const QWidget* window);
