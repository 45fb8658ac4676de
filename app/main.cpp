// keyhoards: keeps lists of software keys and hands a key to the program that asks for it.

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "CommandLine.h"
#include "FirstPaintExit.h"
#include "TermSignal.h"
#include "windows/output/OutputWindow.h"
#include "windows/main/MainWindow.h"
#include "windowkit/Cp1252.h"
#include "windowkit/DesktopIdentity.h"
#include "appkit/ProgramOptions.h"
#include "appkit/ProgramTexts.h"
#include "appkit/TerminalTexts.h"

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

// The help names the program folder, which only an application object knows;
// one without a display is enough.
std::string helpText(int argc, char* argv[])
{
    QCoreApplication core(argc, argv);
    return KeyhoardsHelp(QCoreApplication::applicationDirPath(), DataEnvironment::FromProcess());
}

} // namespace

int main(int argc, char* argv[])
{
    // A file-size limit then fails the write with EFBIG, which is shown as the
    // file error, instead of killing the program with a rewrite half done.
    std::signal(SIGXFSZ, SIG_IGN);
    LoadTerminalTexts({QStringLiteral("keyhoards")});
    // A machine that only syncs has no display: the merge runs before any toolkit object.
    if (const auto merged = MergeConflictsIfAsked(argc, argv, stdout, stderr))
        return *merged;
    // Answered before the toolkit connects to a display, so that they work on a bare terminal.
    const ProgramOptions options = ReadProgramOptions(argc, argv, 1);
    if (const auto answered = AnswerProgramOptions(
            options, "keyhoards", [&] { return helpText(argc, argv); }, KeyhoardsVersion(), stdout, stderr))
        return *answered;
    // The toolkit sees only its own options: a list file named "-reverse" after "--" stays a file.
    ToolkitArgv toolkit(options.toolkitArguments);
    preferX11OnWayland(toolkit.argc(), toolkit.argv());
    QApplication app(toolkit.argc(), toolkit.argv());
    // The title alone names the program: no application name appended to captions.
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Serien-Nummern"));
    ApplyDesktopIdentity(kKeyhoardsDesktopId);
    // Before the main window: its start may already show the open dialog.
    InstallProgramTexts(app, SystemUiLanguage(), {QStringLiteral("keyhoards")});
    // From the raw bytes: QApplication::arguments() turns a name that is no
    // valid UTF-8 into replacement characters, and then no file of that name is found.
    QStringList listFiles;
    for (const std::string& operand : options.operands)
        listFiles << FromPath(operand);
    MainWindow window(listFiles);
    ExitAfterFirstPaintIfAsked(window);
    CloseOnTermSignal(&window);
    window.show();
    const int result = QApplication::exec();
    // The output window belongs to the application, not to the main window.
    delete TheOutputWindow.data();
    return result;
}
