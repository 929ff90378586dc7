/*
 * Drives the exit sequence from gf_requestExit to the message posted to the window: app2 when the
 * program ends, app1 when it restarts. The sequence runs on a thread of its own, so a test makes
 * its request, waits with waitForExitThreads and then reads the global state, the log and the
 * recorded sleeps. Several tests hook into those sleeps to act at a chosen point of the exit. The
 * exit state is global, so a test that runs several exits in a loop resets it and clears the
 * recorded calls after each one.
 */
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "liveries/index/livery_index.h"
#include "liveries/index/livery_index_reset.h"
#include "liveries/index/livery_processing.h"
#include "liveries/index/livery_views.h"
#include "liveries/regcodes/inline_regcodes.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/scan/livery_data.h"
#include "foundation/exit/exit_request.h"
#include "shell/exit/exit_sequence_start.h"
#include "shell/exit/final_exit.h"
#include "window_state/gui_hand_over.h"
#include "shell/run/main_loop.h"
#include "shell/run/main_loop_end.h"
#include "shell/exit/program_threads.h"
#include "shell/shell_run_fixture.h"
#include "window_state/status_line.h"
#include "window_state/window_requests.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/realtraffic/reader_stopped.h"
#include "traffic/realtraffic/rt_client.h"
#include "window_state/main_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <thread>

namespace {

using ui::MessageId;
using namespace std::chrono_literals;

class FinalExitTest : public ztest::ShellRunTest {
protected:
    std::string statusText() const { return g_window.text(&MainWindow::statusText); }
    std::string errorText() const { return g_window.text(&MainWindow::errorText); }

