#pragma once
// Fixture for the park airport's life: the park-file fixture (window, the
// download server's stand-in, the airport folders) with an airport list of
// three airports around Amsterdam, Schiphol's parking file in the third-party
// folder, no park airport, an empty park-airport list and the user's aircraft
// placed by the test.

#include "airports/airport_list.h"
#include "airports/lifecycle/park_list_sort.h"
#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "foundation/geo.h"
#include "park_load_fixture.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/tick/traffic_state.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace ztest {

inline const AirportInfo g_eham{"EHAM", "AMS", 52.308601, 4.763889, -11};
inline const AirportInfo g_ehrd{"EHRD", "RTM", 51.956944, 4.437222, -15};
inline const AirportInfo g_ehle{"EHLE", "LEY", 52.460278, 5.527222, -13};

// Schiphol's three stands, 0.02 nm in radius, a little north of its reference point.
inline constexpr double g_standLat = 52.3100;
inline constexpr double g_standLon = 4.7600;
inline constexpr double g_standStepDeg = 0.001;  // latitude between two stands (0.06 nm)

class LifecycleTest : public ParkLoadTest {
protected:
    void SetUp() override
    {
        ParkLoadTest::SetUp();
        gf_resetAirportList();
        g_airports = {g_eham, g_ehle, g_ehrd};
        {
            const std::lock_guard lock(g_standsMutex);
            g_parkAirport = AirportInfo{};
            g_reservedStand.clear();
        }
        g_parkParamsChanged = false;
        g_lastSortPosition = LatLon{0.0, 0.0};
        g_parDestination.assign("");
        g_parLearnSoft.value = true;
        g_userGroundKnown = true;
        g_userOnGround = true;
        g_userSnapshot = UserAircraftData{};
        g_rtTrafficClient.collectIds = false;
        g_parkingControlsLocked = false;
        gf_resetTrafficState();
        writeFile(schipholFile(), schiphol());
    }
    void TearDown() override
    {
        gf_resetTrafficState();
        gf_resetAirportList();
        g_parDestination.assign("");
        ParkLoadTest::TearDown();
    }

    static std::filesystem::path schipholFile() { return std::filesystem::path("airports/my_thirdparty/EHAM.xml"); }
    static std::filesystem::path schipholLearnedFile()
    {
        return std::filesystem::path("airports/learned/thirdparty/Northwind Scenery/EHAM.xml");
    }
    // Schiphol's parking file; extra parameters (Qf_real, ...) and stands are added to it.
    static std::string schiphol(const std::string& extraParameters = "", const std::string& extraStands = "")
    {
        std::string stands;
        for (int i = 0; i < 3; ++i) {
            stands += parkpos("S" + std::to_string(i + 1), g_standLat + i * g_standStepDeg, g_standLon, 37.04);
        }
        return apfText(parameter("airport_name", "Amsterdam Schiphol") + parameter("publisher", "Northwind Scenery") +
                           parameter("altitude", "-11") + extraParameters,
                       stands + extraStands);
    }

    // The user's aircraft at a place: on the ground, or in the air at a height above ground (feet).
    static void userAt(double lat, double lon, bool onGround, double aboveGroundFt = 0)
    {
        g_userSnapshot.latitude = lat;
        g_userSnapshot.longitude = lon;
        g_userSnapshot.altitudeAboveGround = aboveGroundFt;
        g_userOnGround = onGround;
        g_userGroundKnown = true;
        // The simulator link's copy, which the stand under the user is looked up from.
        const std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft = g_userSnapshot;
    }
    static void userOnStand(int index)
    {
        userAt(g_standLat + index * g_standStepDeg, g_standLon, true);
    }
    // A point at a distance (nautical miles) due east of an airport.
    static LatLon eastOf(const AirportInfo& a, double nm)
    {
        return LatLon{a.lat, a.lon + nm / (60.0 * std::cos(a.lat * g_pi / 180.0))};
    }

    static std::string parkAirportCode()
    {
        const std::lock_guard lock(g_standsMutex);
        return g_parkAirport.code;
    }
    static std::string firstListEntry()
    {
        const std::lock_guard lock(g_standsMutex);
        return g_parkAirports.empty() ? "" : g_parkAirports.front().icao + "," + g_parkAirports.front().stand;
    }
};

}  // namespace ztest
