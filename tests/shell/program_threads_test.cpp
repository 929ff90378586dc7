/*
 * Checks how program threads are counted, named and joined within a time limit. The first test
 * takes one thread through this by hand; the second lets the program's end stop a registered
 * thread and a detached one that is merely counted. Both work on a global count that must be zero
 * when they begin.
 */
#include "foundation/exit/exit_request.h"
#include "shell/exit/program_end.h"
#include "shell/exit/program_threads.h"
#include "simlink/connection/sim_connect_thread.h"
#include "traffic/realtraffic/rt_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(ProgramThreads, AStartedThreadIsCountedWhileItRunsAndJoinedAtTheEnd)
{
    std::atomic<bool> release{false};
    gf_startProgramThread("worker", [&release] {
        while (!release) {
            std::this_thread::sleep_for(1ms);
        }
    });
    EXPECT_EQ(g_threadCount.load(), 1) << "counted from its start";
    EXPECT_EQ(gf_runningProgramThreads(), std::vector<std::string>{"worker"});
    EXPECT_FALSE(gf_joinProgramThreads(20ms)) << "a thread that still runs is not waited for beyond the limit";
    release = true;
    // The join that timed out has left the thread registered, so this one can still finish the
    // job.
    EXPECT_TRUE(gf_joinProgramThreads(5s));
    EXPECT_EQ(g_threadCount.load(), 0);
    EXPECT_TRUE(gf_runningProgramThreads().empty());
}

TEST(ProgramEnd, EveryThreadIsToldToStopAndJoinedBeforeTheStaticsGo)
{
    // A reader that runs until its stop flag, and a start-up thread that runs until the stop request.
    g_rtWeatherClient.stop = false;
    gf_startProgramThread("weather reader", [] {
        while (!g_rtWeatherClient.stop) {
            std::this_thread::sleep_for(1ms);
        }
    });
    std::atomic<bool> startUpEnded{false};
    std::thread startUp([&startUpEnded] {
        const ThreadCountGuard counted;
        while (!gf_exitOrStopPending()) {
            std::this_thread::sleep_for(1ms);
        }
        // Set while the guard still counts this thread, so a count of zero implies that the flag
        // is already true.
        startUpEnded = true;
    });
    startUp.detach();
    // Without this wait the end could begin before the detached thread is counted, and would not
    // know of it.
    while (g_threadCount.load() < 2) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(gf_endProgramThreads(5s));
    EXPECT_TRUE(startUpEnded);
    EXPECT_EQ(g_threadCount.load(), 0);
    EXPECT_FALSE(g_simConnectThread.joinable());
}

}  // namespace
