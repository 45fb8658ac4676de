// How the command line is split before the toolkit starts: help and version,
// the toolkit's own options kept for it, file names, "--", and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appkit/ProgramOptions.h"

namespace {

using Args = std::vector<std::string>;
using Request = ProgramOptions::Request;

// Lays the arguments out as main gets them: the program name first, a null pointer last. The
// pointers lead into the strings of `args`, so they hold only as long as the caller's list does.
ProgramOptions read(const Args& args, std::size_t maxOperands = 1)
{
    std::vector<const char*> argv{"keyhoards"};
    // By reference, since a copy would end with each round and leave its pointer dangling.
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    // The count passed below leaves this null out: {"-V", "-h"} gives a count of 3 and four
    // pointers.
    argv.push_back(nullptr);
    return ReadProgramOptions(static_cast<int>(args.size() + 1), argv.data(), maxOperands);
}

} // namespace

TEST(ProgramOptions, SplitsToolkitOptionsFromListFiles)
{
    struct Case {
        const char* name;
        Args args;
        Request request;
        Args toolkit;    // after the program name
        Args operands;
    };
    // "-style" takes whatever follows as its value, so in {"-style", "-h"} both words go to the
    // toolkit and the request stays Run, though "-h" alone asks for help. The first "--" lands in
    // neither list and turns everything after it into operands, a second "--" included.
    const Case cases[] = {
        {"nothing", {}, Request::Run, {}, {}},
        {"a list file", {"liste.ini"}, Request::Run, {}, {"liste.ini"}},
        {"help", {"--help"}, Request::Help, {}, {}},
        {"short help", {"-h"}, Request::Help, {}, {}},
        {"version", {"--version"}, Request::Version, {}, {}},
        {"short version", {"-V"}, Request::Version, {}, {}},
        {"the first of help and version wins", {"-V", "-h"}, Request::Version, {}, {}},
        {"help beside a file", {"liste.ini", "--help"}, Request::Help, {}, {"liste.ini"}},
        {"platform with its value", {"-platform", "offscreen", "a.ini"}, Request::Run, {"-platform", "offscreen"}, {"a.ini"}},
        {"two dashes for the toolkit", {"--platform", "xcb"}, Request::Run, {"--platform", "xcb"}, {}},
        {"value that looks like an option", {"-style", "-h"}, Request::Run, {"-style", "-h"}, {}},
        {"joined value", {"-style=fusion", "-qmljsdebugger=port:1"}, Request::Run, {"-style=fusion", "-qmljsdebugger=port:1"}, {}},
        {"toolkit flags", {"-reverse", "--widgetcount", "-nograb"}, Request::Run, {"-reverse", "--widgetcount", "-nograb"}, {}},
        {"X11 options", {"-display", ":1", "-name", "kh", "-geometry", "10x10"}, Request::Run,
         {"-display", ":1", "-name", "kh", "-geometry", "10x10"}, {}},
        {"a file beginning with a dash after --", {"--", "-liste.ini"}, Request::Run, {}, {"-liste.ini"}},
        {"a toolkit option's name after -- is a file", {"-platform", "offscreen", "--", "-reverse"}, Request::Run,
         {"-platform", "offscreen"}, {"-reverse"}},
        {"help after -- is a file", {"--", "--help"}, Request::Run, {}, {"--help"}},
        {"a second -- is a file", {"--", "--"}, Request::Run, {}, {"--"}},
        {"a lone dash is a file", {"-"}, Request::Run, {}, {"-"}},
        {"an empty argument is a file", {""}, Request::Run, {}, {""}},
        {"bytes that are no UTF-8 stay", {"B\xFCro.ini"}, Request::Run, {}, {"B\xFCro.ini"}},
    };
    for (const Case& c : cases) {
        const ProgramOptions o = read(c.args);
        EXPECT_EQ(o.request, c.request) << c.name;
        // The program name leads the toolkit's list even when no option is kept for it: the row
        // "nothing" expects just {"keyhoards"}.
        Args toolkit{"keyhoards"};
        toolkit.insert(toolkit.end(), c.toolkit.begin(), c.toolkit.end());
        EXPECT_EQ(o.toolkitArguments, toolkit) << c.name;
        EXPECT_EQ(o.operands, c.operands) << c.name;
        // Holds for the help and version rows as well: a refusal text belongs to Request::Refused
        // alone.
        EXPECT_EQ(o.refusal, "") << c.name;
    }
}