    // Counts the exits that were started for whatever reason, so a second one shows even when a
    // test cannot know which reason it had.
    std::size_t exitingLines() const
    {
        std::size_t n = 0;
        for (const std::string& l : logLines()) {
            n += l.starts_with("Exiting: ") ? 1 : 0;
        }
        return n;
    }
};

TEST_F(FinalExitTest, TwoRequestsAtOnceStartOneExitThread)
{
    // The latch lets both threads go only when both have arrived, so that their requests come as
    // close together as possible.
    std::latch start(2);
    std::atomic<int> asked{0};
    // The exit thread holds at its first wait until both requests were made,
    // so the second one surely arrives while the first exit runs.
    setOnSleep([&asked](SteadyTime, SteadyTime) {
        while (asked.load() < 2) {
            std::this_thread::yield();
        }
    });
    auto ask = [&start, &asked](ExitReason reason) {
        start.arrive_and_wait();
        gf_requestExit(reason, 0);
        // Counted once the request has returned, whether it was accepted or not. The exit thread
        // is held until the count is 2, so gf_requestExit must return without waiting for that
        // thread, or this test would hang.
        ++asked;
    };
    std::thread reader(ask, ExitReason::systemError);
    std::thread closeBox(ask, ExitReason::userClosedSim);
    reader.join();
    closeBox.join();
    waitForExitThreads();

    EXPECT_EQ(exitingLines(), 1U);
    // Either thread may win, so the expected reason is read from g_exitReason and not fixed.
    const std::string winner(gf_exitReasonText(g_exitReason.load()));
    EXPECT_EQ(logCount("Exiting: " + winner), 1U);
    EXPECT_EQ(posted(), std::vector<MessageId>{MessageId::app2});
    EXPECT_FALSE(g_exiting) << "a final exit clears the flag before its close";
}

TEST_F(FinalExitTest, EachReasonLeavesTheSettingsAsItSays)
{
    struct Case {
        ExitReason reason;
        bool simTime;
        bool keepSimTimePar;
        // Expected afterwards.
        bool destinationKept;  // DESTINATION and BLOCK_CALLSIGN
        const char* simTimeStored;
        bool shiftKept;
        bool scansKept;
        MessageId message;
    };
    // The rows show how the settings depend on each other. SIM_TIME keeps its value on a restart
    // or with KEEP_SIM_TIME_PAR; otherwise it is stored as false, as in the third row. The time
    // shift survives under the same condition, but only if SIM_TIME is off: the second row keeps
    // it, the first does not. DESTINATION and BLOCK_CALLSIGN survive the restarts only, and the
    // scan boxes are switched off by a plain restart alone.
    const Case cases[] = {
        {ExitReason::simWasClosed, true, true, false, "true", false, true, MessageId::app2},
        {ExitReason::simWasClosed, false, true, false, "false", true, true, MessageId::app2},
        {ExitReason::userClosedSim, true, false, false, "false", false, true, MessageId::app2},
        {ExitReason::systemError, false, false, false, "false", false, true, MessageId::app2},
        {ExitReason::restart, true, false, true, "true", false, false, MessageId::app1},
        {ExitReason::restart, false, false, true, "false", true, false, MessageId::app1},
        {ExitReason::restartIpp, true, true, true, "true", false, true, MessageId::app1},
        {ExitReason::restartIpp, false, true, true, "false", true, true, MessageId::app1},
    };
    for (const Case& c : cases) {
        const std::string reason(gf_exitReasonText(c.reason));
        SCOPED_TRACE(reason + (c.simTime ? " with SIM_TIME" : "") + (c.keepSimTimePar ? " KEEP_SIM_TIME_PAR" : ""));
        // Some reasons come twice in the table, and each count below expects one line, so every
        // case gets a newly opened log.
        g_log.close();
        gf_openLog();
        g_parDestination.set("EHAM");
        g_parBlockCallsign.set("KLM1234");
        // One day, two hours and three minutes, which are the 1, 2 and 3 expected below when the
        // shift is kept.
        gf_splitTimeShift(g_minutesPerDay + 2 * g_minutesPerHour + 3);
        g_timeShiftActive = true;
        // Both boxes are stored as on, so a stored "false" afterwards can only come from the exit.
        for (CheckBoxParameter* p : {&g_parScanLiveries, &g_parScanAirports}) {
            p->value = true;
            p->save();
        }
        g_parSimTime.value = c.simTime;
        g_parSimTime.save();
        g_parKeepSimTimePar.value = c.keepSimTimePar;
        g_parKeepSimTimePar.save();

        gf_requestExit(c.reason, 0);
        waitForExitThreads();

        const bool restart = gf_isRestart(c.reason);
        EXPECT_EQ(logCount("Exiting: " + reason), 1U);
        EXPECT_EQ(storedValue("DESTINATION"), c.destinationKept ? "EHAM" : "");
        EXPECT_EQ(storedValue("BLOCK_CALLSIGN"), c.destinationKept ? "KLM1234" : "");
        EXPECT_EQ(storedValue("SIM_TIME"), c.simTimeStored);
        EXPECT_EQ(storedValue("TIME_SHIFT_DAYS"), c.shiftKept ? "1" : "0");
        EXPECT_EQ(storedValue("TIME_SHIFT_HOURS"), c.shiftKept ? "2" : "0");
        EXPECT_EQ(storedValue("TIME_SHIFT_MINS"), c.shiftKept ? "3" : "0");
        EXPECT_EQ(storedValue("SCAN_LIVERIES"), c.scansKept ? "true" : "false");
        EXPECT_EQ(storedValue("SCAN_AIRPORTS"), c.scansKept ? "true" : "false");
        EXPECT_EQ(g_timeShiftActive.load(), restart) << "a final exit ends the shift";
        EXPECT_EQ(g_restarting.load(), restart);
        EXPECT_EQ(posted(), std::vector<MessageId>{c.message});
        EXPECT_EQ(logCount("User closed Zavik"), c.reason == ExitReason::userClosedSim ? 1U : 0U);
        // Among these reasons only the close by the user leaves the stop flag set.
        EXPECT_EQ(g_stopRequested.load(), c.reason == ExitReason::userClosedSim);
        EXPECT_EQ(logCount("Prepare for a restart ..."), c.reason == ExitReason::restart ? 1U : 0U);
        EXPECT_EQ(sleepsOf(g_exitSystemErrorExtraWait), c.reason == ExitReason::systemError ? 1U : 0U);
        EXPECT_EQ(sleepsOf(g_exitAfterRemovalWait), 1U) << "no countdown for a delay of 0";
        EXPECT_FALSE(g_exiting);

        // The posted messages, the sleeps and the error text add up or stay on from one exit to
        // the next, so they are cleared before the next case counts its own.
        gf_resetExitForTest();
        ui::headless::clearCalls();
        clearSleeps();
        gf_clearError();
    }
}

TEST_F(FinalExitTest, OnlyASessionIsEndedAndOnlyThenTheReadersAreWaitedFor)
{
    for (const bool session : {false, true}) {
        SCOPED_TRACE(session ? "with a session" : "without a session");
        gf_resetRtTraffic();
        gf_resetRtWeather();
        service().clearRequests();
        if (session) {
            gf_rtLogin();
            // The login has worked if the client holds a GUID. Without this check a failed login
            // would look like the case without a session.
            ASSERT_FALSE(g_rtWeatherClient.guidCopy().empty());
        }
        gf_requestExit(ExitReason::simWasClosed, 0);
        waitForExitThreads();
        EXPECT_EQ(sleepsOf(g_exitReaderStopWait), session ? 1U : 0U);
        EXPECT_EQ(service().requestsTo("/v4/deauth").size(), session ? 1U : 0U);
        // Without a session the stop flags stay down, the wait for the readers is left out and no
        // request goes to the service.
        EXPECT_EQ(g_rtTrafficClient.stop.load(), session);
        EXPECT_EQ(g_rtWeatherClient.stop.load(), session);
        gf_resetExitForTest();
        clearSleeps();
    }
}

TEST_F(FinalExitTest, TheRestartCountdownCountsEverySecondAndEndsWithWmApp1)
{
    std::vector<std::string> shown;
    // The hook gets the start and the end of each sleep, and the length tells the waits apart:
    // only sleeps of one countdown step are noted here. The list needs no lock, since it is read
    // after the exit thread has ended.
    setOnSleep([&](SteadyTime now, SteadyTime deadline) {
        if (deadline - now == g_restartCountdownStep && statusText().starts_with("Restarting")) {
            shown.push_back(statusText());
        }
    });
    gf_requestExit(ExitReason::restart, 3);
    waitForExitThreads();
    EXPECT_NE(logIndex("Restarting after 3 seconds"), -1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Restarting after 3 seconds", "Restarting after 2 seconds",
                                               "Restarting after 1 second"}));
    EXPECT_EQ(posted(), std::vector<MessageId>{MessageId::app1});
    EXPECT_FALSE(g_exiting);
    // A restart that went through puts the reason back, ready for the next run.
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);
}

