#pragma once
// The command "Eintippen" of the main and the output window: types a key into
// the window of another program that was active last and tells the user what
// came of it.

#include "autotype/Typer.h"

#include <QString>
#include <functional>

class QWidget;

// Starts following which window of another program is active; called once
// when the main window is made, before any window of ours is active.
void StartTypingTracker();

// What the window does after typing.
enum class TypingFollowUp { Nothing, ShowOutputWindow };

// Types key, split at its dashes, into the window of another program active
// before ours, with the list's typing settings. A run
// that typed every block stays silent, leaving the focus in the other program;
// any other outcome is shown in a message box. Under Wayland without an X11
// window the output window is offered when offerOutputWindow holds:
// ShowOutputWindow when the user takes it.
TypingFollowUp TypeKeyCommand(QWidget* parent, const QString& key, const TypingOptions& options,
                              bool offerOutputWindow);

// Replaces the typer (window tests); an empty function puts the real one back.
void SetTyperForTests(std::function<TypeResult(const TypeRequest&)> typer);