// Only the request and its message are compared here; what the two lists hold after a refusal is
// left open.
TEST(ProgramOptions, RefusesWhatItDoesNotKnow)
{
    struct Case {
        const char* name;
        Args args;
        // The limit decides whether a file is refused: "a.ini" is one too many at 0, while one
        // file passes at the default of 1 in the test above.
        std::size_t maxOperands;
        std::string refusal;
    };
    // Reading goes on after a help option, so {"--help", "--bogus"} is refused instead of answered
    // with help. The message quotes the argument as it was typed, dashes and "=x" included.
    const Case cases[] = {
        {"unknown long option", {"--bogus"}, 1, "unbekannte Option „--bogus“"},
        {"unknown short option", {"-x", "liste.ini"}, 1, "unbekannte Option „-x“"},
        {"unknown after help", {"--help", "--bogus"}, 1, "unbekannte Option „--bogus“"},
        {"long help with one dash", {"-help"}, 1, "unbekannte Option „-help“"},
        {"help with a value", {"--help=x"}, 1, "unbekannte Option „--help=x“"},
        {"toolkit option without its value", {"a.ini", "-platform"}, 1, "Option „-platform“ ohne Wert"},
        {"two list files", {"a.ini", "b.ini"}, 1, "überzähliges Argument „b.ini“"},
        {"two list files, the second after --", {"a.ini", "--", "-b.ini"}, 1, "überzähliges Argument „-b.ini“"},
        {"a file where none is taken", {"a.ini"}, 0, "überzähliges Argument „a.ini“"},
    };
    for (const Case& c : cases) {
        const ProgramOptions o = read(c.args, c.maxOperands);
        EXPECT_EQ(o.request, Request::Refused) << c.name;
        EXPECT_EQ(o.refusal, c.refusal) << c.name;
    }
}

TEST(ProgramOptions, AnswersHelpVersionAndRefusalWithTheirExitCodes)
{
    struct Case {
        const char* name;
        Args args;
        int exitCode;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"help", {"-h"}, 0, "HILFE\n", ""},
        {"version", {"--version"}, 0, "keyhoards 9.8.7\n", ""},
        {"refused", {"--bogus"}, 2, "", "keyhoards: unbekannte Option „--bogus“ (Hilfe: keyhoards --help)\n"},
    };
    for (const Case& c : cases) {
        // Real streams, because the function writes to FILE pointers; a temporary file vanishes
        // when it is closed.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(out && err);
        // The help text is handed over as a callable, so that it need only be built when help is
        // asked for.
        const auto answered = AnswerProgramOptions(read(c.args), "keyhoards", [] { return std::string("HILFE\n"); },
                                                   "9.8.7", out, err);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(answered.has_value()) << c.name;
        EXPECT_EQ(*answered, c.exitCode) << c.name;
        for (auto [file, expected] : {std::pair{out, c.out}, std::pair{err, c.err}}) {
            // Writing left the position at the end, and C asks for a repositioning between writing
            // and reading the same stream.
            std::rewind(file);
            std::string written;
            // An int, so that EOF stays distinct from every byte value; the German quotation marks
            // in the refusal are bytes above 127.
            for (int ch; (ch = std::fgetc(file)) != EOF;)
                written += static_cast<char>(ch);
            EXPECT_EQ(written, expected) << c.name;
            std::fclose(file);
        }
    }
    // An ordinary start has no answer: the empty optional tells the caller to go on, and the help
    // callable stays uncalled.
    bool helpAsked = false;
    EXPECT_FALSE(AnswerProgramOptions(read({"liste.ini"}), "keyhoards", [&] { helpAsked = true; return std::string(); },
                                      "1", stdout, stderr)
                     .has_value());
    EXPECT_FALSE(helpAsked);
}

TEST(ToolkitArgv, GivesWritableArgumentsEndedByANullPointer)
{
    // Three arguments give a count of 3 and a fourth slot, argv()[3], for the null.
    ToolkitArgv argv({"keyhoards", "-platform", "offscreen"});
    ASSERT_EQ(argv.argc(), 3);
    EXPECT_STREQ(argv.argv()[0], "keyhoards");
    EXPECT_STREQ(argv.argv()[2], "offscreen");
    EXPECT_EQ(argv.argv()[3], nullptr);
}
