/*
 * Runs the real main loop on the test's own thread under a test clock, steered by a script that is
 * called whenever the loop sleeps. The script plays the simulator and the user: it raises the
 * once-a-second flag, starts and stops the flight, makes requests and finally sets the stop flag.
 * A cycle lasts 10 ms of test time, so 100 cycles make a second; several tests raise the flag in
 * every cycle instead, and then each cycle counts as a second. Results are read from shared
 * globals, the log and the window, which keep their values between runs, so tests with several
 * cases reset them in between.
 */
#include "traffic/park_airport_fixture.h"
#include "airports/airport_list.h"
#include "airports/park_load_fixture.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "foundation/time/clock.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "foundation/time/week_slot.h"
#include "foundation/exit/exit_request.h"
#include "shell/exit/exit_sequence_start.h"
#include "window_state/gui_hand_over.h"
#include "shell/run/main_loop.h"
#include "shell/run/main_loop_end.h"
#include "shell/shell_run_fixture.h"
#include "window_state/window_requests.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/connection/sim_requests.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/decoding/live_decode_inputs.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/intake/live_intake.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/realtraffic/reader_stopped.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/intake/live_intake.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"
#include "traffic/tick/traffic_state.h"
#include "window_state/main_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// 2025-06-01 12:00:00 UTC, a Sunday.
constexpr std::int64_t startUnix = 1748779200;

class MainLoopTest : public ztest::ShellRunTest {
protected:
    void SetUp() override
    {
        ShellRunTest::SetUp();
        // A fixed start makes the times in the log predictable: the end of cycle 300 is 12:00:03.
        gf_setTestClock(SystemTime(std::chrono::seconds(startUnix)));
        g_flightRunning = false;
        // A flag left over from an earlier run would be counted as a second in the first cycle.
        g_secondTick = false;
        // No simulator runs here: with the link counted as failed the traffic
        // tick asks it for nothing (its requests would fail into a restart).
        g_simConnectFailed = true;
    }

    // Runs mainLoop on this thread; script runs at the end of each cycle that
    // sleeps (its number counted from 1), on this thread. The script ends the
    // loop by setting the stop flag.
    void runLoop(const std::function<void(int cycle)>& script)
    {
        // Other threads may sleep through the same hook; the id tells their sleeps from those of
        // the loop.
        const std::thread::id loopThread = std::this_thread::get_id();
        int cycle = 0;
        setOnSleep([&](SteadyTime, SteadyTime deadline) {
            if (std::this_thread::get_id() != loopThread) {
                return;
            }
            ++cycle;
            // Stored before the script runs, so index i belongs to cycle i + 1. Later runs append
            // to the list, so a test that compares deadlines of several runs has to clear it.
            deadlines.push_back(deadline);
            // The cycle's work is already done at this point, so what the script changes takes
            // effect in the next cycle.
            script(cycle);
        });
        mainLoop();
        // The hook refers to local variables of this function and must be gone before they are.
        setOnSleep({});
        // This counts sleeps: a cycle that is late and skips its sleep is not included.
        cycles = cycle;
    }

    // Log lines begin with a time, so only their end is compared.
    static std::size_t linesEndingWith(const std::vector<std::string>& lines, const std::string& end)
    {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(end); }));
    }

    std::vector<SteadyTime> deadlines;
    int cycles = 0;
};

