#pragma once
// Fixture for the run phase, the main loop and the exit thread: the stand-in
// RealTraffic server, the headless main window opened by the program's own
// code, the real exit thread, and a steady clock of the test's own that moves
// on as the program sleeps (every sleep is recorded, and onSleep lets a test
// act at that moment).

#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "platform/ui/headless/headless_ui.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"
#include "window_state/window_requests.h"
#include "shell/exit/program_end.h"
#include "shell/exit/program_threads.h"
#include "foundation/time/steady_sleep.h"
#include "shell/window/window_procedure.h"
#include "support/test_env.h"
#include "traffic/rt_standin_fixture.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ztest {

using namespace std::chrono_literals;

struct RecordedSleep {
    std::thread::id thread;
    std::chrono::steady_clock::duration duration;
};

class ShellRunTest : public RtStandinTest {
protected:
    void SetUp() override
    {
        RtStandinTest::SetUp();
        std::filesystem::create_directories(roamingAppData() / "Zavik");
        ui::headless::reset();
        gf_setStartUpBodyForTest(+[](std::stop_token) {});
        ASSERT_TRUE(gf_openMainWindow());
        ui::headless::pumpMessages();
        ui::headless::clearCalls();
        gf_setExitRequestHookForTest(nullptr);
        useSleeper(0);
    }
    void TearDown() override
    {
        EXPECT_TRUE(gf_endProgramThreads(std::chrono::seconds(20))) << "every program thread ended";
        gf_setTestSleeper(std::nullopt);
        gf_setTestClock(std::nullopt);
        ui::headless::reset();
        RtStandinTest::TearDown();
    }

    // Schiphol loaded as the park airport with one stand set by hand, its
    // learned file at learned and one change to save.
    static void loadSchipholWithALearnedStand(const std::filesystem::path& learned)
    {
        {
            const std::lock_guard lock(g_standsMutex);
            g_parkAirport = AirportInfo{"EHAM", "AMS", 52.308601, 4.763889, -11};
            g_stands = {Stand("S1", {}, 52.31, 4.76, 0.0, 30.0, false, true, false)};
            g_stands[0].manual = true;
        }
        g_parkAirportFile = AirportFileInfo{"Amsterdam Schiphol", "stock", -11, learned, {}};
        g_apfLoaded = true;
        g_learnChanges = 1;
    }
    // The test's steady clock; realTimeDivisor > 0 also sleeps that fraction of real time.
    void useSleeper(double realTimeDivisor)
    {
        gf_setTestSleeper(TestSleeper{[this](SteadyTime now, SteadyTime deadline) {
                                          std::function<void(SteadyTime, SteadyTime)> act;
                                          {
                                              const std::lock_guard lock(sleepMutex);
                                              sleeps.push_back({std::this_thread::get_id(), deadline - now});
                                              act = onSleep;
                                          }
                                          if (act) {
                                              act(now, deadline);
                                          }
                                      },
                                      realTimeDivisor});
    }
    void setOnSleep(std::function<void(SteadyTime, SteadyTime)> act)
    {
        const std::lock_guard lock(sleepMutex);
        onSleep = std::move(act);
    }
    // How many sleeps of exactly this length were made.
    std::size_t sleepsOf(std::chrono::steady_clock::duration d) const
    {
        const std::lock_guard lock(sleepMutex);
        return static_cast<std::size_t>(
            std::count_if(sleeps.begin(), sleeps.end(), [d](const RecordedSleep& s) { return s.duration == d; }));
    }
    void clearSleeps()
    {
        const std::lock_guard lock(sleepMutex);
        sleeps.clear();
    }

    // The messages posted to the window, by id.
    static std::vector<ui::MessageId> posted()
    {
        std::vector<ui::MessageId> ids;
        for (const ui::headless::Call& c : ui::headless::callsNamed("postMessage")) {
            ids.push_back(c.value.starts_with("0x8001") ? ui::MessageId::app1
                          : c.value.starts_with("0x8002") ? ui::MessageId::app2
                                                          : ui::MessageId::paint);
        }
        return ids;
    }

    std::optional<std::string> storedValue(const std::string& key) const
    {
        pugi::xml_document doc;
        if (!doc.load_file((roamingAppData() / "Zavik" / "parameters.xml").c_str())) {
            return std::nullopt;
        }
        for (pugi::xml_node e : doc.child("parameters").children("parameter")) {
            if (e.attribute("name").as_string() == key) {
                return std::string(e.attribute("value").as_string());
            }
        }
        return std::nullopt;
    }

    std::size_t logCount(const std::string& line) const
    {
        const auto lines = logLines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // The index of the first line equal to the text after from, or -1.
    std::ptrdiff_t logIndex(const std::string& line, std::ptrdiff_t from = 0) const
    {
        const auto lines = logLines();
        const auto it = std::find(lines.begin() + std::min<std::ptrdiff_t>(from, std::ssize(lines)), lines.end(), line);
        return it == lines.end() ? -1 : it - lines.begin();
    }

    // Waits (in real time) for the exit threads and everything they started.
    static void waitForExitThreads() { ASSERT_TRUE(gf_joinProgramThreads(std::chrono::seconds(20))); }

    mutable std::mutex sleepMutex;
    std::vector<RecordedSleep> sleeps;
    std::function<void(SteadyTime, SteadyTime)> onSleep;
};

}  // namespace ztest
