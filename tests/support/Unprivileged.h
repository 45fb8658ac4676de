#pragma once
// File permissions do not restrict root, yet test runs often are root. A test
// of a refused access therefore runs its body in a forked child that has become
// an ordinary user first, and the parent test fails with the child's messages.
// Plain POSIX, so that both GoogleTest and Qt Test suites can use it; the
// framework adapters live beside the suites (TestFiles.h, tst_rowstamp.cpp).

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace khtest {

// True when file permissions bind this process, i.e. it is not root.
inline bool PermissionsApply() { return ::geteuid() != 0; }

// What a body run as the ordinary user left behind.
struct ChildOutcome {
    bool passed = false;
    std::string output;   // everything the child wrote to stdout and stderr
};

namespace detail {

// Gives every entry below (and including) each folder to uid/gid, so the user
// can write where the test prepared its files.
inline std::string HandOver(const std::vector<std::string>& folders, uid_t uid, gid_t gid)
{
    namespace fs = std::filesystem;
    for (const std::string& folder : folders) {
        if (::lchown(folder.c_str(), uid, gid) != 0)
            return "cannot hand " + folder + " to the test user: " + std::strerror(errno);
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (::lchown(it->path().c_str(), uid, gid) != 0)
                return "cannot hand " + it->path().string() + " to the test user: " + std::strerror(errno);
        if (ec)
            return "cannot list " + folder + ": " + ec.message();
    }
    return {};
}

// Drops every group but `groups` and then the user id, for good; a failure ends the child.
inline void BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {})
{
    // Root's supplementary groups would still open files of group root.
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0 ||
        ::geteuid() == 0) {
        std::fprintf(stderr, "cannot become user %u: %s\n", unsigned(uid), std::strerror(errno));
        std::fflush(stderr);
        ::_exit(3);
    }
    // Changing ids cleared any earlier setting: a parent killed by a timeout
    // takes the child with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        ::_exit(4);
}

} // namespace detail

// The user the child becomes: "nobody", or uid/gid 65534 where it is not listed.
inline std::pair<uid_t, gid_t> UnprivilegedIds()
{
    if (const passwd* pw = ::getpwnam("nobody"))
        return {pw->pw_uid, pw->pw_gid};
    return {65534, 65534};
}

// Must be called as root. Hands `folders` (recursively) to the unprivileged
// user, forks, and in the child drops to that user and runs body, which returns
// whether it passed. The child's stdout and stderr come back as output; a child
// that crashes, is killed or exits early has not passed. The child ends with
// _exit, so no destructor of the test's objects runs twice.
inline ChildOutcome RunAsChild(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                               const std::function<bool()>& body);

inline ChildOutcome RunAsUnprivilegedChild(const std::vector<std::string>& folders, const std::function<bool()>& body)
{
    const auto [uid, gid] = UnprivilegedIds();
    if (std::string err = detail::HandOver(folders, uid, gid); !err.empty()) {
        ChildOutcome outcome;
        outcome.output = err;
        return outcome;
    }
    return RunAsChild(uid, gid, {}, body);
}

// A second ordinary user besides UnprivilegedIds(): "daemon", or 1/1.
inline std::pair<uid_t, gid_t> SecondUserIds()
{
    if (const passwd* pw = ::getpwnam("daemon"))
        return {pw->pw_uid, pw->pw_gid};
    return {1, 1};
}

// Must be called as root. Forks; the child becomes uid/gid with exactly the
// supplementary `groups` and runs body, which returns whether it passed. Its
// output comes back as with RunAsUnprivilegedChild; nothing is handed over.
inline ChildOutcome RunAsChild(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                               const std::function<bool()>& body)
{
    ChildOutcome outcome;
    int fds[2];
    if (::pipe(fds) != 0) {
        outcome.output = std::string("pipe: ") + std::strerror(errno);
        return outcome;
    }
    // What is buffered now would otherwise be written by both processes.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        outcome.output = std::string("fork: ") + std::strerror(errno);
        return outcome;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[1]);
        detail::BecomeUser(uid, gid, groups);
        // An exception must not unwind into the test framework, which would
        // go on with the remaining tests in this child.
        bool passed = false;
        try {
            passed = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "unexpected exception: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "unexpected exception\n");
        }
        std::fflush(nullptr);
        ::_exit(passed ? 0 : 1);
    }
    ::close(fds[1]);
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        outcome.output.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        outcome.passed = WEXITSTATUS(status) == 0;
        if (WEXITSTATUS(status) > 1)
            outcome.output += "\nchild exited with status " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        outcome.output += "\nchild killed by signal " + std::to_string(WTERMSIG(status));
    }
    return outcome;
}

} // namespace khtest
