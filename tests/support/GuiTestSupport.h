#pragma once
// Helpers for window tests: answer a modal box or dialog that a command opens,
// and read what a message box says.

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QMessageBox;
class QFileDialog;

// Runs `handler` on the next modal widget that comes up (polled from a timer),
// so a test can drive a dialog that blocks in exec(). If none shows within
// timeoutMs the handler is not run and ModalSeen() stays false.
void WhenModal(std::function<void(QWidget*)> handler, int timeoutMs = 5000);

// Runs `handler` on the next modal widget of class `type` (or one derived from
// it). Any other modal widget that comes up first is closed, so the test cannot
// hang on it. A handler that returns with the widget still open (a failed check
// returns early) leaves it rejected. ModalSeen() tells whether one came.
void WhenModalOfType(const QMetaObject& type, std::function<void(QWidget*)> handler, int timeoutMs = 5000);

// WhenModalOfType for the dialog class T, handing the handler a T.
template <class T>
void WhenModalOf(std::function<void(T*)> handler, int timeoutMs = 5000)
{
    WhenModalOfType(
        T::staticMetaObject, [handler = std::move(handler)](QWidget* modal) { handler(static_cast<T*>(modal)); },
        timeoutMs);
}

// As WhenModal, for a file chooser: the handler gets the QFileDialog; any other
// modal widget that comes up instead is closed, so the test cannot hang on it.
void WhenFileDialog(std::function<void(QFileDialog*)> handler, int timeoutMs = 5000);

// Ends every wait started so far, so that a wait whose modal never came cannot
// take one meant for the next; their handlers then never run.
void StopWaitingForModal();

// Whether the handler of the last WhenModal ran.
bool ModalSeen();

// Presses the button of a message box whose text (without '&') matches `button`.
void PressMessageBoxButton(QWidget* box, const QString& button);

// The message box's text, caption and icon, for assertions.
QString MessageBoxText(QWidget* box);
QString MessageBoxCaption(QWidget* box);

// Presses Tab `steps` times, each on the widget that has the focus, and gives
// back the widget that has it after each press.
QList<QWidget*> TabThrough(int steps);

// The file types a file chooser shows in its type list, as the user reads them.
QStringList ShownFileTypes(const QWidget* chooser);

// Writes and reads a file byte for byte.
QString WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);
