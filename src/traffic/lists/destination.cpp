/*
 * Turns a typed or a stored airport code into the first park airport. Both ways look the code up
 * with gf_findAirport and end in gf_setDestination, which stores and shows the code, moves the
 * airport to the front of the list and disables g_parReRead. A refused entry changes neither the
 * value nor the list: lf_refused reports it and shows the destination in force again.
 */
#include "traffic/lists/destination.h"

#include "airports/airport_list.h"
#include "airports/park/park_airport_list.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_helpers.h"
#include "window_state/status_line.h"
#include "window_state/text_box_display.h"
#include "window_state/text_box_reading.h"

#include <fmt/format.h>

#include <string>

namespace {
constexpr std::size_t codeBytes = 4;  // an ICAO airport code

void lf_refused(std::string_view status)
{
    gf_showStatus(status, true);
    gf_showStringParameter(g_parDestination);
}
}  // namespace

void gf_checkDestination()
{
    gf_clearStatus();
    const std::string typed = gf_readTextBox(g_parDestination.controlId);
    if (typed.empty()) {
        // The stored value stays: the next run reads it again, a final exit clears it.
        g_parDestination.assign("");
        // gf_setDestination disables this control again as soon as a destination is set.
        g_parReRead.setEnabled(true);
        gf_showStatus("destination set to empty", true);
        return;
    }
    // Bytes are counted, not letters: a four-letter text with one two-byte UTF-8 letter has size 5
    // and is refused.
    if (typed.size() != codeBytes) {
        lf_refused(fmt::format("destination \"{}\" is not valid", typed));
        return;
    }
    const std::string code = gf_asciiUpper(typed);
    // Tested after upper-casing, so "abcd" equals a stored "ABCD"; the airport lookup is then
    // skipped.
    if (code == g_parDestination.valueCopy()) {
        lf_refused(fmt::format("destination \"{}\" was already set ...", code));
        return;
    }
    const std::optional<AirportInfo> airport = gf_findAirport(code);
    if (!airport) {
        lf_refused(fmt::format("destination \"{}\" is unknown ...", code));
        return;
    }
    gf_setDestination(code, LatLon{airport->lat, airport->lon});
}

void gf_setDestination(std::string_view code, const LatLon& position)
{
    g_parDestination.set(std::string(code));
    gf_showStringParameter(g_parDestination);
    gf_showStatus(fmt::format("New destination: {}", code), true);
    // The main loop's (or the start-up thread's, before the main loop) own change of the list.
    gf_parkAirportToFront(code, position);
    g_parReRead.setEnabled(false);
}

void gf_applyStoredDestination()
{
    const std::string code = g_parDestination.valueCopy();
    if (code.empty()) {
        return;
    }
    // A code without an airport leaves the stored value and the list as they are, and no status is
    // shown.
    if (const std::optional<AirportInfo> airport = gf_findAirport(code)) {
        gf_setDestination(code, LatLon{airport->lat, airport->lon});
    }
}
