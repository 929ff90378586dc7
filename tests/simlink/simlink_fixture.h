#pragma once
// Shared set-up of the simulator-link tests: Log.txt open in the test's working
// folder, the link's state fresh, and (for the tests that need one) a stepped
// simulator stand-in that the test drives frame by frame, dispatching its
// messages on the test thread as the SimConnect thread would.

#include "support/standin_scenarios.h"
#include "foundation/log.h"
#include "platform/simconnect/client.h"
#include "platform/simconnect/data_block.h"
#include "platform/simconnect/standin/standin.h"
#include "platform/ui/headless/headless_ui.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "simlink/connection/sim_connect_thread.h"
#include "simlink/connection/sim_connection.h"
#include "simlink/connection/sim_dispatch.h"
#include "simlink/connection/sim_link_reset.h"
#include "simlink/connection/sim_messages.h"
#include "simlink/connection/sim_queues.h"
#include "simlink/connection/sim_requests.h"
#include "support/test_env.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace simlink_test {

namespace sc = simconnect;
namespace si = simconnect::standin;

// What the main window shows of the simulator link, and the repaints asked for.
struct WindowView {
    bool simConnected = false;
    bool simRunning = false;
    bool userTypeKnown = false;
    std::string simName;
    std::string userTitle;
    std::string userStand;
    std::string statusText;
    std::string errorText;
    int topRepaints = 0;
    int statusLineRepaints = 0;
};

class SimLinkTest : public ztest::WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        ASSERT_TRUE(g_log.open(work() / g_logFileName));
        gf_resetSimLink();
        gf_prepareSimLinkRun();
        resetWindow();
        g_simMessages.clear();
        g_flightRunning = false;
        g_simFrameRate = 0;
        g_exitReason = ExitReason::notYetSet;
    }

    void TearDown() override
    {
        si::shutdown();
        g_log.close();
        WorkDirTest::TearDown();
    }

    static void resetWindow()
    {
        g_window.resetForRestart();
        ui::headless::clearCalls();
    }
    static int repaints(WindowArea area)
    {
        const ui::Rect r = gf_windowAreaRect(area);
        const std::string value = fmt::format("{} {} {} {}", r.left, r.top, r.right, r.bottom);
        int n = 0;
        for (const auto& call : ui::headless::callsNamed("invalidate")) {
            n += call.value == value ? 1 : 0;
        }
        return n;
    }
    static WindowView window()
    {
        WindowView v;
        v.simConnected = g_window.simConnected.load();
        v.simRunning = g_window.simRunning.load();
        v.userTypeKnown = g_window.userTypeKnown.load();
        v.simName = g_window.text(&MainWindow::simName);
        v.userTitle = g_window.text(&MainWindow::userTitle);
        v.userStand = g_window.text(&MainWindow::userStand);
        v.statusText = g_window.text(&MainWindow::statusText);
        v.errorText = g_window.text(&MainWindow::errorText);
        v.topRepaints = repaints(WindowArea::Top);
        v.statusLineRepaints = repaints(WindowArea::StatusLine);
        return v;
    }

    std::vector<std::string> logLines() const
    {
        g_log.flush();
        return ztest::readLines(work() / g_logFileName);
    }
    bool logHas(const std::string& line) const
    {
        const auto lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::size_t logCount(const std::string& line) const
    {
        const auto lines = logLines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    bool logContains(const std::string& part) const
    {
        const auto lines = logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    static std::vector<SimMessage> messages()
    {
        std::lock_guard lock(g_simMessagesMutex);
        return g_simMessages;
    }
    static std::vector<SimMessage> messagesOf(SimMessageKind kind)
    {
        auto list = messages();
        std::erase_if(list, [kind](const SimMessage& m) { return m.kind != kind; });
        return list;
    }

    // Starts the simulator and connects the link to it as the thread would.
    void connect(const si::Scenario& scenario)
    {
        si::startStepped(scenario);
        ASSERT_TRUE(gf_connectToSimulator(true));
        pump();
    }
    // Hands every waiting message to the dispatch.
    static void pump() { sc::callDispatch(g_simConnect.load(), gf_simDispatch, nullptr); }
    // Runs frames one by one, dispatching after each.
    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            si::stepFrames(1);
            pump();
        }
    }
    // Calls of one kind recorded since the last clear, as their texts.
    static std::vector<std::string> callTexts(si::CallKind kind)
    {
        std::vector<std::string> texts;
        for (const auto& c : si::recordedCalls(kind)) {
            texts.push_back(c.text);
        }
        return texts;
    }
    static std::vector<std::string> allCallTexts()
    {
        std::vector<std::string> texts;
        for (const auto& c : si::recordedCalls()) {
            if (c.kind != si::CallKind::callDispatch && c.kind != si::CallKind::getNextDispatch) {
                texts.push_back(c.text);
            }
        }
        return texts;
    }

    // Fails the next call of a kind (counted from the stand-in's start).
    static void failNext(si::CallKind kind, std::uint64_t count = 1)
    {
        si::injectFailure(si::FailureRule{kind, si::callCount(kind) + 1, count});
    }

    static void dispatch(const sc::Message& message) { gf_simDispatch(&message, 0, nullptr); }
    static void dispatchData(sc::MessageId id, std::uint32_t requestId, std::uint32_t objectId,
                             std::vector<std::byte> data)
    {
        sc::ObjectDataInfo info;
        info.requestId = requestId;
        info.objectId = objectId;
        info.data = std::move(data);
        const auto size = static_cast<std::uint32_t>(info.data.size());
        const sc::Message m{id, std::move(info)};
        gf_simDispatch(&m, size, nullptr);
    }
};

using ztest::airportScenario;

}  // namespace simlink_test
