#pragma once
// Benchmarks that time a program start run themselves again as a child
// ("/proc/self/exe --child ..."), so every start is a fresh process.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace benchchild {

// The monotonic clock in nanoseconds: the same in the parent and its children.
inline int64_t MonotonicNs()
{
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// This process's peak resident memory (VmHWM) in KiB, -1 where unknown.
inline long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Starts this program with the given child arguments and returns what it printed.
inline std::string Child(const std::vector<std::string>& args)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    std::vector<std::string> all{"/proc/self/exe", "--child"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; rc == 0 && (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    if (rc == 0)
        ::waitpid(pid, &status, 0);
    return text;
}

// Starts this program as a child in `mode`, handing it the start time and then
// `args`; the child prints the monotonic time of the moment measured. Returns
// the milliseconds from just before the start to that moment, 0 where the
// child printed none.
inline double StartToPrintedMs(const std::string& mode, const std::vector<std::string>& args = {})
{
    const int64_t before = MonotonicNs();
    std::vector<std::string> all{mode, std::to_string(before)};
    all.insert(all.end(), args.begin(), args.end());
    const std::string printed = Child(all);
    const int64_t at = printed.empty() ? 0 : std::strtoll(printed.c_str(), nullptr, 10);
    return at > before ? static_cast<double>(at - before) / 1e6 : 0;
}

} // namespace benchchild
