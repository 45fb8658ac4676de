// keyhoards: keeps lists of software keys and hands a key to the program that asks for it.

#include <QApplication>
#include <csignal>
#include <cstring>

#include "FirstPaintExit.h"
#include "windows/OutputWindow.h"
#include "windows/MainWindow.h"
#include "windowkit/Cp1252.h"
#include "windowkit/ToolkitTexts.h"

namespace {

// On a Wayland session a window can neither stay on top nor place itself, and
// the output window needs both; X11 through XWayland gives them. A platform
// the user chose (environment or -platform) is left alone.
void preferX11OnWayland(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
                         || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!wayland)
        return;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char* argv[])
{
    // A file-size limit then fails the write with EFBIG, which is shown as the
    // file error, instead of killing the program with a rewrite half done.
    std::signal(SIGXFSZ, SIG_IGN);
    preferX11OnWayland(argc, argv);
    QApplication app(argc, argv);
    // The title alone names the program: no application name appended to captions.
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Serien-Nummern"));
    // Before the main window: its start may already show the open dialog.
    InstallGermanToolkitTexts(app);
    // From the raw bytes (the toolkit has taken out its own options by now):
    // QApplication::arguments() turns a name that is no valid UTF-8 into
    // replacement characters, and then no file of that name is found.
    MainWindow window(ArgumentsAsPaths(argc, argv));
    ExitAfterFirstPaintIfAsked(window);
    window.show();
    const int result = QApplication::exec();
    // The output window belongs to the application, not to the main window.
    delete TheOutputWindow.data();
    return result;
}