TEST_F(FinalExitTest, ACloseDuringTheRestartCountdownTakesOver)
{
    std::atomic<bool> closed{false};
    setOnSleep([&](SteadyTime, SteadyTime) {
        // The close is asked for from inside the countdown, at its third step (10, 9, 8). The
        // exchange lets this happen only once, because the waits of the second exit call the same
        // hook while the status line may still show the old text.
        if (statusText() == "Restarting after 8 seconds" && !closed.exchange(true)) {
            gf_requestExit(ExitReason::userClosedSim, 0);  // the close box
        }
    });
    gf_requestExit(ExitReason::restart, 10);
    // Wait for the second request first, so that waitForExitThreads covers both exits.
    ASSERT_TRUE(ztest::RtStandinTest::waitFor([&] { return closed.load(); }));
    waitForExitThreads();

    const std::ptrdiff_t restart = logIndex("Exiting: RESTART");
    const std::ptrdiff_t countdown = logIndex("Restarting after 10 seconds");
    const std::ptrdiff_t close = logIndex("Exiting: USER CLOSED SIM");
    // logIndex gives -1 for a line that is not there. With the first index known to be real, each
    // "greater than" below proves that its line exists as well as its place in the order.
    ASSERT_NE(restart, -1);
    EXPECT_GT(countdown, restart);
    EXPECT_GT(close, countdown);
    EXPECT_GT(logIndex("User closed Zavik"), close);
    EXPECT_EQ(exitingLines(), 2U);
    EXPECT_EQ(posted(), std::vector<MessageId>{MessageId::app2}) << "the interrupted restart posts nothing";
    EXPECT_EQ(g_exitReason.load(), ExitReason::userClosedSim);
    EXPECT_FALSE(g_restarting);
    EXPECT_FALSE(g_exiting);
}

