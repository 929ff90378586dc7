/*
 * Drives lf_runPhase on a thread of its own against a simulator stepped by the test and a local
 * traffic and weather service, from the wait for a flight to the end of the exit. A test writes a
 * scenario and a callback; the callback runs at each sleep of the run phase's thread, where it
 * reads the program's globals and, at a chosen point, asks for the exit. The simulator moves
 * forward in that same hook, so flight time follows the test's clock. The program keeps its state
 * in globals that outlive a run, so set-up and nextRun put them back before the next start. Checks
 * that need the finished exit come after waitForTheEnd, which joins the run phase and then the
 * exit threads.
 */
#include "airports/airport_list.h"
#include "airports/files/stand_list.h"
#include "airports/park_load_fixture.h"
#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/statics/plan/static_plan.h"
#include "foundation/error_codes.h"
#include "liveries/aircraft_dbase.h"
#include "rt_scenario.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "platform/simconnect/standin/standin.h"
#include "foundation/exit/exit_request.h"
#include "shell/exit/exit_sequence_start.h"
#include "shell/exit/final_exit.h"
#include "window_state/main_window.h"
#include "shell/run/main_loop.h"
#include "shell/run/run_phase.h"
#include "shell/shell_run_fixture.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_link_reset.h"
#include "simlink/connection/sim_requests.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/intake/live_intake.h"
#include "traffic/realtraffic/reader_stopped.h"
#include "window_state/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace si = simconnect::standin;
using namespace std::chrono_literals;
using Duration = std::chrono::steady_clock::duration;

constexpr double realTimeDivisor = 10;  // the SimConnect thread and the reader run in real time

// The user's aircraft parked at Schiphol; startAt: when the flight is loaded,
// originFor: how long the simulator reports the position at 0, 0 after that.
si::Scenario lf_schiphol(double startAt, double originFor)
{
    si::Scenario s;
    // A fixed start for the simulator's clock that lies behind the real clock; the SIM_TIME
    // restart test needs this, since it waits for a time shift above 0.
    s.zuluStartUnix = 1748779200;
    s.groundElevationFt = -11;
    si::ScenarioStep start;
    start.atSeconds = startAt;
    start.action = si::StepAction::startFlight;
    start.latitude = 52.3086;
    start.longitude = 4.7639;
    start.headingDeg = 240;
    start.onGround = true;
    // The origin phase follows the flight's start: lf_schiphol(5, 3) loads the flight at 5 s and
    // reports 0, 0 until about 8 s, then the Schiphol position.
    start.originSeconds = originFor;
    start.title = "Standin Airliner";
    start.atcModel = "ATCCOM.AC_MODEL_B738.0.text";
    // Steps are kept in the order they are added, so a test can append one of its own, such as a
    // quit at 3 s, after the flight's start.
    s.steps.push_back(start);
    return s;
}

// Holds the thread of the run phase and the counters its sleep hook shares with the test. One run
// at a time: runner must be joined by waitForTheEnd before run is called again, because assigning
// to a std::thread that is still joinable terminates the process.
class RunPhaseTest : public ztest::ShellRunTest {
protected:
    void SetUp() override
    {
        ShellRunTest::SetUp();
        useSleeper(realTimeDivisor);
        // The link and these flags are globals, so a flight left running by an earlier test would
        // let this run skip its wait for a flight.
        gf_resetSimLink();
        g_flightRunning = false;
        g_flightPaused = false;
        g_secondTick = false;
        g_rtReaderFailed = false;
    }
    void TearDown() override
    {
        // For a test that stopped at a failed ASSERT before waitForTheEnd: the run phase is told
        // to stop so that the join can return. Destroying runner while it is still joinable would
        // terminate the whole test program.
        g_stopRequested = true;
        if (runner.joinable()) {
            runner.join();
        }
        ShellRunTest::TearDown();
        si::shutdown();
    }

