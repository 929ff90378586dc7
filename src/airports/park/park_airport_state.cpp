/*
 * Holds the park airport's shared state and clears it for a new run. The reset keeps the stand
 * lock from start to end, so other holders of that lock never see a half-cleared airport.
 */
#include "airports/park/park_airport_state.h"

#include "airports/files/stand_list.h"
#include "airports/park/park_airport_list.h"
#include "airports/stands/stand_list_replace.h"

std::mutex g_standsMutex;
AirportInfo g_parkAirport;
AirportFileInfo g_parkAirportFile;
std::string g_reservedStand;
std::atomic<bool> g_reloadParkAirport{false};
std::atomic<bool> g_apfHandmade{false};
QualityFactors g_parkQualityFactors;
std::atomic<std::int32_t> g_rtTrafficWeek{0};
std::atomic<std::int32_t> g_learnChanges{0};
std::atomic<bool> g_softLearningAllowed{false};

void gf_resetParkAirportState()
{
    const std::lock_guard lock(g_standsMutex);
    g_parkAirport = AirportInfo{};
    g_parkAirportFile = AirportFileInfo{};
    // Runs under the lock taken above; std::mutex must not be locked again by the same thread.
    gf_clearStandsLocked();
    g_parkAirports.clear();
    g_reloadParkAirport = false;
    g_softLearningAllowed = false;
    g_learnChanges = 0;
}
