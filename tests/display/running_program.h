#pragma once
// The built program run by a display test in a working folder of its own.

#include "support/test_env.h"
#include "x_screen.h"

#include <fmt/format.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ztest::x {

class RunningProgram {
public:
    RunningProgram() = default;
    ~RunningProgram() { kill(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Starts zavik with the folder as its working folder.
    bool start(const std::filesystem::path& workDir)
    {
        pid_ = fork();
        if (pid_ < 0) {
            pid_ = 0;
            return false;
        }
        if (pid_ == 0) {
            if (chdir(workDir.c_str()) != 0) {
                _exit(126);
            }
            const std::string program = ztest::zavikBinary().string();
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return true;
    }

    // The exit code once the program ended (128 + signal when killed); -1 when it did not end in time.
    int waitForExit(int deadlineMs)
    {
        int status = 0;
        if (pid_ <= 0 || !waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, deadlineMs)) {
            return -1;
        }
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Sends the signal to the running program; false when none runs.
    bool signal(int number) const { return pid_ > 0 && ::kill(pid_, number) == 0; }

    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

private:
    pid_t pid_ = 0;
};

// The X id of the program's visible main window; empty when none shows in time.
inline std::string programWindowId(int deadlineMs)
{
    std::string id = run(fmt::format("timeout {} xdotool search --sync --onlyvisible --name '^Zavik$' 2>/dev/null "
                                     "| head -n 1",
                                     (deadlineMs + 999) / 1000))
                         .stdoutText;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
        id.pop_back();
    }
    return id;
}

}  // namespace ztest::x
