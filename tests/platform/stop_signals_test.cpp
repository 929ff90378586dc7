#include "platform/os/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Child exit codes that say which step went wrong.
constexpr int notInstalled = 2;
constexpr int firstNotTaken = 3;
constexpr int takenTwice = 4;
constexpr int secondDidNotEnd = 5;

// In a child process of its own (the second signal ends the process): the
// first request is only counted and waits in the pipe, the second ends the
// process at once with 128 + its signal.
int lf_runTwoRequests(int first, int second)
{
    const pid_t child = fork();
    if (child == 0) {
        if (!os::installStopSignals() || os::stopSignalFd() < 0) {
            _exit(notInstalled);
        }
        std::raise(first);
        if (os::takeStopSignals() != 1) {
            _exit(firstNotTaken);
        }
        if (os::takeStopSignals() != 0) {
            _exit(takenTwice);
        }
        std::raise(second);
        _exit(secondDidNotEnd);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace

TEST(StopSignals, TheFirstRequestWaitsForTheWindowAndASecondEndsTheProcess)
{
    struct Case {
        int first;
        int second;
    };
    const Case cases[] = {{SIGINT, SIGINT}, {SIGTERM, SIGHUP}, {SIGHUP, SIGTERM}, {SIGINT, SIGTERM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.first)) + ", then " + strsignal(c.second));
        EXPECT_EQ(lf_runTwoRequests(c.first, c.second), os::stopSignalExitBase + c.second);
    }
}

TEST(StopSignals, NothingIsTakenBeforeTheHandlersAreThere)
{
    EXPECT_EQ(os::stopSignalFd(), -1);
    EXPECT_EQ(os::takeStopSignals(), 0);
}