// The flight stands still from cycle 300 to 650. The flag raised at 300 is not consumed in the
// pause, and those of 400, 500 and 600 only set it again, so the four become a single tick when
// the flight resumes.
TEST_F(MainLoopTest, AStoppedFlightPausesOnceAndTheFirstTickAfterItResumes)
{
    g_flightRunning = true;
    std::uint64_t slotSeenInPause = 0;
    runLoop([&](int c) {
        if (c % 100 == 0) {
            g_secondTick = true;  // the simulator's once-a-second reply
        }
        // One entry goes into each of the two position batches shortly before the pause, so that
        // the check for empty batches has something to prove.
        if (c == 299) {
            const std::lock_guard lock(g_simConnectMutex);
            g_positionFill->push_back(AiPositionUpdate{});
            g_positionSend->push_back(AiPositionUpdate{});
        }
        if (c == 300) {
            g_flightRunning = false;
        }
        // The slot is overwritten early in the pause and read 70 cycles later; a value other than
        // the 0 shows that the paused loop still refreshes it.
        if (c == 350) {
            g_weekSlotNow = 0;
        }
        if (c == 420) {
            slotSeenInPause = g_weekSlotNow;
        }
        if (c == 650) {
            g_flightRunning = true;
        }
        if (c == 1000) {
            g_stopRequested = true;
        }
    });
    const auto lines = logLines();
    EXPECT_EQ(linesEndingWith(lines, " Flight not running"), 1U);
    EXPECT_EQ(linesEndingWith(lines, " Flight resumed"), 1U);
    EXPECT_NE(logIndex("12:00:03 Flight not running"), -1);
    // A missing line has index -1, so this also fails if the flight never resumed. Cycle 650 ends
    // at 6.5 s, hence the time 12:00:06.
    EXPECT_GT(logIndex("12:00:06 Flight resumed"), logIndex("12:00:03 Flight not running"))
        << "the tick that waited through the pause is the first one consumed";
    EXPECT_TRUE(g_positionBatches[0].empty());
    EXPECT_TRUE(g_positionBatches[1].empty());
    EXPECT_EQ(slotSeenInPause, gf_currentWeekSlot().packed()) << "the week slot is refreshed while paused";
    // Ticks at cycles 100 and 200, the one pending through the pause, then 700, 800 and 900.
    EXPECT_EQ(g_loopSeconds.load(), 6);
    EXPECT_FALSE(g_flightPaused);
    EXPECT_EQ(cycles, 1000);
}

