#include "shell/run/sim_thread_control.h"

#include "shell/exit/program_threads.h"
#include "simlink/connection/sim_connect_thread.h"

#include <memory>
#include <mutex>
#include <thread>

namespace {
// A leaf lock around the thread object; the join waits outside it.
std::mutex g_threadObjectMutex;

std::jthread lf_takeThread()
{
    const std::lock_guard lock(g_threadObjectMutex);
    return std::move(g_simConnectThread);
}
}  // namespace

void gf_startSimConnectThread()
{
    std::jthread previous = lf_takeThread();
    if (previous.joinable()) {
        previous.request_stop();
        previous.join();
    }
    // Counted before it runs, so the exit thread's wait for the others never misses it.
    auto counted = std::make_shared<ThreadCountGuard>(g_simConnectThreadName);
    std::jthread next([counted = std::move(counted)](std::stop_token stop) mutable {
        const std::shared_ptr<ThreadCountGuard> guard = std::move(counted);
        guard->bindToThisThread();
        gf_simConnectThread(stop);
    });
    const std::lock_guard lock(g_threadObjectMutex);
    g_simConnectThread = std::move(next);
}

void gf_requestSimConnectStop()
{
    const std::lock_guard lock(g_threadObjectMutex);
    if (g_simConnectThread.joinable()) {
        g_simConnectThread.request_stop();
    }
}

void gf_stopAndJoinSimConnectThread()
{
    std::jthread thread = lf_takeThread();
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
}
