#pragma once
// A private X server for typing tests: Xvfb on a free display with openbox as
// window manager, the test's own windows on it, and the target program.

#include <QProcess>
#include <QString>
#include <memory>
#include <vector>

struct _XDisplay;

class XTestSession {
public:
    // Starts Xvfb on the first free display of :90..:120 and openbox on it,
    // and points DISPLAY there. Started() tells whether it worked.
    XTestSession();
    // Ends openbox and Xvfb.
    ~XTestSession();

    bool Started() const { return display_ != nullptr; }
    QString Failure() const { return failure_; }

    // A plain top-level window of this process, shown and managed; with
    // watchKeys its key events can be counted by KeyEventsOf.
    unsigned long CreateWindow(const char* title, bool watchKeys = false);
    void DestroyWindow(unsigned long window);
    // Activates window as a pager would; true once it is active and focused.
    bool Activate(unsigned long window);
    // The key events that reached window (made with watchKeys) since the last call.
    int KeyEventsOf(unsigned long window);
    // Sets the keyboard layout of the display ("us", "de").
    bool SetLayout(const QString& layout);
    // Locks or unlocks Caps Lock, and reads it.
    void SetCapsLock(bool on);
    bool CapsLockOn();
    // From now on, keeps the activation requests (_NET_ACTIVE_WINDOW) sent to
    // the window manager.
    void WatchActivationRequests();
    // The times carried by the activation requests for window since
    // WatchActivationRequests; stops watching.
    std::vector<long> ActivationRequestTimes(unsigned long window);
    // Presses or releases the key of a keysym as if on the keyboard.
    void FakeKey(unsigned long keysym, bool down);

private:
    QString failure_;
    QProcess xvfb_;
    QProcess openbox_;
    _XDisplay* display_ = nullptr;
};

// The target program of the tests, steered through its standard input.
class TargetProgram {
public:
    // Starts it on DISPLAY and waits for its window.
    explicit TargetProgram(const QString& path);
    ~TargetProgram();

    unsigned long WindowId() const { return window_; }
    // New empty boxes ("tab", "auto", "free"; see the program).
    bool Reset(int boxes, const QString& mode);
    // The boxes' texts as the program tells them.
    QString Dump();
    // Dumps until the texts equal expected or timeoutMs has passed; the last dump.
    QString DumpWhenEqual(const QString& expected, int timeoutMs = 3000);

private:
    QString ReadLine(int timeoutMs);
    QProcess process_;
    unsigned long window_ = 0;
};