    // Starts the simulator and the run phase on a thread of its own, as the
    // start-up thread would; act runs at each of that thread's sleeps, with
    // the time it sleeps. The simulator keeps up with the test's clock.
    void run(const si::Scenario& scenario, std::function<void(Duration slept)> act)
    {
        // The simulator has to be there before the run phase's thread starts, as that thread may
        // try to connect before its first sleep.
        si::startStepped(scenario);
        runWithoutSimulator(std::move(act));
    }
    // The same with no simulator to connect to (unless a test starts one).
    void runWithoutSimulator(std::function<void(Duration slept)> act)
    {
        // The zero point of the run: sleep deadlines are turned into simulator seconds by their
        // distance from this moment.
        const SteadyTime start = gf_steadyNow();
        setOnSleep([this, start, act = std::move(act)](SteadyTime now, SteadyTime deadline) {
            // Other threads sleep through the same hook. Letting them pass would step the
            // simulator from several threads and count sleeps that are not the run phase's own.
            if (std::this_thread::get_id() != runnerId) {
                return;
            }
            // Brings the simulator up to the end of the coming sleep, so the run phase finds the
            // new state when it wakes. With a deadline 5.0 s after the start and the simulator at
            // 4.9 s, it is stepped by 0.1 s. A simulator already at or past the target is left
            // alone, so a step is never negative.
            const double target = std::chrono::duration<double>(deadline - start).count();
            if (si::mode() == si::Mode::stepped && si::simSeconds() < target) {
                si::stepSeconds(target - si::simSeconds());
            }
            // The length of the sleep is how a test tells one wait from another: callbacks compare
            // it with the poll interval of the wait they mean.
            const Duration slept = deadline - now;
            // A cycle of the main loop, running or paused: the login's wait may sleep as long.
            if (slept == g_mainLoopCycleForTest && (gf_mainLoopRunning() || g_flightPaused)) {
                ++mainLoopCycles;
            }
            // Called after the cycle is counted, so a callback that sees mainLoopCycles == 1 is in
            // the sleep of the first cycle. It runs on the run phase's thread, which is why
            // callbacks can read that thread's state while it stands still.
            act(slept);
        });
        std::atomic<bool> started{false};
        runner = std::thread([this, &started] {
            // Set by the new thread itself before lf_runPhase, so that even the first sleep passes
            // the hook's thread check.
            runnerId = std::this_thread::get_id();
            started = true;
            lf_runPhase();
            returned = true;
        });
        // The thread writes to started, a local of this function, so the function must not return
        // before that write. Once it is true, runnerId is set too.
        while (!started) {
            std::this_thread::yield();
        }
    }
    // Waits in real time for the run phase to return, then for the exit threads.
    void waitForTheEnd()
    {
        // The run phase goes first, as the exit threads wait for it to end; after both, the log,
        // the posted messages and the service's requests can be checked.
        runner.join();
        waitForExitThreads();
    }
    // True as soon as the service has recorded the login request, which can be well before the
    // reply: the held-back reply cases rely on that.
    bool loggedIn() { return !service().requestsTo("/v4/auth").empty(); }

    // Has to equal the sleep of one main loop cycle. With another value mainLoopCycles would stay
    // at 0, and the tests that close at a given cycle would never end.
    static constexpr Duration g_mainLoopCycleForTest = 10ms;
    std::thread runner;
    std::atomic<std::thread::id> runnerId{};
    // These are atomic because the run phase's thread writes them in the hook while the test's
    // thread may read them.
    std::atomic<bool> returned{false};
    std::atomic<int> mainLoopCycles{0};
    std::atomic<bool> closed{false};

    void closeOnce()
    {
        // A callback's condition can hold at several sleeps in a row; the exchange lets only the
        // first one through, so one run gets one close request.
        if (!closed.exchange(true)) {
            gf_requestExit(ExitReason::userClosedSim, 0);  // the close box
        }
    }

    // Leaves the program as a fresh start finds it, for the next run of a table.
    void nextRun()
    {
        // To be called only after waitForTheEnd: the globals reset here are used by the run phase
        // and the exit threads without regard to this function.
        si::shutdown();
        gf_resetExitForTest();
        gf_resetSimLink();
        g_flightRunning = false;
        g_flightPaused = false;
        // Replies are forced for up to 1000 requests, far more than a case uses, so the rest would
        // otherwise spoil the login or the waits of the next case.
        service().clearKnobs();
        service().clearRequests();
        gf_resetRtTraffic();
        gf_resetRtWeather();
        g_rtWeatherClient.wrrl = ztest::g_testWaitMs;
        ui::headless::clearCalls();
        closed = false;
        returned = false;
        mainLoopCycles = 0;
        g_log.close();
        gf_openLog();
    }
};

