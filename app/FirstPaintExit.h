#pragma once
// A check of an installed or unpacked copy needs to see the program come up
// with its list and end by itself, without a display and without a person.

class MainWindow;

// When the variable KEYHOARDS_EXIT_AFTER_PAINT is set, the first paint of the
// window's table prints the caption, the tab captions and the number of records
// shown (never a cell) to standard output and ends the program with 0.
void ExitAfterFirstPaintIfAsked(MainWindow& window);
