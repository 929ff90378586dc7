#include "platform/os/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace os {

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> g_readFd{-1};
std::atomic<int> g_writeFd{-1};
// Requests since the process began; a lock-free atomic is safe in a handler.
std::atomic<int> g_requests{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void lf_onStopSignal(int signal)
{
    const int savedErrno = errno;
    if (g_requests.fetch_add(1) > 0) {
        // The close asked for by the first one is under way: leave now.
        _exit(stopSignalExitBase + signal);
    }
    const char byte = 1;
    // Non-blocking: a full pipe already holds a request to wake the GUI thread.
    [[maybe_unused]] const ssize_t written = ::write(g_writeFd.load(), &byte, 1);
    errno = savedErrno;
}

bool lf_nonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

bool installStopSignals()
{
    static const bool installed = [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return false;
        }
        if (!lf_nonBlocking(fds[0]) || !lf_nonBlocking(fds[1])) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        g_readFd = fds[0];
        g_writeFd = fds[1];
        struct sigaction action {};
        action.sa_handler = lf_onStopSignal;
        sigemptyset(&action.sa_mask);
        // Interrupted system calls go on, so no thread sees EINTR because of a request.
        action.sa_flags = SA_RESTART;
        bool all = true;
        for (const int s : stopSignals) {
            all = ::sigaction(s, &action, nullptr) == 0 && all;
        }
        return all;
    }();
    return installed;
}

int stopSignalFd()
{
    return g_readFd.load();
}

int takeStopSignals()
{
    const int fd = g_readFd.load();
    if (fd < 0) {
        return 0;
    }
    int taken = 0;
    char buffer[64];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            taken += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return taken;
    }
}

}  // namespace os