TEST_F(RunPhaseTest, AFlightLoadedLateIsWaitedForAndTheRunEndsInTheMainLoop)
{
    // The flight loads at 5 s, which gives about 50 polls at 100 ms, and stays at the origin for 3
    // s, which gives about 6 polls at 500 ms. The lower limits of 40 and 4 below leave room for
    // start-up time.
    std::atomic<int> flightPolls{0};
    run(lf_schiphol(5, 3), [&](Duration slept) {
        if (slept == g_flightPollInterval && !g_flightRunning) {
            ++flightPolls;
        }
        if (mainLoopCycles == 300) {
            closeOnce();
        }
    });
    waitForTheEnd();
    EXPECT_GE(flightPolls.load(), 40) << "polled every 100 ms until the flight ran";
    EXPECT_GE(sleepsOf(g_userPositionPollInterval), 4U) << "polled every 500 ms while at the origin";
    EXPECT_TRUE(logHas("          Weather Reader connected"));
    EXPECT_GT(g_window.qnhShown.load(), 0);
    // The weather is asked for at the user's position, not at the loading origin.
    const auto weather = service().requestsTo("/v4/weather");
    // An ASSERT, because front() on an empty vector is undefined; the same holds for the size
    // check before traffic[1].
    ASSERT_FALSE(weather.empty());
    EXPECT_EQ(weather.front().fields.at("lat"), "52.3086");
    EXPECT_EQ(weather.front().fields.at("lon"), "4.7639");
    // The traffic reader read the history and polled; the main loop took the batches in.
    EXPECT_FALSE(logHas("No traffic in this region?"));
    EXPECT_TRUE(logHas("          Traffic Reader connected"));
    EXPECT_GT(g_rtTrafficClient.acceptedTotal.load(), 0);
    EXPECT_GT(gf_intakeCount(), 0);
    const auto traffic = service().requestsTo("/v4/traffic");
    ASSERT_GE(traffic.size(), 2U);
    // The history is asked for once: the first traffic request carries buffercount and the second
    // no longer has the field.
    EXPECT_EQ(traffic.front().fields.at("buffercount"), "5");
    EXPECT_EQ(traffic[1].fields.count("buffercount"), 0U);
    // The close comes from within the sleep of cycle 300, so an exact 300 shows that no further
    // cycle began after it.
    EXPECT_EQ(mainLoopCycles.load(), 300) << "the close ended the main loop within its cycle";
    EXPECT_FALSE(g_window.rtNotStarted);
    EXPECT_EQ(g_simRequestErrors.load(), 0);
    EXPECT_TRUE(gf_isPositioned(gf_userPosition(g_userSnapshot)));
    EXPECT_EQ(service().requestsTo("/v4/deauth").size(), 1U) << "the exit ended the session";
    EXPECT_TRUE(logHas("User closed Zavik"));
    EXPECT_EQ(posted(), std::vector<ui::MessageId>{ui::MessageId::app2});
    EXPECT_EQ(si::openConnections(), 0U) << "the SimConnect thread closed its connection";
}

