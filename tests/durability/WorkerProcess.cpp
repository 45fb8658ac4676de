/*
 * Runs the worker program as a child with its standard output and error on pipes. The constructor
 * spawns it, WaitForMark reads the output pipe, and Wait reaps the process and keeps its status.
 * Kill only sends the signal, so Wait must follow to learn how the worker ended; the destructor
 * does both if nobody has waited.
 */
#include "WorkerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

WorkerProcess::WorkerProcess(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    int out[2], err[2];
    // O_CLOEXEC keeps these descriptors out of the worker; the copies made by dup2 lose the flag
    // and survive.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<std::string> argStore{KEYFILE_WORKER};
    argStore.insert(argStore.end(), args.begin(), args.end());
    // Pointers are taken only once argStore is complete, as growing it would move the strings.
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The parent's write ends must be closed too, or WaitForMark would never see end of file from
    // a dead worker.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
    if (rc != 0)
        throw std::runtime_error("cannot start " KEYFILE_WORKER);
}

WorkerProcess::~WorkerProcess()
{
    if (!ended_) {
        Kill();
        Wait();
    }
    ::close(out_);
    ::close(err_);
}

bool WorkerProcess::WaitForMark()
{
    char c;
    for (;;) {
        const ssize_t n = ::read(out_, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 1;
    }
}

void WorkerProcess::Kill()
{
    // Once reaped, the pid may belong to another process.
    if (!ended_)
        ::kill(pid_, SIGKILL);
}

int WorkerProcess::Wait()
{
    if (!ended_) {
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        ended_ = true;
    }
    return status_;
}

std::string WorkerProcess::ErrorText()
{
    std::string text;
    char buf[512];
    // Non-blocking, so an empty pipe ends the loop even while the worker runs.
    const int flags = ::fcntl(err_, F_GETFL);
    ::fcntl(err_, F_SETFL, flags | O_NONBLOCK);
    ssize_t n;
    while ((n = ::read(err_, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    return text;
}

int RunWorker(const std::vector<std::string>& args, std::string* errorText, const std::vector<std::string>& env)
{
    WorkerProcess worker(args, env);
    const int status = worker.Wait();
    if (errorText)
        *errorText = worker.ErrorText();
    // A worker ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
