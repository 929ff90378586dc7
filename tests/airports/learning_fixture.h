#pragma once
// Fixture for learning stand options: the park-airport load fixture with
// three numbered stands of EHAM in g_stands, the learned changes at 0, no park
// slots, the static plan's fit reach at known values and a repeatable random
// generator for the aircraft records. The clock is the parking-file fixture's
// (Tuesday 05:47 UTC: day 2, half hour 11).

#include "airports/files/stand_list.h"
#include "airports/learning/fit_reach.h"
#include "airports/learning/park_slots.h"
#include "foundation/thread_rng.h"
#include "park_load_fixture.h"
#include "traffic/records/ai_aircraft.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace ztest {

inline HalfHourSet halfHours(std::initializer_list<int> bits)
{
    HalfHourSet set;
    for (const int b : bits) {
        set.set(static_cast<std::size_t>(b));
    }
    return set;
}

class LearningTest : public ParkLoadTest {
protected:
    void SetUp() override
    {
        ParkLoadTest::SetUp();
        g_threadRng.seed(22);
        g_learnChanges = 0;
        g_aircraftParkSlots.clear();
        g_realFitReach = 0;
        g_softFitReach = -1;
        resetStands();
    }
    void TearDown() override
    {
        g_aircraftParkSlots.clear();
        g_learnChanges = 0;
        ParkLoadTest::TearDown();
    }

    // Stands 1 to 3, without options, a few metres apart at the park airport.
    static void resetStands()
    {
        g_stands.clear();
        for (int i = 0; i < 3; ++i) {
            g_stands.emplace_back("D" + std::to_string(i + 1), std::vector<StandOption>{}, 52.3086 + i * 0.0005,
                                  4.7639, 0.0, 30.0, false, true, false);
            g_stands.back().number = i + 1;
        }
    }

    // Options for a stand, numbered 1, 2, ... and learned unless said otherwise.
    static std::vector<StandOption> numbered(std::vector<StandOption> options, bool learned = true)
    {
        std::int32_t id = 0;
        for (StandOption& o : options) {
            o.id = ++id;
            o.learned = learned;
        }
        return options;
    }

    // A live aircraft as live traffic builds it, at the park airport unless placed elsewhere.
    static AiAircraft aircraft(std::int32_t key, const std::string& callsign, const std::string& registration,
                               const std::string& airline = "KLM", const std::string& type = "B738",
                               std::int32_t category = 2)
    {
        TrafficIdentity identity;
        identity.callsign = callsign;
        identity.learnCs = callsign;
        identity.registration = registration;
        identity.airline = airline;
        identity.type = type;
        AircraftRecord record = gf_aircraftFromTraffic(identity);
        record.key = key;
        record.category = category;
        TrackPoint first;
        first.lat = g_parkAirport.lat;
        first.lon = g_parkAirport.lon;
        AiAircraft a(first, record, 0);
        a.lat = first.lat;
        a.lon = first.lon;
        return a;
    }
};

}  // namespace ztest
