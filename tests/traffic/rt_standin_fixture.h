#pragma once
// Tests of the RealTraffic client against the stand-in server in this process:
// the server listens on a free loopback port, the program's RealTraffic
// address points at it, time-outs and waits are short, the log is open and
// both clients start fresh.

#include "foundation/time/clock.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "rt_endpoints.h"
#include "standin_server.h"
#include "support/logged_test.h"
#include "traffic/realtraffic/rt_client.h"
#include "window_state/main_window.h"
#include "traffic/realtraffic/rt_license.h"
#include "traffic/realtraffic/rt_request.h"
#include "traffic/realtraffic/rt_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ztest {

inline constexpr const char* g_testProKey = "PROF-KEY-1111-AAAA";
inline constexpr const char* g_testStdKey = "STAN-KEY-2222-BBBB";
inline constexpr std::int32_t g_testWaitMs = 10;  // rrl and wrrl of the stand-in

class RtStandinTest : public LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        standin::RtScenario s = standin::gf_defaultRtScenario();
        s.licenses = {{g_testProKey, 2, 30}, {g_testStdKey, 1, 30}};
        s.rrlMs = g_testWaitMs;
        s.wrrlMs = g_testWaitMs;
        // The stand-in keeps the program's clock, so a test clock moves both.
        rt = std::make_unique<standin::RtEndpoints>(server, s, [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(gf_systemNow().time_since_epoch()).count();
        });
        server.start();
        g_parRtBaseUrl.assign(server.baseUrl());
        gf_setRtRequestTimeouts({1000, 5000});
        gf_setRtRefusalWaitMs(20);
        gf_resetRtTraffic();
        gf_resetRtWeather();
        g_rtWeatherClient.wrrl = g_testWaitMs;
        g_rtLicense = g_testProKey;
    }

    void TearDown() override
    {
        server.stop();
        LoggedTest::TearDown();
    }

    standin::RtService& service() { return rt->service(); }

    bool logHasPrefix(const std::string& prefix) const
    {
        const auto lines = logLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }

    // Polls until done() or the time runs out; true when done.
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    standin::StandinServer server;
    std::unique_ptr<standin::RtEndpoints> rt;
};

}  // namespace ztest
