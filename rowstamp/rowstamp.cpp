// Program start of rowstamp: one window, no arguments, no title of its own.
#include "ConverterWindow.h"

#include "CommandLine.h"
#include "windowkit/DesktopIdentity.h"
#include "appkit/ProgramOptions.h"
#include "appkit/ProgramTexts.h"
#include "appkit/TerminalTexts.h"

#include <QApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    // A file-size limit then fails the write with EFBIG, which is shown as a
    // file error, instead of killing the program halfway through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    LoadTerminalTexts({QStringLiteral("rowstamp"), QStringLiteral("keyhoards")});
    // Answered before the toolkit connects to a display, so that they work on a bare terminal.
    const ProgramOptions options = ReadProgramOptions(argc, argv, 0);
    if (const auto answered = AnswerProgramOptions(options, "rowstamp", RowstampHelp, RowstampVersion(), stdout, stderr))
        return *answered;
    ToolkitArgv toolkit(options.toolkitArguments);
    QApplication app(toolkit.argc(), toolkit.argv());
    ApplyDesktopIdentity(kRowstampDesktopId);
    // keyhoards' catalogue holds the texts of the libraries both programs share.
    InstallProgramTexts(app, SystemUiLanguage(), {QStringLiteral("rowstamp"), QStringLiteral("keyhoards")});
    ConverterWindow window;
    window.show();
    return app.exec();
}