TEST_F(RunPhaseTest, ACloseDuringAnyWaitEndsTheRunPhaseWithoutAMainLoop)
{
    struct Case {
        const char* wait;
        double flightAt;
        const char* forcedPath;  // a reply that keeps the wait going
        int forcedStatus;
        const char* forcedBody;
        Duration pollInterval;
        // Whether the login request has been sent when this wait runs. It keeps apart waits whose
        // poll intervals may be equal, and is checked again after the run to show that the
        // intended wait was reached.
        bool afterLogin;
    };
    const Case cases[] = {
        {"for a flight", 1e6, nullptr, 0, nullptr, g_flightPollInterval, false},
        {"for the session", 0, "/v4/auth", 400, nullptr, g_sessionPollInterval, true},
        {"for the QNH", 0, "/v4/weather", 0, "not json", g_qnhPollInterval, true},
        // Replies without records keep the wait for the first traffic going.
        {"for the first traffic", 0, "/v4/traffic", 0, R"({"status":200,"rrl":10,"data":{}})",
         g_firstTrafficPollInterval, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        // A case with a body forces the body and ignores forcedStatus; one with a path but no body
        // forces the status; the flight case forces nothing, as its late flight alone keeps the
        // wait going.
        if (c.forcedPath != nullptr && c.forcedBody != nullptr) {
            service().forceBody(c.forcedPath, c.forcedBody, 1000);
        } else if (c.forcedPath != nullptr) {
            service().forceStatus(c.forcedPath, c.forcedStatus, 1000);
        }
        std::atomic<int> polls{0};
        run(lf_schiphol(c.flightAt, 0), [&](Duration slept) {
            // Order matters: polls counts only sleeps of the right length on the right side of the
            // login. The close at the third one shows that the wait was really repeating.
            if (slept == c.pollInterval && loggedIn() == c.afterLogin && ++polls == 3) {
                closeOnce();
            }
        });
        waitForTheEnd();
        EXPECT_TRUE(returned);
        EXPECT_EQ(mainLoopCycles.load(), 0) << "no main loop after the exit began";
        EXPECT_EQ(loggedIn(), c.afterLogin);
        EXPECT_TRUE(logHas("User closed Zavik"));
        EXPECT_EQ(posted(), std::vector<ui::MessageId>{ui::MessageId::app2});
        EXPECT_FALSE(logHas("No traffic in this region?"));
        nextRun();
    }
}

// A licence of one session: a session the exit leaves open refuses the next login.
TEST_F(RunPhaseTest, AnExitDuringTheLoginEndsTheSessionItOpensOnce)
{
    // The three moments of the exit: the login request is sent but not answered, the reply is in
    // but the login still waits, or the main loop is running.
    enum class ExitAt { heldBackReply, waitAfterTheReply, mainLoop };
    struct Case {
        const char* name;
        ExitAt at;
        ExitReason reason;
        std::chrono::milliseconds replyHeldBack;  // real time
        std::int32_t wrrlMs;                      // the login's wait after its reply
    };
    // The service may ask for any wait after the login; the exit gives the run phase 30 s to end.
    constexpr std::int32_t longWaitMs = 40000;
    const Case cases[] = {
        {"a close while the reply is held back", ExitAt::heldBackReply, ExitReason::userClosedSim, 1500ms,
         ztest::g_testWaitMs},
        {"a close in the wait after the reply", ExitAt::waitAfterTheReply, ExitReason::userClosedSim, 0ms, 3000},
        {"a restart while the reply is held back", ExitAt::heldBackReply, ExitReason::restart, 1500ms,
         ztest::g_testWaitMs},
        {"a close in the main loop", ExitAt::mainLoop, ExitReason::userClosedSim, 0ms, ztest::g_testWaitMs},
        {"a close in a 40 s wait after the reply", ExitAt::waitAfterTheReply, ExitReason::userClosedSim, 0ms,
         longWaitMs},
        {"a restart in a 40 s wait after the reply", ExitAt::waitAfterTheReply, ExitReason::restart, 0ms,
         longWaitMs},
    };
    g_rtLicense = ztest::g_testStdKey;
    const auto closeInTheMainLoop = [this](Duration) {
        if (mainLoopCycles == 5) {
            closeOnce();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().setWaits(ztest::g_testWaitMs, c.wrrlMs);
        if (c.replyHeldBack.count() > 0) {
            // Holds back one reply only, so the login of the restart's own run below is answered
            // without the delay.
            server.knobs().add({.pathPrefix = "/v4/auth", .delay = c.replyHeldBack, .count = 1});
        }
        if (c.at == ExitAt::mainLoop) {
            run(lf_schiphol(0, 0), closeInTheMainLoop);
        } else {
            run(lf_schiphol(0, 0), [](Duration) {});
            // The exit is asked for from the test's thread here, since the run phase is held
            // inside the login. The weather client's GUID shows that the reply has been taken in;
            // while the traffic client's is still empty, the login has not finished. For a
            // held-back reply, the recorded request is enough.
            ASSERT_TRUE(waitFor([&] {
                return c.at == ExitAt::waitAfterTheReply ? !g_rtWeatherClient.guidCopy().empty() : loggedIn();
            }));
            ASSERT_TRUE(g_rtTrafficClient.guidCopy().empty()) << "the login has not ended yet";
            gf_requestExit(c.reason, 0);
        }
        waitForTheEnd();
        EXPECT_EQ(mainLoopCycles.load(), c.at == ExitAt::mainLoop ? 5 : 0);
        EXPECT_FALSE(logHasPrefix("===> The main loop did not end")) << "the run phase ended within the exit's wait";
        const auto logouts = service().requestsTo("/v4/deauth");
        EXPECT_EQ(logouts.size(), 1U);
        // The size check above does not stop the test when it fails, so the empty case is let
        // through here to keep logouts[0] from being read.
        EXPECT_TRUE(logouts.empty() || !logouts[0].fields.at("GUID").empty());
        EXPECT_EQ(service().activeSessions(), 0U) << "the logout ended the session";
        const bool restart = c.reason == ExitReason::restart;
        EXPECT_EQ(posted(), std::vector<ui::MessageId>{restart ? ui::MessageId::app1 : ui::MessageId::app2});

        if (restart) {
            // The restart's own run: its login is accepted and its main loop runs.
            si::shutdown();
            // Leaves only the second run's requests, so its single logout can be counted. The exit
            // state is not reset by the test: the second run starts from what the restart itself
            // left. closeOnce is still unused, because the first exit went through gf_requestExit
            // directly.
            service().clearRequests();
            service().setWaits(ztest::g_testWaitMs, ztest::g_testWaitMs);
            run(lf_schiphol(0, 0), closeInTheMainLoop);
            waitForTheEnd();
            EXPECT_FALSE(logHas(errc::rtTooManySessionsText));
            EXPECT_EQ(mainLoopCycles.load(), 5);
            EXPECT_EQ(service().requestsTo("/v4/deauth").size(), 1U);
            EXPECT_EQ(service().activeSessions(), 0U);
        }
        nextRun();
    }
}

TEST_F(RunPhaseTest, AnExitWithoutAConnectionToTheSimulatorAsksItNothing)
{
    struct Case {
        const char* name;
        std::optional<si::StepAction> end;  // how the flight's connection ended; none: it never opened
    };
    const Case cases[] = {
        {"while waiting for the simulator", std::nullopt},
        {"after the simulator quit", si::StepAction::quit},
        {"after the connection broke", si::StepAction::loseConnections},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that a run in which closeNow never came does not match an error count of
        // 0 at the end.
        std::atomic<std::int32_t> errorsAtTheClose{-1};
        std::atomic<int> pausedCycles{0};
        const auto closeNow = [&] {
            // The count is taken before the exit is asked for and only once. Taken again at a
            // later sleep, it would include errors made by the exit and hide just what the test
            // looks for.
            if (!closed) {
                errorsAtTheClose = g_simRequestErrors.load();
            }
            closeOnce();
        };
        if (!c.end) {
            runWithoutSimulator([&](Duration slept) {
                // The poll interval alone does not tell a missing simulator from a missing flight;
                // the status text does.
                if (slept == g_flightPollInterval && g_window.text(&MainWindow::statusText) == "Waiting for MSFS 2020 ...") {
                    closeNow();
                }
            });
        } else {
            si::Scenario s = lf_schiphol(0, 0);
            si::ScenarioStep end;
            // The flight runs from 0 s, and the link ends at 3 s. The close then waits for 20
            // cycles of 10 ms without a running flight, about 200 ms, so the loss has been noticed
            // before the exit begins.
            end.atSeconds = 3;
            end.action = *c.end;
            s.steps.push_back(end);
            run(s, [&](Duration slept) {
                if (slept == g_mainLoopCycleForTest && !g_flightRunning && ++pausedCycles == 20) {
                    closeNow();
                }
            });
        }
        waitForTheEnd();
        EXPECT_TRUE(closed);
        EXPECT_FALSE(logHas("===> SimConnect request ac within range fails"));
        // Equal counts mean that the exit made no request that failed for want of a connection.
        EXPECT_EQ(g_simRequestErrors.load(), errorsAtTheClose.load());
        EXPECT_EQ(posted(), std::vector<ui::MessageId>{ui::MessageId::app2});
        nextRun();
    }
}

TEST_F(RunPhaseTest, TheLicenceTypeDecidesOnTheTimeShift)
{
    struct Case {
        const char* key;
        bool professional;
        bool simTime;  // the simulator's clock decides the shift: its three boxes stay disabled
        std::optional<std::string> daysStored;  // none: the simulator's clock decided
    };
    const Case cases[] = {
        {ztest::g_testStdKey, false, false, "0"},
        {ztest::g_testProKey, true, false, "1"},
        {ztest::g_testProKey, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.professional ? "professional" : "standard") + (c.simTime ? " with SIM_TIME" : ""));
        g_rtLicense = c.key;
        g_window.resetForRestart();
        // One day, two hours and three minutes: 1440 + 120 + 3 = 1563 minutes. A professional
        // licence keeps the day, so "1" is stored; a standard one drops the shift, so "0" is
        // stored.
        gf_splitTimeShift(g_minutesPerDay + 2 * g_minutesPerHour + 3);
        g_timeShiftMinutes = g_minutesPerDay + 2 * g_minutesPerHour + 3;
        // Stored as true in every case, so the "false" expected for a standard licence can only
        // come from the run itself.
        g_parKeepSimTimePar.value = true;
        g_parKeepSimTimePar.save();
        g_parSimTime.value = c.simTime;
        g_parSimTime.save();
        std::optional<std::string> keepStored;
        std::optional<std::string> daysStored;
        run(lf_schiphol(0, 0), [&](Duration) {
            // Read in the first cycle, before the exit can touch the settings. Plain variables are
            // enough: the run phase's thread writes them, and the test reads them after the join.
            if (mainLoopCycles == 1) {
                keepStored = storedValue("KEEP_SIM_TIME_PAR");
                daysStored = storedValue("TIME_SHIFT_DAYS");
            }
            if (mainLoopCycles == 2) {
                closeOnce();
            }
        });
        waitForTheEnd();
        EXPECT_EQ(keepStored, c.professional ? "true" : "false");
        if (c.daysStored) {
            EXPECT_EQ(daysStored, c.daysStored);
        }
        EXPECT_EQ(g_window.timeShiftControlsEnabled.load(), c.professional);
        for (const Control* box : std::initializer_list<const Control*>{&g_parTimeShiftDays, &g_parTimeShiftHours,
                                                                        &g_parTimeShiftMins}) {
            // The shift boxes need a professional licence and SIM_TIME off, while the two check
            // boxes below need only the licence.
            EXPECT_EQ(ui::isEnabled(box->controlId), c.professional && !c.simTime) << box->controlId;
        }
        EXPECT_EQ(ui::isEnabled(g_parSimTime.controlId), c.professional);
        EXPECT_EQ(ui::isEnabled(g_parKeepSimTimePar.controlId), c.professional);
        // A shorter reset than nextRun is enough, as this test checks no requests, log lines or
        // posted messages.
        gf_resetExitForTest();
        si::shutdown();
        gf_resetSimLink();
        g_flightRunning = false;
        closed = false;
        mainLoopCycles = 0;
    }
}

// With SIM_TIME a run follows the simulator's clock into the past; after a
// restart the new run asks for live traffic and weather until its own
// once-a-second task has read the simulator's clock again.
TEST_F(RunPhaseTest, ARestartSendsNoTimeShiftUntilTheSimulatorsClockSetsItAgain)
{
    g_rtLicense = ztest::g_testProKey;
    g_parSimTime.value = true;
    g_parSimTime.save();
    gf_applySimTimeSetting();  // as the start-up does
    std::atomic<std::int32_t> shiftOfTheFirstRun{0};
    run(lf_schiphol(0, 0), [&](Duration) {
        // The exchange returns the value held before: 0 at the first sleep with a shift, which
        // asks for the restart, and the shift itself at later sleeps, which ask for nothing.
        if (g_timeShiftMinutes.load() > 0 && shiftOfTheFirstRun.exchange(g_timeShiftMinutes.load()) == 0) {
            gf_requestExit(ExitReason::restart, 0);
        }
    });
    waitForTheEnd();
    ASSERT_GT(shiftOfTheFirstRun.load(), 0) << "the simulator's clock set a shift";
    ASSERT_EQ(posted(), std::vector<ui::MessageId>{ui::MessageId::app1}) << "a restart";

    si::shutdown();
    // From here on only the second run's requests are recorded. The test does not set
    // g_timeShiftMinutes itself, so a shift carried over from the first run would show in the
    // first offset.
    service().clearRequests();
    ui::headless::clearCalls();
    mainLoopCycles = 0;
    gf_applySimTimeSetting();
    run(lf_schiphol(0, 0), [&](Duration) {
        if (mainLoopCycles == 300) {
            closeOnce();
        }
    });
    waitForTheEnd();
    std::vector<std::string> offsets;
    for (const standin::RtRequestRecord& r : service().requests()) {
        if (const auto it = r.fields.find("toffset"); it != r.fields.end()) {
            offsets.push_back(r.path + " " + it->second);
        }
    }
    ASSERT_FALSE(offsets.empty());
    // The leading space makes ends_with compare the whole number: for a shift of 60, " 60" does
    // not match an offset of 160.
    const std::string shifted = " " + std::to_string(shiftOfTheFirstRun.load());
    const auto firstShifted =
        std::find_if(offsets.begin(), offsets.end(), [&](const std::string& o) { return o.ends_with(shifted); });
    ASSERT_NE(firstShifted, offsets.end()) << "the new run's task set the shift again";
    EXPECT_NE(firstShifted, offsets.begin()) << "the first request of the new run is live";
    // Allows exactly one change: every offset before the first shifted one is 0, and every one
    // from there on is the shift, with no falling back to live.
    for (auto it = offsets.begin(); it != offsets.end(); ++it) {
        EXPECT_TRUE(it < firstShifted ? it->ends_with(" 0") : it->ends_with(shifted)) << *it;
    }
}

TEST_F(RunPhaseTest, ARefusedLoginEndsTheProgramWithSystemError)
{
    // One refusal is enough: the program must end on it and not try the login again.
    service().forceStatus("/v4/auth", 402, 1);
    run(lf_schiphol(0, 0), [](Duration) {});
    waitForTheEnd();
    EXPECT_EQ(g_exitReason.load(), ExitReason::systemError);
    EXPECT_EQ(mainLoopCycles.load(), 0);
    EXPECT_FALSE(g_window.rtAuthenticated);
    EXPECT_TRUE(logHasPrefix("402: "));
    EXPECT_EQ(sleepsOf(g_exitSystemErrorExtraWait), 1U);
    EXPECT_EQ(posted(), std::vector<ui::MessageId>{ui::MessageId::app2});
}

TEST_F(RunPhaseTest, AFailedReaderShowsReaderErrorAndNoMainLoopStarts)
{
    service().forceStatus("/v4/nearestmetar", 400, 1000);  // the weather reader ends with a fault
    run(lf_schiphol(0, 0), [](Duration) {});
    waitForTheEnd();
    EXPECT_TRUE(g_rtReaderFailed);
    EXPECT_TRUE(logHas("Error Reader error"));
    EXPECT_EQ(g_exitReason.load(), ExitReason::systemError);
    EXPECT_EQ(mainLoopCycles.load(), 0);
    EXPECT_FALSE(logHas("No traffic in this region?"));
}

}  // namespace

