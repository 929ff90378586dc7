/*
 * Makes an airport the park airport, fills the stand list from its file and settles what depends
 * on the result. gf_setParkAirport has to come first, since the load takes the code from
 * g_parkAirport. After a good read, soft learning is decided from the loaded quality factor and
 * stand count, then the user's stand is remembered and the reserved stand looked up under the
 * stand lock. The window learns of the reserved stand after that lock is released.
 */
#include "airports/lifecycle/park_airport_load.h"

#include "airports/airport_list.h"
#include "airports/files/airport_file_location.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/park/park_file_load.h"
#include "airports/stands/closest_stand_name.h"
#include "airports/stands/stand_list_replace.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "window_state/window_display.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"

#include <fmt/format.h>

#include <mutex>
#include <optional>

namespace {

// Depends on g_parkQualityFactors and g_stands as the file reader left them, so it must not run
// before a successful read.
void lf_decideSoftLearning()
{
    if (gf_softLearningAllowedAt(g_parkQualityFactors.qfReal, g_stands.size())) {
        g_softLearningAllowed = true;
        g_parLearnSoft.setEnabled(true);
        return;
    }
    g_softLearningAllowed = false;
    if (g_parLearnSoft.value) {
        // For this run only: parameters.xml keeps the user's choice.
        g_parLearnSoft.value = false;
        g_parLearnSoft.setCheckMark();
        g_parLearnSoft.setEnabled(false);
        // Once a file is loaded, this mark alone makes gf_leaveParkAirport write the learned file,
        // even when no option was learned.
        g_parkParamsChanged = true;
    }
}

// The user's stand goes into the park-airport list, and the reserved stand is
// looked up; under the stand lock. Returns the stand the window shows as
// reserved and whether it was found (nullopt: the window's flag stays).
std::optional<bool> lf_rememberUserStandLocked(const std::optional<std::string>& userStand, std::string& shown)
{
    // No value means that the user's place on the ground is unknown, and the list then stays as it
    // is.
    if (userStand) {
        if (!g_parkAirports.empty() && g_parkAirports.front().icao == g_parkAirport.code) {
            ParkAirportEntry& first = g_parkAirports.front();
            // An empty name does not wipe a stand remembered earlier, and an unchanged name costs
            // no write.
            if (!userStand->empty() && *userStand != first.stand) {
                first.stand = *userStand;
                gf_writeParkAirportEntry();
            }
        } else {
            // The entry is added even when the stand name is empty; its distance stays 0.0 until
            // the list is next sorted.
            g_parkAirports.push_front({g_parkAirport.code, *userStand, g_parkAirport.lat, g_parkAirport.lon, 0.0});
            gf_writeParkAirportEntry();
        }
    }
    g_stands.shrink_to_fit();
    // Nothing can be reserved when the list is empty, starts with another airport or holds no
    // stand for this one.
    if (g_parkAirports.empty() || g_parkAirports.front().icao != g_parkAirport.code ||
        g_parkAirports.front().stand.empty()) {
        g_reservedStand.clear();
        shown.clear();
        return std::nullopt;
    }
    shown = g_parkAirports.front().stand;
    // A remembered stand may be absent from the loaded file. The window then still shows its name,
    // but g_reservedStand is empty and the result is false.
    if (gf_findStandById(shown) != g_stands.end()) {
        g_reservedStand = shown;
        return true;
    }
    g_reservedStand.clear();
    return false;
}

void lf_afterLoad()
{
    lf_decideSoftLearning();
    // The stand name is looked up before the stand lock is taken: the lookup takes it itself.
    std::optional<std::string> userStand;
    if (g_userGroundKnown) {
        userStand = gf_userStandName();
    }
    std::string shown;
    std::optional<bool> found;
    {
        const std::lock_guard lock(g_standsMutex);
        found = lf_rememberUserStandLocked(userStand, shown);
    }
    if (found) {
        g_window.reservedStandFound = *found;
    }
    gf_showReservedStand(shown);
}

}  // namespace

bool gf_setParkAirport(std::string_view code)
{
    const std::optional<AirportInfo> airport = gf_findAirport(code);
    if (!airport) {
        return false;
    }
    {
        const std::lock_guard lock(g_standsMutex);
        g_parkAirport = *airport;
    }
    gf_logLine(fmt::format("The park airport is {}", airport->displayName()));
    gf_showParkAirport(airport->displayName());
    return true;
}

bool gf_softLearningAllowedAt(std::int32_t qfReal, std::size_t standCount)
{
    // One low value is enough: quality 44 with 200 stands is allowed, and so is 60 with 19 stands,
    // while 45 with 20 stands is already refused.
    return qfReal < g_softLearningQualityLimit || standCount < g_softLearningStandLimit;
}

std::string gf_loadParkAirport()
{
    {
        // The old stands go before the file is looked for, so a failed search leaves an empty list
        // and not the stands of the airport before.
        const std::lock_guard lock(g_standsMutex);
        gf_clearStandsLocked();
    }
    const std::string location = gf_findAirportFile(g_parkAirport.code);
    if (location.empty()) {
        return fmt::format("{} not found", g_parkAirport.code);
    }
    // Reset so that a read which stops early leaves no details of an earlier file.
    g_parkAirportFile = AirportFileInfo{};
    const std::string result = gf_readApf(location, g_parkAirportFile, g_parkQualityFactors);
    if (result.empty()) {
        lf_afterLoad();
    }
    g_window.parkFileValid = result.empty();
    g_window.setText(&MainWindow::parkAirportName, g_parkAirportFile.airportName);
    gf_repaintArea(WindowArea::ParkPanel);
    g_learnChanges = 0;
    return result;
}