TEST_F(FinalExitTest, AFailureInsideTheExitIsReportedAndTheWindowStillCloses)
{
    // A reason without a text makes the exit sequence throw at its first step.
    gf_requestExit(static_cast<ExitReason>(9), 0);
    waitForExitThreads();
    EXPECT_EQ(errorText(), "FinalExit: ExitReason has no text");
    EXPECT_EQ(posted(), std::vector<MessageId>{MessageId::app2});
    EXPECT_TRUE(g_exiting) << "no second exit thread may start while the window closes";
    EXPECT_TRUE(g_stopRequested) << "every program loop ends";

    // The failed exit has left g_exiting set, so this request is turned down: no thread starts and
    // no second message is posted.
    gf_requestExit(ExitReason::userClosedSim, 0);
    EXPECT_EQ(gf_runningProgramThreads().size(), 0U);
    EXPECT_EQ(posted().size(), 1U);
}

TEST_F(FinalExitTest, TheAircraftListsAreLeftAloneUntilTheMainLoopHasEnded)
{
    // The object stands for a running main loop as long as it lives. It is held by pointer so that
    // the test can end it midway with reset().
    auto side = std::make_unique<MainLoopSide>();
    ASSERT_TRUE(side->claimed());
    gf_requestExit(ExitReason::userClosedSim, 0);
    EXPECT_FALSE(gf_claimMainLoopSide()) << "no run starts once an exit began";

    ASSERT_TRUE(ztest::RtStandinTest::waitFor([&] { return sleepsOf(g_exitBeforeRemovalWait) == 1; }));
    // The exit has reached its wait before the removal. This pause gives it time to go on wrongly;
    // without it the zero below might only mean that the exit had not got that far.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sleepsOf(g_exitAfterRemovalWait), 0U) << "the exit waits for the main loop";
    EXPECT_EQ(logCount("User closed Zavik"), 0U);

    // Giving up the claim is what lets the exit go on to the removal and the lines after it.
    side.reset();  // the main loop ended
    waitForExitThreads();
    EXPECT_EQ(sleepsOf(g_exitAfterRemovalWait), 1U);
    EXPECT_EQ(logCount("User closed Zavik"), 1U);
    EXPECT_EQ(posted(), std::vector<MessageId>{MessageId::app2});
}

TEST_F(FinalExitTest, TheRestartResetLeavesTheNamedState)
{
    // Each value set from here on differs from the one expected after the restart, so a reset that
    // is left out shows up.
    g_secondTick = true;
    g_rtReaderFailed = true;
    g_flightPaused = true;
    g_rtProfessional = true;
    g_reloadRequested = true;
    g_loopSeconds = 77;
    g_reloadHalfDone = true;
    g_blockCallsignRequest = true;
    g_showObjectIdRequest = true;
    g_flightRunning = true;
    g_userGroundKnown = true;
    g_userSnapshot.latitude = 52.3;
    g_window.qnhShown = 1017;
    g_rtTrafficClient.lastDataTime = 1234.5;
    g_parLateralRange.value = 25;
    gf_setLateralRange(80);
    // The range in use is now 80 while the setting says 25. The 25 expected after the restart can
    // therefore only come from the setting, not from the old run.
    g_parLateralRange.value = 25;
    gf_showError("an old error");
    // "Flush static" clicked while no flight runs: the request is the old run's.
    g_parFlushStatic.setEnabled(true);
    ASSERT_TRUE(ui::headless::click(g_parFlushStatic.controlId));
    // Make sure the click got through, or the check after the restart would pass without a request
    // ever having been made.
    ASSERT_TRUE(g_flushStaticRequest);
    std::atomic<bool> handedOverRan{false};
    gf_handToMainLoop("late work of the old run", [&handedOverRan] { handedOverRan = true; });

    gf_requestExit(ExitReason::restart, 0);
    waitForExitThreads();

    EXPECT_FALSE(g_secondTick);
    EXPECT_FALSE(g_rtReaderFailed);
    EXPECT_FALSE(g_flightPaused);
    EXPECT_FALSE(g_rtProfessional);
    EXPECT_FALSE(g_reloadRequested);
    EXPECT_EQ(g_loopSeconds.load(), 0);
    EXPECT_FALSE(g_reloadHalfDone);
    EXPECT_FALSE(g_blockCallsignRequest);
    EXPECT_FALSE(g_showObjectIdRequest);
    EXPECT_FALSE(g_flushStaticRequest) << "the next run's first second flushes nothing";
    EXPECT_FALSE(g_flightRunning);
    EXPECT_FALSE(g_userGroundKnown);
    EXPECT_EQ(g_userSnapshot.latitude, 0);
    EXPECT_EQ(g_window.qnhShown.load(), 0) << "the next run waits for a QNH again";
    EXPECT_EQ(g_rtTrafficClient.lastDataTime.load(), 0);
    EXPECT_EQ(g_lateralRangeNm.load(), 25);
    // The request radius follows the range: 25 nautical miles of 1852 m are 46300 m, and with the
    // margin of 10000 m that makes 56300 m.
    EXPECT_EQ(g_requestRadiusM.load(), 25 * 1852 + 10000);
    EXPECT_EQ(errorText(), "");
    EXPECT_TRUE(gf_handedOverWorkNames().empty()) << "the old run's work is dropped";
    // Running the queue by hand shows that the work is really gone and not just missing from the
    // list of names.
    EXPECT_EQ(gf_runHandedOverWork(), 0U);
    EXPECT_FALSE(handedOverRan);
    EXPECT_EQ(g_exitReason.load(), ExitReason::notYetSet);
    EXPECT_FALSE(g_exiting);
    EXPECT_FALSE(g_stopRequested);
    EXPECT_TRUE(g_restarting) << "read by the next start-up";
}

