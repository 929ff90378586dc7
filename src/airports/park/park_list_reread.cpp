/*
 * Rereads the park-airport list and, if asked, moves the reserved stand to the one the list's
 * first entry names. The stand marks and the reserved id change together under the stand lock;
 * removing the occupant and updating the window follow once it is released. The request handler
 * runs this when the window's flag is set and then clears the flag.
 */
#include "airports/park/park_list_reread.h"

#include "airports/files/stand_list.h"

#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/parked/reserved_stand_occupant.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "window_state/window_display.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"

#include <fmt/format.h>

#include <mutex>
#include <optional>

namespace {

// The new reserved stand when it is to move; under the stand lock.
std::optional<std::string> lf_movedReservedStand()
{
    if (!g_userGroundKnown || g_parkingControlsLocked || g_parkAirports.empty() || g_parkAirport.code.empty()) {
        return std::nullopt;
    }
    const ParkAirportEntry& first = g_parkAirports.front();
    // The stand moves only if the first entry is the current park airport, the window's user stand
    // field is empty, and the entry names a stand other than the reserved one.
    if (first.icao != g_parkAirport.code || !g_window.text(&MainWindow::userStand).empty() || first.stand.empty() ||
        first.stand == g_reservedStand) {
        return std::nullopt;
    }
    return first.stand;
}

}  // namespace

bool gf_rereadParkAirports(bool checkReservedStand, std::string& message)
{
    // On false the new list is already in place, but the reserved stand and the message are left
    // alone.
    if (!gf_readParkAirports()) {
        return false;
    }
    std::optional<std::string> moved;
    bool found = false;
    if (checkReservedStand) {
        const std::lock_guard lock(g_standsMutex);
        moved = lf_movedReservedStand();
        if (moved) {
            message = fmt::format("reserved stand changed from \"{}\" to \"{}\"", g_reservedStand, *moved);
            // The old stand is unmarked while g_reservedStand still holds its id. Going from "A1"
            // to "B7", overwriting the id first would leave A1 marked as well.
            if (const auto old = gf_findStandById(g_reservedStand); old != g_stands.end()) {
                old->reserved = false;
            }
            g_reservedStand = *moved;
            // An id missing from the loaded stands is still kept as the reserved one; found then
            // stays false and the window learns of it.
            if (const auto now = gf_findStandById(g_reservedStand); now != g_stands.end()) {
                now->reserved = true;
                found = true;
            }
        }
    }
    // The aircraft standing on the new reserved stand goes, and the window is told,
    // after the stand lock is released.
    if (moved) {
        gf_removeReservedStandOccupant();
        g_window.reservedStandFound = found;
        gf_showReservedStand(*moved);
    }
    if (message.empty()) {
        message = "park airports and stands are okay";
    }
    return true;
}

void gf_handleRereadRequest()
{
    // While the controls are locked the request flag stays set, so a later call can still serve
    // it.
    if (!g_rereadRequest || g_parkingControlsLocked) {
        return;
    }
    std::string message;
    if (gf_rereadParkAirports(true, message)) {
        gf_showStatus(message, true);
    }
    // Reached after a failed reread too, so the controls come back and the request is not
    // repeated.
    g_parReRead.setEnabled(true);
    g_parDestination.setEnabled(true);
    g_rereadRequest = false;
}