TEST_F(RunPhaseTest, TheParkAirportListIsReadBeforeTheSimulatorLinkAndARereadIsServedInTheLoop)
{
    gf_resetAirportList();
    g_airports = {{"EHAM", "AMS", 52.308601, 4.763889, -11}, {"LOWW", "VIE", 48.110278, 16.569722, 600}};
    ztest::writeFile(g_myParkAirportsFile(), "EHAM,D4\n");
    std::atomic<bool> readBeforeTheLink{false};
    std::atomic<bool> asked{false};
    run(lf_schiphol(2, 0), [&](Duration slept) {
        // The flight loads only at 2 s, so there are polls before it. A list already filled at
        // such a poll was read before the flight, and the lock is needed because g_standsMutex
        // guards the list.
        if (slept == g_flightPollInterval && !g_flightRunning && !asked) {
            const std::lock_guard lock(g_standsMutex);
            readBeforeTheLink = g_parkAirports.size() == 1 && g_parkAirports.front().stand == "D4";
        }
        if (mainLoopCycles == 50 && !asked.exchange(true)) {
            // The file is written before the request is set, so the main loop finds the new lines
            // when it serves it. The button is disabled as a press would leave it, and the enabled
            // check at the end shows that the loop gave it back.
            ztest::writeFile(g_myParkAirportsFile(), "EHAM,D7\nLOWW\n");
            g_parReRead.setEnabled(false);
            g_rereadRequest = true;  // the "Re-read" button
        }
        // The main loop clears the request when it has served it. The limit of 6000 cycles, 60 s
        // on the test's clock, ends a run in which that never happens, so the test fails and does
        // not hang.
        if ((asked && !g_rereadRequest) || mainLoopCycles > 6000) {
            closeOnce();
        }
    });
    waitForTheEnd();
    EXPECT_TRUE(readBeforeTheLink);
    EXPECT_FALSE(g_rereadRequest) << "served by the main loop";
    {
        const std::lock_guard lock(g_standsMutex);
        ASSERT_EQ(g_parkAirports.size(), 2u);
        EXPECT_EQ(g_parkAirports.front().stand, "D7");
    }
    EXPECT_TRUE(ui::headless::control(g_parReRead.controlId)->enabled);
    // The log file is read directly here, so lines still held back have to be written out first.
    gf_flushLog();
    const std::string log = ztest::readFile(work() / g_logFileName);
    EXPECT_NE(log.find("park airports and stands are okay"), std::string::npos);
    gf_resetParkAirportState();
    gf_resetAirportList();
}