TEST_F(FinalExitTest, OnlyARestartAfterTheSimulatorSwitchEmptiesTheLiveryTables)
{
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "after the switch" : "another restart");
        gf_resetLiveryIndex();
        // One livery is enough to put an entry into each of the four tables checked below.
        g_scannedLiveries = {LiveryData(0, "KLM", "B738", false, "KLM 738", "PH-BXA", false)};
        gf_buildLiveryIndex();
        gf_buildAirlineLiveryMaps();
        gf_buildTypeLiveryMaps();
        gf_collectInlineRegcodes();
        g_scannedLiveries.clear();
        g_scannedLiveriesProcessed = true;
        // This flag is the only difference between the two cases. Unset, the tables and the
        // processed flag outlast the restart; set, the tables are emptied and the processed flag
        // is taken back.
        g_liveryResetPending = switched;

        gf_requestExit(ExitReason::restartIpp, 0);
        waitForExitThreads();

        EXPECT_EQ(g_liveryIndex.empty(), switched);
        EXPECT_EQ(g_paxLiveriesByAirline.empty(), switched);
        EXPECT_EQ(g_liveriesByType[g_paxLiveries].empty(), switched);
        EXPECT_EQ(g_regcodeTitles.empty(), switched);
        EXPECT_EQ(g_scannedLiveriesProcessed.load(), !switched) << "the next start-up builds them again";
        EXPECT_FALSE(g_liveryResetPending) << "served";
        gf_resetExitForTest();
        ui::headless::clearCalls();
        clearSleeps();
    }
    // Leaves no livery behind for the tests that follow.
    gf_resetLiveryIndex();
}

TEST_F(FinalExitTest, AStragglingReaderTurnsARestartIntoAFinalExit)
{
    // A reader that does not end on its stop flag (stuck in a request, say).
    std::atomic<bool> release{false};
    gf_startProgramThread("traffic reader", [&release] {
        while (!release) {
            std::this_thread::sleep_for(1ms);
        }
    });
    gf_requestExit(ExitReason::restart, 5);
    // The test waits for the message and not for the threads to end, because the reader is still
    // held and would keep such a wait from ending.
    ASSERT_TRUE(ztest::RtStandinTest::waitFor([] { return !posted().empty(); }));
    EXPECT_EQ(posted(), std::vector<MessageId>{MessageId::app2}) << "the program ends instead";
    EXPECT_EQ(sleepsOf(g_exitThreadPollInterval), static_cast<std::size_t>(g_exitThreadPolls)) << "waited in full";
    EXPECT_EQ(logCount("===> No restart while traffic reader has not ended: the program ends instead"), 1U);
    EXPECT_EQ(logIndex("Restarting after 5 seconds"), -1) << "no countdown";
    EXPECT_FALSE(g_restarting);
    // After a restart that goes through, the reason is notYetSet again; here it stays, which shows
    // that the reset was not reached.
    EXPECT_EQ(g_exitReason.load(), ExitReason::restart) << "nothing of the run was reset under the reader";
    // The reader uses a local variable of this test, so it has to be let go and waited for before
    // the test returns.
    release = true;
    waitForExitThreads();
}

