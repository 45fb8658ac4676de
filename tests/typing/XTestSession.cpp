/*
 * Gives the typing tests an X display of their own and a program to type into. The session
 * constructor brings up Xvfb, then DISPLAY, then openbox; programs started later inherit DISPLAY,
 * so the session has to exist before a target is created. Windows, activation, key events and fake
 * input share one Xlib connection and its event queue, which the methods drain selectively. The
 * target is steered by lines: a command goes to its standard input and one answer line is read
 * back. No event loop runs here, so waiting is done by polling or by QProcess's blocking calls.
 */
#include "XTestSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
// After Qt: Xlib defines names Qt uses.
#include "autotype/x11/XWindows.h"

namespace {

// Children end with the test, even when a timeout kills it.
void EndWithParent(QProcess& process)
{
    // Runs in the child between fork and exec, and the setting survives the exec. It has to be
    // installed before start() to have an effect.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Reads one item of the root property. Xlib hands out format 32 data as an array of long, so the
// cast to Window fits on 64-bit systems too. Gives 0 when the property is absent or not of type
// WINDOW.
Window ActiveWindow(Display* display)
{
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window window = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success && data && count == 1)
        window = *reinterpret_cast<Window*>(data);
    // Freed apart from the check above, because Xlib may allocate a buffer even when no item was
    // returned.
    if (data)
        XFree(data);
    return window;
}

// A window manager following EWMH sets this property on the root window once it has taken over, so
// its presence on a fresh server serves as the ready signal.
bool WindowManagerRunning(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data) == Success
                       && data && count == 1;
    if (data)
        XFree(data);
    return found;
}

// The process named in an X server's lock file, 0 when there is none.
qint64 LockHolder(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The server pads the number with blanks and ends it with a newline, so "      1234\n" gives
    // 1234. Text that is no number gives 0.
    return file.readAll().trimmed().toLongLong();
}

// The condition is tried before the clock is read, so it runs at least once, and not again after
// it came true. Callers rely on that: their conditions may open a connection or take an event off
// the queue.
template <class Condition>
bool WaitFor(Condition condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

XTestSession::XTestSession()
{
    for (int n = 90; n <= 120 && !display_; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        const QString name = QStringLiteral(":%1").arg(n);
        xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndWithParent(xvfb_);
        xvfb_.start(QStringLiteral("Xvfb"), {name, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                              QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1024x768x24")});
        // A program that cannot be started would fail on the other numbers as well, so the search
        // ends here.
        if (!xvfb_.waitForStarted(5000))
            break;
        const QByteArray nameBytes = name.toUtf8();
        WaitFor([&] {
            display_ = XOpenDisplay(nameBytes.constData());
            return display_ != nullptr || xvfb_.state() == QProcess::NotRunning;
        }, 10000);
        // The server reached must be ours: another one (of another user, or
        // in another file system view) may answer on the same number.
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(n);
        const bool ours = display_ && WaitFor([&] { return LockHolder(lock) == xvfb_.processId(); }, 2000)
                          && xvfb_.state() == QProcess::Running;
        // Resetting display_ to null keeps the loop going to the next number. The server has to be
        // gone by then, since a QProcess cannot be started again while it runs.
        if (!ours) {
            if (display_)
                XCloseDisplay(display_);
            display_ = nullptr;
            xvfb_.kill();
            xvfb_.waitForFinished(2000);
        }
    }
    if (!display_) {
        failure_ = QStringLiteral("Xvfb did not start");
        return;
    }
    // Must precede the start of openbox, which finds the server through the inherited variable, as
    // setxkbmap and the target do later.
    qputenv("DISPLAY", XDisplayString(display_));
    openbox_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithParent(openbox_);
    openbox_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // On a timeout display_ stays open, so Started() is true while Failure() has text; callers
    // need to check both.
    if (!WaitFor([&] { return WindowManagerRunning(display_); }, 10000))
        failure_ = QStringLiteral("openbox did not start");
}

XTestSession::~XTestSession()
{
    if (display_)
        XCloseDisplay(display_);
    // openbox goes first, while the server it is connected to still runs.
    for (QProcess* p : {&openbox_, &xvfb_}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(2000);
        }
    }
}

unsigned long XTestSession::CreateWindow(const char* title, bool watchKeys)
{
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0,
                                              WhitePixel(display_, DefaultScreen(display_)));
    XStoreName(display_, window, title);
    // Selected before mapping, or the MapNotify waited for below would not be delivered.
    XSelectInput(display_, window, StructureNotifyMask | (watchKeys ? KeyPressMask | KeyReleaseMask : 0));
    // A window manager just started may drop the first request; ask again.
    XEvent event;
    // Mapping a mapped window does nothing, so repeating is harmless. After 20 tries of 500 ms,
    // about 10 s, the id is returned even if no MapNotify came.
    for (int attempt = 0; attempt < 20; ++attempt) {
        XMapWindow(display_, window);
        XSync(display_, False);
        const bool mapped = WaitFor([&] { return XCheckTypedWindowEvent(display_, window, MapNotify, &event); }, 500);
        if (mapped)
            break;
    }
    return window;
}

void XTestSession::DestroyWindow(unsigned long window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

bool XTestSession::Activate(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // In EWMH, source 2 marks a request from a pager, meaning direct user action, and the next
    // field carries the time of the request.
    event.xclient.data.l[0] = 2;
    // On a busy machine the window manager may miss a request; it is asked
    // again each second.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Taken anew for each attempt, so a repeated request does not carry an outdated time.
        event.xclient.data.l[1] = static_cast<long>(xwin::ServerTime(display_));
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display_);
        // The property and the input focus are changed separately, and faked keys follow the
        // focus, so both must name the window. Five waits of 1 s pass before giving up.
        const bool active = WaitFor([&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display_, &focus, &revert);
            return ActiveWindow(display_) == window && focus == window;
        }, 1000);
        if (active)
            return true;
    }
    return false;
}