TEST_F(RunPhaseTest, TheAirportUnderTheUserIsLoadedBeforeTheMainLoopAndLeftWithItsLearnedFileAtTheExit)
{
    ztest::ParkLoadTest::useOneStandSchiphol();
    std::atomic<bool> loadedAtFirstCycle{false};
    run(lf_schiphol(0, 0), [&](Duration slept) {
        if (slept != g_mainLoopCycleForTest) {
            return;
        }
        if (mainLoopCycles == 1) {
            loadedAtFirstCycle = g_apfLoaded && g_parkAirport.code == "EHAM" && g_stands.size() == 1;
            // Without a recorded change the exit would have no reason to save, and the learned
            // file checked below would prove nothing.
            g_learnChanges = 1;  // something was learned during the stay
        }
        if (mainLoopCycles == 20) {
            closeOnce();
        }
    });
    waitForTheEnd();
    EXPECT_TRUE(loadedAtFirstCycle);
    EXPECT_TRUE(logHas("User aircraft on the ground at EHAM"));
    EXPECT_TRUE(logHas("The park airport is EHAM (AMS)"));
    // The exit left the park airport and saved what was learned.
    EXPECT_TRUE(std::filesystem::exists("airports/learned/thirdparty/Northwind Scenery/EHAM.xml"));
    EXPECT_FALSE(g_apfLoaded);
    EXPECT_EQ(g_parkAirport.code, "");
    EXPECT_EQ(posted(), std::vector<ui::MessageId>{ui::MessageId::app2});
    gf_resetParkAirportState();
    gf_resetAirportList();
}

