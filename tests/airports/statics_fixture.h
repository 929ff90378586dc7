#pragma once
// Fixture for the static parking: the traffic tests' fresh lists, queues and
// seeded generator, stands laid out in metres (stand_fixture.h), a traffic
// clock set to a chosen day and half hour, the parking settings at known
// values, the types the cases use with their spans, and an empty plan.

#include "airports/stand_fixture.h"
#include "traffic/park_airport_fixture.h"
#include "traffic/traffic_fixture.h"

#include "airports/learning/fit_reach.h"
#include "airports/parked/parked_live_list.h"
#include "airports/statics/plan/seen_live_ids.h"
#include "airports/statics/creation/static_livery.h"
#include "liveries/installed_liveries.h"
#include "liveries/matching/create_failures.h"
#include "airports/statics/plan/static_plan.h"
#include "airports/statics/plan/static_removals.h"
#include "airports/statics/creation/static_serial.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/clock.h"
#include "liveries/aircraft_dbase.h"
#include "window_state/main_window.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/realtraffic/rt_client.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace statics_test {

using namespace traffic_test;
using namespace stands_test;

inline constexpr const char* g_wide = "B744";      // 30 m half span
inline constexpr const char* g_narrow = "B738";    // 17 m half span
inline constexpr const char* g_small = "C172";     // 5.5 m half span
inline constexpr std::int64_t g_mondayMidnightUnix = 1748822400;  // 2025-06-02 00:00:00 UTC, a Monday

inline HalfHourSet bits(const std::vector<int>& slots)
{
    HalfHourSet set;
    for (const int s : slots) {
        set.set(static_cast<std::size_t>(s));
    }
    return set;
}

struct OptionOf {
    std::string cs{};
    std::int32_t day = 3;
    std::vector<int> slots = {20};
    std::string airline = "KLM";
    std::string type = g_narrow;
    std::string reg{};
    std::string coupledCs{};
    bool soft = false;
};

inline StandOption option(const OptionOf& o)
{
    StandOption s;
    s.cs = o.cs;
    s.day = o.day;
    s.halfHours = bits(o.slots);
    s.airline = o.airline;
    s.type = o.type;
    s.reg = o.reg;
    s.coupledCs = o.coupledCs;
    s.soft = o.soft;
    s.learned = true;
    return s;
}

// A stand with options numbered 1, 2, ... in order.
inline Stand standWith(const std::string& id, double m, std::vector<StandOption> options, double radiusM = 40)
{
    Stand s = standAt(id, m, radiusM);
    std::int32_t n = 0;
    for (StandOption& o : options) {
        o.id = ++n;
    }
    s.options = std::move(options);
    return s;
}

inline StaticPlanEntry learnedEntry(std::int32_t stand, const std::string& cs, std::int32_t offset = 0,
                                    const std::string& type = g_narrow)
{
    return StaticPlanEntry{0, offset, "KLM", type, stand, cs, "", "", false, true};
}

class StaticsTest : public TrafficTest {
protected:
    void SetUp() override
    {
        TrafficTest::SetUp();
        g_halfWingspans[g_wide] = metres(30);
        g_halfWingspans[g_narrow] = metres(17);
        g_halfWingspans[g_small] = metres(5.5);
        g_largeTypes = {g_narrow};
        g_heavyTypes = {g_wide};
        g_parParkingPercentage.value = 100;
        g_parCustomParkingPercentage.value = -1;
        g_parCustomMaxPark.value = -1;
        g_parMaxFit.value = 47;
        g_parParkSoft.value = true;
        g_parParkFake.value = false;
        g_parWeek.value = false;
        g_parHelicopters.value = true;
        g_parRtParktrafficOnly.value = false;
        g_parInitialLoadOnly.value = false;
        g_parLog.value = true;
        g_realFitReach = 0;
        g_softFitReach = -1;
        g_staticSerial = 0;
        g_userOnGround = false;
        {
            const std::lock_guard lock(g_standsMutex);
            g_reservedStand.clear();
        }
        g_rtTrafficClient.parked.clear();
        gf_setStaticLiveryMatcherForTest(nullptr);
        // Every static finds the generic livery of its type.
        livtest::installLiveries({}, std::vector<std::string>{g_wide, g_narrow, g_small});
        setNow(3, 20);  // Wednesday 10:05
    }
    // The stepped simulator with the user's aircraft on the ground at Schiphol.
    void connectAtSchiphol()
    {
        simconnect::standin::Scenario s = airportScenario();
        s.groundAreas = {simconnect::standin::GroundArea{ztest::g_testEham.lat, ztest::g_testEham.lon, 3.0, -11}};
        s.steps[0].latitude = ztest::g_testEham.lat;
        s.steps[0].longitude = ztest::g_testEham.lon;
        g_simConnectFailed = false;
        connect(s);
        step(1);
        simconnect::standin::clearRecording();
    }
    void TearDown() override
    {
        gf_setStaticLiveryMatcherForTest(nullptr);
        gf_resetLiveryIndex();
        g_failedLiveryTitles.clear();
        g_failedLiveryTypes.clear();
        gf_setTestClock(std::nullopt);
        g_halfWingspans.clear();
        g_largeTypes.clear();
        g_heavyTypes.clear();
        g_seenLiveCallsigns.clear();
        g_seenLiveHexids.clear();
        g_parkedLiveList.clear();
        TrafficTest::TearDown();
    }

    // The traffic clock at five minutes into the half hour of that day of the week.
    static void setNow(std::int32_t day, std::int32_t slot)
    {
        const std::int64_t unix = g_mondayMidnightUnix + (day - 1) * 86400 + slot * 1800 + 300;
        gf_setTestClock(SystemTime(std::chrono::seconds(unix)));
        g_weekSlotNow = WeekSlot{day, slot}.packed();
    }

    // A static standing on a stand, in the simulator unless said otherwise.
    static SimAircraft staticOn(std::int32_t key, const std::string& callsign, std::int32_t standNumber,
                                const std::string& type = g_narrow, SimStatus status = SimStatus::inSim)
    {
        SimAircraft s = staticAircraft(key, callsign, status, static_cast<std::uint32_t>(key) + 100);
        const Stand* stand = gf_standByNumber(standNumber);
        s.standId = standNumber;
        s.standLat = stand != nullptr ? stand->lat : 0;
        s.standLon = stand != nullptr ? stand->lon : 0;
        s.type = type;
        s.airline = "KLM";
        s.learnCs = callsign.substr(0, callsign.size() - 1);
        return s;
    }

    // "stand:cs/offset" of every plan entry, in the plan's order.
    static std::vector<std::string> planTexts()
    {
        std::vector<std::string> texts;
        for (const StaticPlanEntry& e : g_staticPlan) {
            texts.push_back(gf_standByNumber(e.standNumber)->id + ":" + e.cs + "/" + std::to_string(e.offset));
        }
        return texts;
    }
    static std::vector<std::string> sorted(std::vector<std::string> texts)
    {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // Starts Log.txt afresh, for the next case of a table.
    void restartLog() const
    {
        g_log.close();
        ASSERT_TRUE(g_log.open(work() / g_logFileName));
    }
};

}  // namespace statics_test