int XTestSession::KeyEventsOf(unsigned long window)
{
    // Brings events the server has already sent into the queue. Counting removes them, so a call
    // whose result is ignored resets the count; a key pressed and released counts as 2.
    XSync(display_, False);
    int count = 0;
    XEvent event;
    while (XCheckWindowEvent(display_, window, KeyPressMask | KeyReleaseMask, &event))
        ++count;
    return count;
}

bool XTestSession::SetLayout(const QString& layout)
{
    QProcess setxkbmap;
    setxkbmap.start(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout});
    const bool ok = setxkbmap.waitForFinished(10000) && setxkbmap.exitCode() == 0;
    // Programs read the new map when they are told of it.
    QThread::msleep(300);
    return ok;
}

void XTestSession::SetCapsLock(bool on)
{
    // Sets the lock state directly instead of pressing the key, which would toggle it. The mask
    // limits the change to Caps Lock, and repeating a call changes nothing.
    XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(display_, False);
}

bool XTestSession::CapsLockOn()
{
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
}

void XTestSession::WatchActivationRequests()
{
    // Requests to the window manager go to every client that selects
    // SubstructureNotify on the root window.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    XEvent event;
    // Drops client messages from before the watch. Activate sends such requests too, so call this
    // after the test's own activations if they are not to be counted.
    while (XCheckTypedEvent(display_, ClientMessage, &event)) {
    }
}

std::vector<long> XTestSession::ActivationRequestTimes(unsigned long window)
{
    XSync(display_, False);
    const Atom active = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    std::vector<long> times;
    XEvent event;
    while (XCheckTypedEvent(display_, ClientMessage, &event))
        if (event.xclient.message_type == active && event.xclient.window == window)
            times.push_back(event.xclient.data.l[1]);
    // Selection ends and is synchronised before the last drain, so no further root events can
    // arrive behind it.
    XSelectInput(display_, DefaultRootWindow(display_), NoEventMask);
    XSync(display_, False);
    // What else the root window reported meanwhile is of no use.
    while (XCheckWindowEvent(display_, DefaultRootWindow(display_), SubstructureNotifyMask, &event)) {
    }
    return times;
}

void XTestSession::FakeKey(unsigned long keysym, bool down)
{
    // Only the one key is moved, without modifiers its keysym might need, and it stays down until
    // a call with down false. CurrentTime is 0, here meaning no delay.
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down, CurrentTime);
    XSync(display_, False);
}

TargetProgram::TargetProgram(const QString& path)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithParent(process_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Under the sanitizer build the target is only a stand-in program:
    // libxkbcommon-x11 reads past a string's end under the strict strndup
    // check, and what the toolkit keeps until exit is not this project's.
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("strict_string_checks=0:detect_leaks=0"));
    process_.setProcessEnvironment(env);
    process_.start(path, {});
    // The program reports first: "window 4194310" gives 4194310. Any other line, or none within 10
    // s, leaves window_ at 0.
    const QString line = ReadLine(10000);
    if (line.startsWith(QLatin1String("window ")))
        window_ = line.mid(7).toULong();
}

TargetProgram::~TargetProgram()
{
    process_.write("quit\n");
    if (!process_.waitForFinished(3000))
        process_.kill();
    process_.waitForFinished(2000);
}

QString TargetProgram::ReadLine(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!process_.canReadLine()) {
        // The limit covers the whole line, not each chunk: with 5000 ms allowed and 1200 used, the
        // next wait is at most 3800. An empty result means a timeout, an ended program or an empty
        // line.
        const int left = timeoutMs - static_cast<int>(timer.elapsed());
        if (left <= 0 || !process_.waitForReadyRead(left))
            return {};
    }
    return QString::fromUtf8(process_.readLine()).chopped(1);
}

bool TargetProgram::Reset(int boxes, const QString& mode)
{
    process_.write(QStringLiteral("reset %1 %2\n").arg(boxes).arg(mode).toUtf8());
    // The answer has to be read even where the result is of no interest, or the next Dump would
    // take "ok" for the boxes' texts.
    return ReadLine(5000) == QLatin1String("ok");
}

QString TargetProgram::Dump()
{
    process_.write("dump\n");
    return ReadLine(5000);
}

QString TargetProgram::DumpWhenEqual(const QString& expected, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Keys may still be on their way to the target when the typer returns, hence the repeated
    // dumps. Returning the last one lets a failing test show what did arrive.
    QString last = Dump();
    while (last != expected && timer.elapsed() < timeoutMs) {
        QThread::msleep(20);
        last = Dump();
    }
    return last;
}