TEST_F(RunPhaseTest, TheFirstPlanAtTheRunStartHoldsTheParkedTrafficTheReaderFetched)
{
    // Schiphol with a stand under each aircraft the service reports parked.
    gf_resetAirportList();
    g_airports = {{"EHAM", "AMS", 52.308601, 4.763889, -11}};
    std::string stands;
    for (const auto& p : standin::gf_defaultRtScenario().parked) {
        // Each stand lies exactly at the position of a parked aircraft, so every one of them can
        // be matched to a stand.
        stands += ztest::ParkLoadTest::parkpos(p.stand, p.position.lat, p.position.lon, 40);
    }
    using ztest::ParkLoadTest;
    ztest::writeFile("airports/my_thirdparty/EHAM.xml",
                     ParkLoadTest::apfText(ParkLoadTest::parameter("airport_name", "Amsterdam Schiphol") +
                                               ParkLoadTest::parameter("publisher", "Northwind Scenery") +
                                               ParkLoadTest::parameter("altitude", "-11"),
                                           stands));
    // A learned file that wants every stand filled.
    ztest::writeFile("airports/learned/thirdparty/Northwind Scenery/EHAM.xml",
                     ParkLoadTest::apfText(ParkLoadTest::parameter("parking_percentage", "100"), ""));
    // The type tables decide which aircraft the plan can place, so they hold the types used here
    // with their size categories; they are cleared at the end because they are globals.
    g_knownTypes = {"A20N", "A320", "A321", "B738", "B789", "B77W", "E175"};
    g_largeTypes = {"A20N", "A320", "A321", "B738", "E175"};
    g_heavyTypes = {"B789", "B77W"};
    std::atomic<bool> plannedAtFirstCycle{false};
    run(lf_schiphol(0, 0), [&](Duration slept) {
        if (slept != g_mainLoopCycleForTest) {
            return;
        }
        if (mainLoopCycles == 1) {
            // Checked in the first cycle only, since a plan seen later could have been made by the
            // main loop itself.
            plannedAtFirstCycle = g_apfLoaded && !g_staticPlan.empty();
        }
        if (mainLoopCycles == 2) {
            closeOnce();
        }
    });
    waitForTheEnd();
    EXPECT_TRUE(plannedAtFirstCycle) << "the plan made before the main loop holds the parked aircraft";
    const auto lines = logLines();
    // Takes the first such line, which belongs to the plan made at the start of the run; later
    // plans may write the line again with other counts.
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.ends_with(" parking positions from PT"); });
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(*first, "7 parking positions from PT") << "every reported aircraft with a callsign";
    g_knownTypes.clear();
    g_largeTypes.clear();
    g_heavyTypes.clear();
    gf_resetParkAirportState();
    gf_resetAirportList();
}
