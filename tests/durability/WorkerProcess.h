#pragma once
// Starts keyfile_worker as a child process, to kill it or run two at once.

#include <string>
#include <vector>
#include <sys/types.h>

// One running worker; its standard output is readable through Output().
class WorkerProcess {
public:
    // Starts the worker with arguments args and extra "NAME=value" entries in env.
    WorkerProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Blocks until the worker wrote one byte (its pause mark) or ended; true for the byte.
    bool WaitForMark();
    void Kill();
    // Waits for the end; the raw wait status.
    int Wait();
    // Standard error collected so far (read after Wait).
    std::string ErrorText();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

// Runs the worker to its end; the exit code (or 128 + signal), stderr into *errorText.
int RunWorker(const std::vector<std::string>& args, std::string* errorText = nullptr,
              const std::vector<std::string>& env = {});
