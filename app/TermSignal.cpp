#include "TermSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_wake[2] = {-1, -1};   // the handler writes, the event loop reads

extern "C" void wakeOnTerm(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
}

} // namespace

void CloseOnTermSignal(QWidget* window)
{
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;   // the signal then ends the program as before
    auto* notifier = new QSocketNotifier(g_wake[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window, notifier] {
        char byte;
        while (::read(g_wake[0], &byte, 1) > 0) {
        }
        notifier->setEnabled(false);
        window->close();
        // Also ends a dialog's loop, and the program with the output window still open.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = wakeOnTerm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}