// Two records are handed over while the flight runs, while it is paused and after it has resumed,
// and each time the cycle right after must take in both.
TEST_F(MainLoopTest, DelayedBatchesReachIntakeInEveryCycleRunningOrPaused)
{
    g_flightRunning = true;
    // With the flag cleared beforehand, the true seen in cycle 1 can only have been set during the
    // run.
    gf_setMainLoopRunning(false);  // as the run phase leaves it
    auto handTwoRecords = [] {
        g_rtTrafficClient.live.assign(2, RtLiveRecord{});
        g_rtTrafficClient.handBatch(30);
    };
    std::vector<std::int64_t> taken;  // records taken in by the cycle after each hand-over
    std::vector<bool> running;        // the main-loop-running flag at cycles 1, 301 and 701
    double pausedBoxTop = 0;
    runLoop([&](int c) {
        // 301 is the first cycle to see the flight stopped at 300, and 701 lies well after its
        // return at 650.
        if (c == 1 || c == 301 || c == 701) {
            running.push_back(gf_mainLoopRunning());
        }
        if (c == 301) {
            // While running, the traffic tick refreshes the snapshot from the simulator.
            g_userSnapshot.latitude = 52.3086;
            g_userSnapshot.longitude = 4.7639;
        }
        if (c == 2 || c == 305 || c == 705) {
            // The count before the hand-over is stored first; one cycle later the entry is
            // replaced by the difference, here 2.
            taken.push_back(gf_intakeCount());
            handTwoRecords();
        }
        if (c == 3 || c == 306 || c == 706) {
            taken.back() = gf_intakeCount() - taken.back();
        }
        if (c % 100 == 0) {
            g_secondTick = true;
        }
        if (c == 300) {
            g_flightRunning = false;
        }
        // Read long after the position was set at 301 and before the flight returns, so the box
        // was moved by the paused loop.
        if (c == 500) {
            pausedBoxTop = g_rtTrafficClient.liveBox.top;
        }
        if (c == 650) {
            g_flightRunning = true;
        }
        if (c == 800) {
            g_stopRequested = true;
        }
    });
    EXPECT_EQ(running, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(taken, (std::vector<std::int64_t>{2, 2, 2}));
    // The upper edge lies 40 * 1.852 / 111.2, about 0.666 degrees, above the user's latitude,
    // which gives about 52.975.
    EXPECT_NEAR(pausedBoxTop, 52.3086 + 40 * 1.852 / 111.2, 1e-9) << "the query box follows the user while paused";
}

// The request has to end the loop both in its running and in its paused state, so the same script
// runs once for each.
TEST_F(MainLoopTest, AnExitRequestEndsTheLoopWithinOneCycle)
{
    for (const bool flight : {true, false}) {
        SCOPED_TRACE(flight ? "flight running" : "no flight");
        g_flightRunning = flight;
        {
            const MainLoopSide side;
            ASSERT_TRUE(side.claimed());
            runLoop([](int c) {
                if (c == 50) {
                    gf_requestExit(ExitReason::userClosedSim, 0);
                }
            });
        }
        EXPECT_EQ(cycles, 50) << "no cycle after the one that saw the request";
        // The exit runs on threads of its own, so the posted messages are read only when these
        // have finished.
        waitForExitThreads();
        EXPECT_EQ(posted(), std::vector<ui::MessageId>{ui::MessageId::app2});
        // Without this the second round would begin with the exit already requested.
        gf_resetExitForTest();
        ui::headless::clearCalls();
        deadlines.clear();
    }
}

TEST_F(MainLoopTest, ASlowCycleIsCaughtUpAndATickRebasesTheDeadline)
{
    struct Case {
        bool tick;
        std::chrono::milliseconds nextDeadline;  // of the first sleep after the stall, from cycle 1's deadline
    };
    // Cycle 21 takes 45 ms: without a tick cycles 21 to 24 run without sleeping,
    // and the grid of 10 ms is kept; a tick makes the next deadline now + 10 ms.
    for (const Case c : {Case{false, 240ms}, Case{true, 245ms}}) {
        // Counted from cycle 1's deadline, cycle 21 starts at 190 ms and ends at 235 ms. Without a
        // tick the deadlines at 200, 210, 220 and 230 have passed and the next sleep is until 240;
        // with one it is until 235 + 10 = 245.
        SCOPED_TRACE(c.tick ? "with a tick" : "without a tick");
        deadlines.clear();
        g_secondTick = false;
        runLoop([&](int cycle) {
            if (cycle == 20) {
                // Work handed over here runs inside the next cycle, so the delay falls within
                // cycle 21 and not into the sleep before it.
                gf_handToMainLoop("slow work", [&] {
                    gf_advanceTestSteadyClock(45ms);
                    g_secondTick = c.tick;
                });
            }
            if (cycle == 30) {
                g_stopRequested = true;
            }
        });
        // Index 20 is read below, so the test must stop here if there were fewer sleeps.
        ASSERT_GE(deadlines.size(), 21U);
        // The first 20 sleeps lie before the delay and must keep the even 10 ms step.
        for (std::size_t i = 1; i < 20; ++i) {
            EXPECT_EQ(deadlines[i] - deadlines[i - 1], 10ms) << i;
        }
        EXPECT_EQ(deadlines[20] - deadlines[0], c.nextDeadline);
        // The flag stays set after a run and would end the next one at once.
        g_stopRequested = false;
    }
}

// The script sets no stop flag: the failed reader's exit request ends the run. On the way one full
// reload is followed, asked for at 1200 s, half done at 1215 s and finished at 1230 s.
TEST_F(MainLoopTest, PeriodicTasksRunOnTheirSeconds)
{
    g_flightRunning = true;
    g_apfLoaded = true;
    g_parInitialLoadOnly.value = false;
    std::vector<std::int32_t> renewalAt60;
    bool requestedAt1200 = false;
    bool halfDoneAt1215 = false;
    bool collectingAt1215 = false;
    bool lockedAt1215 = false;
    bool parkedAskedAt1215 = false;
    // These two start as true because false is expected; if second 1230 were never seen, the
    // checks would fail. The flags above start as false for the same reason.
    bool halfDoneAt1230 = true;
    bool requestedAt1230 = true;
    std::string errorBefore1260;
    ztest::setParkAirport(ztest::g_testEham);
    const MainLoopSide side;
    runLoop([&](int) {
        // One simulated second per cycle; n is the seconds count after this cycle's tick.
        const std::int32_t n = g_loopSeconds;
        // At 60 s one of the 20 minutes has gone, which leaves 19; at 1200 s a new period begins
        // with 20.
        if (n == 60 || n == 1200) {
            renewalAt60.push_back(g_window.minutesToRenewal);
        }
        if (n == 1200) {
            requestedAt1200 = g_reloadRequested;
        }
        if (n == 1215) {
            halfDoneAt1215 = g_reloadHalfDone;
            collectingAt1215 = g_rtTrafficClient.collectIds;
            lockedAt1215 = g_parkingControlsLocked;
            parkedAskedAt1215 = gf_parkedTrafficAsked();
        }
        if (n == 1230) {
            halfDoneAt1230 = g_reloadHalfDone;
            requestedAt1230 = g_reloadRequested;
        }
        // Set just after the multiple of 30 at 1230, so the failure has to wait for 1260; second
        // 1259 shows that nothing is reported earlier.
        if (n == 1231) {
            g_rtReaderFailed = true;
        }
        if (n == 1259) {
            errorBefore1260 = g_window.text(&MainWindow::errorText);
        }
        g_secondTick = true;
    });
    EXPECT_EQ(renewalAt60, (std::vector<std::int32_t>{19, 20}));
    EXPECT_TRUE(requestedAt1200);
    EXPECT_TRUE(halfDoneAt1215);
    EXPECT_TRUE(collectingAt1215);
    EXPECT_TRUE(lockedAt1215);
    EXPECT_TRUE(parkedAskedAt1215) << "the reader fetches the parked traffic for the second step";
    EXPECT_FALSE(halfDoneAt1230);
    EXPECT_FALSE(requestedAt1230);
    // A failed reader ends the program at the next multiple of 30.
    EXPECT_EQ(errorBefore1260, "");
    EXPECT_EQ(g_window.text(&MainWindow::errorText), "1001: RT error");
    EXPECT_EQ(g_exitReason.load(), ExitReason::systemError);
    // The count still stands at 1260, so the loop ended in the second that reported the error.
    EXPECT_EQ(g_loopSeconds.load(), 1260);
}

// Two static aircraft go for different reasons at different times: DLH1* because its stand is the
// reserved one, and KLM1* because the live KLM1 is parked under the same callsign without the
// star.
TEST_F(MainLoopTest, TheParkedAircraftAreCountedAndKeptOffTheReservedStandAndDoubled)
{
    {
        const std::lock_guard lock(g_standsMutex);
        g_stands = {Stand("R1", {}, 52.30, 4.76, 0.0, 30.0, false, false, false),
                    Stand("R2", {}, 52.31, 4.76, 0.0, 30.0, false, false, false)};
        // Static aircraft refer to a stand by this number, while the reservation uses the name: R1
        // is stand 1, where DLH1* is parked.
        g_stands[0].number = 1;
        g_stands[1].number = 2;
        g_reservedStand = "R1";
    }
    // The aircraft counts as present in the simulator, and its object id serves as its key too,
    // which keeps the keys distinct.
    const auto staticOn = [](const char* callsign, std::int32_t stand, std::uint32_t objectId) {
        AircraftRecord r;
        r.callsign = callsign;
        r.key = static_cast<std::int32_t>(objectId);
        SimAircraft s(r, stand, StandPlace{}, false);
        s.simStatus = SimStatus::inSim;
        s.objectId = objectId;
        return s;
    };
    g_staticAircraft = {staticOn("DLH1*", 1, 501), staticOn("KLM1*", 2, 502)};
    AircraftRecord r;
    r.callsign = "KLM1";
    r.key = 0x400000;
    AiAircraft a(TrackPoint{}, r, 0);
    a.simStatus = SimStatus::inSim;
    // Being in the simulator, on the ground and parked, this is the one aircraft expected in the
    // parked count; the two statics are not included in it.
    a.objectId = 301;
    a.onGround = true;
    a.motionState = MotionState::parked;
    // Far from the user's aircraft: collision avoidance leaves it alone.
    a.lat = 10;
    g_liveAircraft = {a};
    g_flightRunning = true;
    std::vector<SimStatus> at14;
    std::vector<SimStatus> at60;
    std::vector<SimStatus> at61;
    std::int32_t parkedShownAt1 = -1;
    runLoop([&](int) {
        const std::int32_t n = g_loopSeconds;
        const auto statuses = [] {
            return std::vector<SimStatus>{g_staticAircraft[0].simStatus, g_staticAircraft[1].simStatus};
        };
        if (n == 1) {
            parkedShownAt1 = g_window.parkedLiveCount;
        }
        // 14 s is the last second before the first removal. 60 s shows that the double is still
        // there, one second before its own task is due.
        if (n == 14) {
            at14 = statuses();
        }
        if (n == 60) {
            at60 = statuses();
        }
        if (n == 61) {
            at61 = statuses();
            g_stopRequested = true;
        }
        g_secondTick = true;
    });
    EXPECT_EQ(parkedShownAt1, 1);
    EXPECT_EQ(at14, (std::vector<SimStatus>{SimStatus::inSim, SimStatus::inSim}));
    EXPECT_EQ(at60, (std::vector<SimStatus>{SimStatus::beingRemoved, SimStatus::inSim})) << "off the reserved stand at 15 s";
    EXPECT_EQ(at61, (std::vector<SimStatus>{SimStatus::beingRemoved, SimStatus::beingRemoved}))
        << "the live aircraft's static double at 61 s";
    gf_resetTrafficState();
    const std::lock_guard lock(g_standsMutex);
    g_reservedStand.clear();
}

// Choosing and loading are two runs of the same 16-second task: the first picks EHAM, the second,
// at 32 s, loads its stands.
TEST_F(MainLoopTest, TheParkAirportIsChosenAtSixteenSecondsAndLoadedSixteenSecondsLater)
{
    ztest::ParkLoadTest::useOneStandSchiphol();
    {
        // On the ground at Schiphol: the traffic tick copies this once a second.
        const std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft.latitude = 52.3086;
        g_userAircraft.longitude = 4.7639;
    }
    g_userOnGround = true;
    g_userGroundKnown = true;
    g_flightRunning = true;
    const MainLoopSide side;
    std::vector<std::string> chosen;  // the park airport at the end of each second
    std::vector<bool> loaded;
    runLoop([&](int) {
        const std::int32_t n = g_loopSeconds;
        // The first cycle ends with the count at 0 and is left out, so index i holds the state at
        // second i + 1; chosen[15] is second 16.
        if (n >= 1) {
            chosen.push_back(g_parkAirport.code);
            loaded.push_back(g_apfLoaded);
        }
        // Eight seconds beyond the loading, to see that the loaded airport is kept.
        if (n == 40) {
            g_stopRequested = true;
        }
        g_secondTick = true;
    });
    ASSERT_EQ(chosen.size(), 40u);
    EXPECT_EQ(chosen[14], "") << "at 15 s";
    EXPECT_EQ(chosen[15], "EHAM") << "chosen at 16 s";
    EXPECT_FALSE(loaded[30]) << "at 31 s";
    EXPECT_TRUE(loaded[31]) << "loaded at 32 s";
    EXPECT_EQ(g_stands.size(), 1u);
    EXPECT_TRUE(loaded.back()) << "kept on the ground";
    gf_resetTrafficState();
    gf_resetAirportList();
}

// The reload finishes in both cases, but the static aircraft are adjusted only when the park
// airport has stands.
TEST_F(MainLoopTest, TheSecondReloadStepAdjustsTheStaticParkingOfAParkAirportWithStands)
{
    struct Case {
        const char* name;
        bool stands;
        bool adjusted;
    };
    const Case cases[] = {{"stands loaded", true, true}, {"no stands", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share the globals, so the stands and aircraft of the first must be gone
        // before the second is set up.
        gf_resetTrafficState();
        ztest::setParkAirport(ztest::g_testEham);
        if (c.stands) {
            const std::lock_guard lock(g_standsMutex);
            g_stands = {Stand("S1", {}, 52.30, 4.76, 0.0, 30.0, false, false, false)};
            g_stands[0].number = 1;
        }
        AircraftRecord r;
        r.callsign = "KLM1*";
        r.key = 5;
        SimAircraft learned(r, 1, StandPlace{52.30, 4.76, 0}, false);
        learned.simStatus = SimStatus::inSim;
        learned.objectId = 501;
        g_staticAircraft = {learned};
        // RT_PARKTRAFFIC_ONLY switched on: the adjustment drops every learned static.
        g_parRtParktrafficOnly.value = true;
        g_parkTrafficOnlySwitched = true;
        // The request is made up front, so the first step falls at 15 s and the second at 30 s;
        // the script stops at 31 s.
        g_reloadRequested = true;
        g_flightRunning = true;
        // The count goes on from the run before, so it is set back to make the steps of each case
        // fall on the same seconds.
        g_loopSeconds = 0;
        const MainLoopSide side;
        runLoop([&](int) {
            if (g_loopSeconds == 31) {
                g_stopRequested = true;
            }
            g_secondTick = true;
        });
        g_stopRequested = false;
        EXPECT_FALSE(g_reloadRequested);
        // Without stands the switch stays marked as not yet handled and the learned aircraft stays
        // in the simulator.
        EXPECT_EQ(g_parkTrafficOnlySwitched.load(), !c.adjusted);
        EXPECT_EQ(g_staticAircraft[0].simStatus, c.adjusted ? SimStatus::beingRemoved : SimStatus::inSim);
    }
    g_parRtParktrafficOnly.value = false;
    g_parkTrafficOnlySwitched = false;
    gf_resetTrafficState();
}

// The flight runs for 150 cycles with a single second tick, raised at 100, and is then paused.
// Three requests wait from the start and are served on that tick; the traffic tick itself runs in
// each cycle of the flight.
TEST_F(MainLoopTest, TheTrafficTicksWhileAFlightRunsAndTheWindowsRequestsAreServedOnTheSecond)
{
    TrackPoint p;
    AircraftRecord r;
    for (const char* callsign : {"KLM1", "BLK1", "BLK1"}) {
        r.callsign = callsign;
        // The list grows with each pass, so keys and object ids differ: KLM1 gets 301 and the two
        // BLK1 get 302 and 303.
        r.key = 0x400000 + static_cast<std::int32_t>(g_liveAircraft.size());
        AiAircraft a(p, r, 0);
        a.simStatus = SimStatus::inSim;
        a.objectId = 301 + static_cast<std::uint32_t>(g_liveAircraft.size());
        // Far from the user's aircraft: collision avoidance leaves them alone.
        a.lat = 10;
        g_liveAircraft.push_back(a);
    }
    r.callsign = "DLH1*";
    r.key = 1;
    g_staticAircraft.emplace_back(r, 0, StandPlace{}, false);
    g_staticAircraft.back().simStatus = SimStatus::inSim;
    g_staticAircraft.back().objectId = 501;
    g_parBlockCallsign.assign("BLK1");
    g_parCallsign2Objectid.assign("KLM1");
    g_parInitialLoadOnly.value = false;
    g_blockCallsignRequest = true;
    g_flushStaticRequest = true;
    g_showObjectIdRequest = true;
    g_flightRunning = true;
    std::int32_t ticksAtTheSecond = 0;
    std::int64_t intakeBefore = 0;
    runLoop([&](int c) {
        if (c == 100) {
            // Read before the second tick is raised, so it holds exactly the ticks of the first
            // 100 cycles.
            ticksAtTheSecond = g_trafficTicks;
            g_secondTick = true;
        }
        // The intake count is taken in the same step that stops the flight, so the one record
        // added here must be taken in by the paused loop.
        if (c == 150) {
            g_flightRunning = false;
            intakeBefore = gf_intakeCount();
            const std::lock_guard lock(g_trafficBufferMutex);
            g_delayedTraffic.push_back(RtLiveRecord{});
        }
        if (c == 260) {
            g_stopRequested = true;
        }
    });
    EXPECT_EQ(ticksAtTheSecond, 100) << "one tick a cycle";
    EXPECT_EQ(g_trafficTicks, 150) << "none while no flight runs";
    EXPECT_EQ(gf_intakeCount(), intakeBefore + 1) << "delayed traffic is still taken in while paused";
    {
        const std::lock_guard lock(g_simConnectMutex);
        EXPECT_EQ(g_aiRemoveQueue, (std::vector<std::uint32_t>{501, 302}))
            << "statics flushed, then the first blocked aircraft, one per 100 ms";
    }
    // It was set to false above, so the run itself has switched it on.
    EXPECT_TRUE(g_parInitialLoadOnly.value);
    EXPECT_EQ(g_window.text(&MainWindow::objectIdText), "= 301");
    EXPECT_FALSE(g_blockCallsignRequest);
    EXPECT_FALSE(g_flushStaticRequest);
    EXPECT_FALSE(g_showObjectIdRequest);
    // 301 and 303 are counted; 302 is being removed, and the static 501 is not a live aircraft.
    EXPECT_EQ(g_window.liveCount, 2) << "recounted while paused: in the simulator and not being removed";
    gf_resetTrafficState();
    g_parBlockCallsign.assign("");
    g_parCallsign2Objectid.assign("");
}

// The count runs from 0 to 86399: the tick that would make it 86400 sets it to 0.
TEST_F(MainLoopTest, TheCountStartsAgainAfterADay)
{
    g_flightRunning = true;
    std::vector<std::int32_t> counts;
    runLoop([&](int c) {
        if (c == 1) {
            // The handed work runs before the cycle counts its tick, so cycle 2 ends with 86399
            // and not with 86398.
            gf_handToMainLoop("near the end of a day", [] { g_loopSeconds = 86398; });
        }
        counts.push_back(g_loopSeconds);
        if (c == 5) {
            g_stopRequested = true;
        }
        g_secondTick = true;
    });
    EXPECT_EQ(counts, (std::vector<std::int32_t>{0, 86399, 0, 1, 2}));
}

// The shift follows the simulator's clock only for a professional licence with SIM_TIME on, and
// only if the clock moved by 30 s or more in either direction since it was last seen.
TEST_F(MainLoopTest, ASimulatorClockJumpRealignsTheTimeShift)
{
    struct Case {
        const char* name;
        bool professional;
        bool simTime;
        std::int64_t simBehindNow;  // seconds the simulator's clock is behind the real time
        std::int64_t jump;          // seconds since the clock was last seen
        std::int32_t shift;         // minutes afterwards (-1: unchanged)
    };
    // The new shift is the lag in whole minutes: 3600 s give 60, and 659 s give 10 because the
    // remaining 59 s are dropped. A simulator that is ahead gives 0.
    const Case cases[] = {
        {"an hour back", true, true, 3600, 3600, 60},
        {"a jump of 30 s back", true, true, 659, -30, 10},
        {"29 s is no jump", true, true, 7200, 29, -1},
        {"the simulator ahead", true, true, -600, 600, 0},
        {"standard licence", false, true, 3600, 3600, -1},
        {"SIM_TIME off", true, false, 3600, 3600, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 7 minutes lets the checks tell an untouched shift from one that was set to
        // 0.
        gf_splitTimeShift(7);
        g_timeShiftMinutes = 7;
        g_rtProfessional = c.professional;
        g_parSimTime.value = c.simTime;
        g_flightRunning = true;
        const std::int64_t sim = gf_nowUnixSeconds() - c.simBehindNow;
        g_simTimeUnix = sim;
        // A negative jump puts the last seen time after the present one, so the clock appears to
        // have gone back.
        g_simTimeLastSeen = sim - c.jump;
        // Raised before the run, so the first cycle consumes it; the script needs only two cycles.
        g_secondTick = true;
        runLoop([](int c) {
            if (c == 2) {
                g_stopRequested = true;
            }
        });
        g_stopRequested = false;
        EXPECT_EQ(g_timeShiftMinutes.load(), c.shift < 0 ? 7 : c.shift);
        if (c.professional && c.simTime) {
            // The last seen time moves on even when 29 s is too little for a jump; otherwise small
            // steps would add up to one.
            EXPECT_EQ(g_simTimeLastSeen.load(), sim);
        }
    }
}

// 119 s make 1 minute, and the same distance the other way makes 0. 40 days would be 57600 minutes
// and are cut to the limit.
TEST(SimTimeShift, WholeMinutesTowardZeroAndNeverNegative)
{
    EXPECT_EQ(gf_simTimeShiftMinutes(1000, 1000), 0);
    EXPECT_EQ(gf_simTimeShiftMinutes(1119, 1000), 1);
    EXPECT_EQ(gf_simTimeShiftMinutes(1000, 1119), 0);
    EXPECT_EQ(gf_simTimeShiftMinutes(40LL * 86400, 0), g_timeShiftLimitMinutes);
    // The minutes left run from 20 down to 1 and start again at 20: 1140 s are 19 minutes, which
    // leaves 1, and 1200 s begin a new period.
    EXPECT_EQ(gf_minutesToRenewal(0), 20);
    EXPECT_EQ(gf_minutesToRenewal(60), 19);
    EXPECT_EQ(gf_minutesToRenewal(1140), 1);
    EXPECT_EQ(gf_minutesToRenewal(1200), 20);
}

}  // namespace
