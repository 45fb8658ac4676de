/*
 * Sorts the command line into toolkit arguments and operands in a single pass, then turns the
 * outcome into output and an exit code. ReadProgramOptions stops at the first argument it must
 * refuse and stores the translated reason; AnswerProgramOptions prints that reason, the help or
 * the version, or returns nothing so that the program goes on. ToolkitArgv then gives the gathered
 * toolkit arguments the form that main's own have.
 */
#include "ProgramOptions.h"

#include "TerminalTexts.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The toolkit's options (widgets, platform and X11 plugin) as it reads them
// with one dash; it takes two dashes as well.
constexpr std::array<std::string_view, 16> kValueOptions = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowicon", "icon", "qwindowtitle", "title", "session", "style", "stylesheet", "display", "name", "visual"};
constexpr std::array<std::string_view, 7> kFlagOptions = {"reverse", "testability", "widgetcount", "nograb",
                                                          "dograb", "qdevel", "qdebug"};
// These carry their value in the same argument, so they match by prefix: "style=fusion" begins
// with "style=".
constexpr std::array<std::string_view, 3> kJoinedOptions = {"style=", "stylesheet=", "qmljsdebugger="};

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool joined(std::string_view name)
{
    return std::any_of(kJoinedOptions.begin(), kJoinedOptions.end(),
                       [&](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; });
}

constexpr char kContext[] = "ProgramOptions";

// A refusal in the user's language, the argument in it as given, whatever bytes it holds.
std::string reason(const char* source, std::string_view arg)
{
    return FillIn(TerminalText(kContext, source), std::string(arg));
}

ProgramOptions refused(ProgramOptions options, std::string reason)
{
    // Whatever was gathered before stays in options, but Refused replaces an earlier request for
    // help or the version.
    options.request = ProgramOptions::Request::Refused;
    options.refusal = std::move(reason);
    return options;
}

} // namespace

ProgramOptions ReadProgramOptions(int argc, const char* const argv[], std::size_t maxOperands)
{
    ProgramOptions options;
    // The program name's slot is filled even when argv is empty, because the toolkit's options
    // start at index 1.
    options.toolkitArguments.emplace_back(argc > 0 && argv[0] ? argv[0] : "");
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        // The size test makes an empty argument an operand too, and guards the look at arg[1]
        // further down.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // Tested before each append, so equality is enough: with maxOperands 1 the second file
            // name is refused.
            if (options.operands.size() == maxOperands)
                return refused(std::move(options),
                               reason(QT_TRANSLATE_NOOP("ProgramOptions", "überzähliges Argument „%1“"), arg));
            options.operands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Reading goes on after a match, so "--help --foo" is still refused for "--foo".
        if (arg == "-h" || arg == "--help" || arg == "-V" || arg == "--version") {
            if (options.request == ProgramOptions::Request::Run)
                options.request = arg == "-h" || arg == "--help" ? ProgramOptions::Request::Help
                                                                  : ProgramOptions::Request::Version;
            continue;
        }
        // Only the lookup ignores the dashes; the toolkit gets the argument as typed.
        // "--style=fusion" is looked up as "style=fusion".
        const std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        if (listed(kFlagOptions, name) || joined(name)) {
            options.toolkitArguments.emplace_back(arg);
        } else if (listed(kValueOptions, name)) {
            if (i + 1 >= argc)
                return refused(std::move(options),
                               reason(QT_TRANSLATE_NOOP("ProgramOptions", "Option „%1“ ohne Wert"), arg));
            options.toolkitArguments.emplace_back(arg);
            // The value is taken unexamined, so in "-title --help" the second word is a title and
            // no request for help.
            options.toolkitArguments.emplace_back(argv[++i]);
        } else {
            return refused(std::move(options), reason(QT_TRANSLATE_NOOP("ProgramOptions", "unbekannte Option „%1“"), arg));
        }
    }
    return options;
}

ToolkitArgv::ToolkitArgv(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        strings_.emplace_back(argument.begin(), argument.end());
        // The terminator goes in before any pointer is taken, since push_back may move the buffer.
        strings_.back().push_back('\0');
    }
    for (std::vector<char>& s : strings_)
        pointers_.push_back(s.data());
    // The toolkit expects argv[argc] to be a null pointer, as in main's own.
    pointers_.push_back(nullptr);
    // Leaves out the closing null pointer, which argc does not count.
    argc_ = static_cast<int>(arguments.size());
}

std::optional<int> AnswerProgramOptions(const ProgramOptions& options, const std::string& program,
                                        const std::function<std::string()>& help, const std::string& version,
                                        std::FILE* out, std::FILE* err)
{
    switch (options.request) {
    case ProgramOptions::Request::Run:
        return std::nullopt;
    case ProgramOptions::Request::Help:
        std::fputs(help().c_str(), out);
        // Flushing here brings out a failed write, such as to a full disk, while the exit code can
        // still become 1.
        return std::fflush(out) == 0 ? 0 : 1;
    case ProgramOptions::Request::Version:
        std::fprintf(out, "%s %s\n", program.c_str(), version.c_str());
        return std::fflush(out) == 0 ? 0 : 1;
    case ProgramOptions::Request::Refused:
        break;
    }
    // For program "keyhoards" and option "-x" the untranslated line reads: keyhoards: unbekannte
    // Option „-x“ (Hilfe: keyhoards --help).
    const std::string seeHelp = FillIn(TerminalText(kContext, QT_TRANSLATE_NOOP("ProgramOptions", "Hilfe: %1 --help")), program);
    std::fprintf(err, "%s: %s (%s)\n", program.c_str(), options.refusal.c_str(), seeHelp.c_str());
    std::fflush(err);
    return 2;
}