TEST_F(FinalExitTest, ARestartGoesAheadOnceEveryThreadOfTheRunHasEnded)
{
    // Two readers that end on their stop flags some time into the wait, as a request in flight would.
    g_rtTrafficClient.stop = false;
    g_rtWeatherClient.stop = false;
    std::atomic<bool> endReaders{false};
    for (const char* name : {"weather reader", "traffic reader"}) {
        gf_startProgramThread(name, [&endReaders] {
            while (!endReaders) {
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    std::vector<std::string> runningAtCountdown;
    setOnSleep([&](SteadyTime now, SteadyTime deadline) {
        // The readers are let go at the third poll. The hook then holds the exit thread until it
        // is the only one left, so the next look finds no reader and there is no fourth poll. The
        // count already includes the sleep the hook is called for.
        if (deadline - now == g_exitThreadPollInterval && sleepsOf(g_exitThreadPollInterval) == 3) {
            endReaders = true;
            while (g_threadCount.load() > 1) {
                std::this_thread::yield();
            }
        }
        // Only the first countdown step is noted, since that is the earliest point at which a
        // reader left running would show.
        if (statusText().starts_with("Restarting after") && runningAtCountdown.empty()) {
            runningAtCountdown = gf_runningProgramThreads();
        }
    });
    gf_requestExit(ExitReason::restart, 2);
    waitForExitThreads();
    EXPECT_EQ(posted(), std::vector<MessageId>{MessageId::app1});
    EXPECT_EQ(sleepsOf(g_exitThreadPollInterval), 3U) << "the wait ends with the last thread";
    EXPECT_EQ(runningAtCountdown, std::vector<std::string>{"FinalExit"}) << "the readers were joined before the reset";
    EXPECT_EQ(logCount("Restarting after 2 seconds"), 1U);
}

}  // namespace

TEST_F(FinalExitTest, AParkAirportIsLeftWithItsLearnedFileAndAFailedSaveStopsNoRestart)
{
    const std::filesystem::path learned = "airports/learned/stock/EHAM.xml";
    for (const bool saveFails : {false, true}) {
        SCOPED_TRACE(saveFails ? "the save fails" : "the save succeeds");
        // Clears what the case before left, so that a learned file found afterwards was saved by
        // this exit.
        std::filesystem::remove_all("airports");
        // A plain file where the learned file's folder goes.
        ztest::writeFile(saveFails ? learned.parent_path() : std::filesystem::path("airports/learned/x"), "");
        // The stand is loaded after the file system was prepared. In the failing case a plain file
        // has the name of the folder "stock", so EHAM.xml cannot be created below it.
        loadSchipholWithALearnedStand(learned);

        gf_requestExit(ExitReason::restart, 0);
        waitForExitThreads();

        EXPECT_EQ(posted(), std::vector<MessageId>{MessageId::app1}) << "the restart goes ahead";
        EXPECT_EQ(std::filesystem::exists(learned), !saveFails);
        const std::vector<std::string> lines = logLines();
        const std::string failed = " saving \"" + learned.string() + "\" did not succeed";
        // Only the end of the line is compared, so the check does not depend on how the message
        // begins.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(failed); }),
                  saveFails ? 1 : 0);
        // The park airport is left in both cases: a failed save is logged but does not keep the
        // old airport loaded for the next run.
        EXPECT_FALSE(g_apfLoaded);
        EXPECT_TRUE(g_parkAirport.code.empty());
        gf_resetExitForTest();
        ui::headless::clearCalls();
        clearSleeps();
    }
}
