#pragma once
// The command line of keyhoards and rowstamp, read before the toolkit starts:
// help and version must answer without a display, and a file name after "--"
// must never reach the toolkit, which would take "-reverse" for its own option.
// Plain C++, so that it runs before any Qt object exists.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a command line asks for, split into the toolkit's part and the program's.
struct ProgramOptions {
    enum class Request { Run, Help, Version, Refused };
    Request request = Request::Run;
    // The program name and the toolkit's own options with their values, in order.
    std::vector<std::string> toolkitArguments;
    // Everything else that is no option (file names), byte for byte.
    std::vector<std::string> operands;
    // When refused: the one-line reason, without the program name.
    std::string refusal;
};

// Reads argv: "-h"/"--help" and "-V"/"--version" ask for the help or the
// version (the first of them wins); the toolkit's options ("-platform xcb",
// "--style=fusion", ...) are kept for the toolkit; "--" ends the options, and
// every argument after it is an operand, as is a lone "-". Any other argument
// beginning with "-", a toolkit option without its value, or more than
// maxOperands operands refuses the line.
ProgramOptions ReadProgramOptions(int argc, const char* const argv[], std::size_t maxOperands);

// Answers a line that asks for help or the version (the text on out, exit
// code 0) or was refused ("<program>: <reason> ..." as one line on err, exit
// code 2); nothing when the program is to run. help is asked for only when shown.
std::optional<int> AnswerProgramOptions(const ProgramOptions& options, const std::string& program,
                                        const std::function<std::string()>& help, const std::string& version,
                                        std::FILE* out, std::FILE* err);

// A writable argc/argv over the toolkit's arguments, which the toolkit may
// shorten in place; it lives as long as the application object that uses it.
class ToolkitArgv {
public:
    explicit ToolkitArgv(const std::vector<std::string>& arguments);
    ToolkitArgv(const ToolkitArgv&) = delete;
    ToolkitArgv& operator=(const ToolkitArgv&) = delete;

    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::vector<char>> strings_;
    std::vector<char*> pointers_;
    int argc_ = 0;
};
