#pragma once
// Shared set-up of the tests of intake, creation and the simulator messages: a
// small aircraft data base (types of every category, wing spans, a few
// registrations), records built in the test, the user's aircraft placed, and a
// park airport with its stands set through the stand lock as a load would.

#include "park_airport_fixture.h"
#include "traffic_fixture.h"

#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/stands/stand_list_replace.h"
#include "foundation/geo.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/dbase_fixture.h"
#include "liveries/index/livery_index_reset.h"
#include "liveries/installed_liveries.h"
#include "liveries/matching/create_failures.h"
#include "traffic/creation/livery_choice.h"
#include "traffic/creation/post_creation.h"
#include "traffic/events/sim_message_handler.h"
#include "traffic/intake/live_intake.h"
#include "traffic/tick/traffic_tick.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace traffic_test {

// Schiphol, where the tests park.
inline const double parkLat = ztest::g_testEham.lat;
inline const double parkLon = ztest::g_testEham.lon;

// A point this many metres north and east of another.
inline LatLon offsetMetres(const LatLon& from, double northM, double eastM)
{
    const LatLon north = gf_destinationPoint(from, 0, northM / 0.3048);
    return gf_destinationPoint(north, g_pi / 2, eastM / 0.3048);
}

// A live record of an aircraft at a position, due at a tick.
inline RtLiveRecord record(std::uint32_t hexid, const std::string& callsign, const LatLon& at,
                           std::int32_t dueTick, double dataTime, double altitudeFt = 0, double groundSpeedKt = 0)
{
    RtLiveRecord r;
    r.hexid = hexid;
    r.callsign = callsign;
    r.type = "B738";
    r.airline = callsign.size() > 3 ? callsign.substr(0, 3) : "";
    r.point.lat = at.lat;
    r.point.lon = at.lon;
    r.point.altitude = altitudeFt;
    r.point.airborne = altitudeFt > 0;
    r.point.groundSpeed = groundSpeedKt;
    r.point.dueTick = dueTick;
    r.dataTime = dataTime;
    return r;
}

// Types of every category, three wing spans and four registrations, read
// into the data-base tables from a file in the working folder.
inline void readSmallDbase()
{
    gf_clearDbaseTables();
    dbtest::DbaseText text;
    text.set("wingspans", "<wingspan type=\"" + gf_encryptType("B738") + "\" meters=\"35.8\"/>" +
                              "<wingspan type=\"" + gf_encryptType("B744") + "\" meters=\"64.4\"/>" +
                              "<wingspan type=\"" + gf_encryptType("C172") + "\" meters=\"11\"/>");
    text.set("dbase", dbtest::dbElement("PH-BXA", "KLM", "B738") + dbtest::dbElement("D-ABYA", "DLH", "B744", "", "true") +
                          dbtest::dbElement("N172SP", "", "C172") + dbtest::dbElement("D-AIPA", "DLH", "A320", "CLH"));
    std::filesystem::create_directories("input");
    ztest::writeFile(g_dbaseTempFile(), text.text());
    gf_readDbaseFile(g_dbaseTempFile());
}

using livtest::genericTitle;

// The livery tables with these liveries and a generic livery of every type of the data base.
inline void installLiveries(std::vector<LiveryData> liveries = {})
{
    livtest::installLiveries(std::move(liveries), g_knownTypes);
}

// The liveries, the data base and what the matching learned: gone, as at a new start.
inline void clearLiveryMatching()
{
    g_liveryTitleCache.clear();
    g_failedLiveryTitles.clear();
    g_failedLiveryTypes.clear();
    gf_resetLiveryIndex();
    gf_clearDbaseTables();
}

class LiveTrafficTest : public TrafficTest {
protected:
    void SetUp() override
    {
        TrafficTest::SetUp();
        // Room as the run's start makes it: references to listed aircraft stay valid.
        g_liveAircraft.reserve(512);
        readSmallDbase();
        installLiveries();
        // The user's aircraft parked far from the traffic unless a test moves it.
        placeUser(LatLon{parkLat + 1, parkLon}, true);
    }

    void TearDown() override
    {
        clearLiveryMatching();
        TrafficTest::TearDown();
    }

    static void placeUser(const LatLon& at, bool onGround, double altitudeFt = 0, double headingRad = 0,
                          double aglFt = 0, double groundSpeedKt = 0)
    {
        g_userSnapshot.latitude = at.lat;
        g_userSnapshot.longitude = at.lon;
        g_userSnapshot.altitude = altitudeFt;
        g_userSnapshot.heading = headingRad;
        g_userSnapshot.altitudeAboveGround = aglFt;
        g_userSnapshot.groundSpeed = groundSpeedKt;
        g_userOnGround = onGround;
        // As the simulator link has it: the main loop's snapshot is a copy of it.
        const std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft = g_userSnapshot;
    }

    // Schiphol as the park airport with these stands (numbered in order).
    static void setParkAirport(std::vector<Stand> stands)
    {
        ztest::setParkAirport(ztest::g_testEham);
        const std::lock_guard lock(g_standsMutex);
        for (std::size_t i = 0; i < stands.size(); ++i) {
            stands[i].number = static_cast<std::int32_t>(i + 1);
        }
        gf_replaceStandsLocked(std::move(stands));
    }
    static Stand stand(const std::string& id, const LatLon& at, double headingDeg = 90, bool cargo = false)
    {
        return Stand(id, {}, at.lat, at.lon, headingDeg * g_degToRad, 40, cargo, false, false);
    }

    // Runs traffic ticks; the simulator's queues are left as the ticks filled them.
    static void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            gf_trafficTick();
        }
    }

    static AiAircraft* liveByKey(std::int32_t key)
    {
        for (AiAircraft& a : g_liveAircraft) {
            if (a.key == key) {
                return &a;
            }
        }
        return nullptr;
    }
};

}  // namespace traffic_test
