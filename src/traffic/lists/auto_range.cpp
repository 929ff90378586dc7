#include "traffic/lists/auto_range.h"

#include "airports/park/park_airport_list.h"
#include "foundation/geo.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/text_box_display.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/reader/traffic_box.h"

#include <cmath>

namespace {

constexpr std::int32_t groundRangeNm = 10;
constexpr std::int32_t highRangeNm = 100;
constexpr std::int32_t wideRangeNm = 40;
constexpr double nearAirportNm = 7;
constexpr double approachAirportNm = 37;
constexpr std::int32_t approachMarginNm = 3;
constexpr double noParkAirportNm = 10000;
constexpr double feetPerHundred = 100;

// The distance from the user to the first entry of the park-airport list.
std::optional<double> lf_firstParkAirportDistanceNm()
{
    // The list is the main-loop thread's: its own reads need no lock.
    if (g_parkAirports.empty()) {
        return std::nullopt;
    }
    const ParkAirportEntry& first = g_parkAirports.front();
    return gf_distanceNm(gf_userPosition(g_userSnapshot), LatLon{first.lat, first.lon});
}

}  // namespace

std::int32_t gf_autoRangeNm(const AutoRangeInput& input)
{
    if (input.onGround) {
        return groundRangeNm;
    }
    if (input.altitudeFt > input.aboveHeightHundredsFt * feetPerHundred) {
        return highRangeNm;
    }
    if (input.altitudeFt > input.airportHeightFt) {
        return wideRangeNm;
    }
    const double d = input.parkAirportDistanceNm.value_or(noParkAirportNm);
    if (d <= nearAirportNm) {
        return groundRangeNm;
    }
    if (d < approachAirportNm) {
        // Halves away from zero.
        return static_cast<std::int32_t>(std::lround(d)) + approachMarginNm;
    }
    return wideRangeNm;
}

void gf_autoRange()
{
    const std::int32_t before = g_parLateralRange.value;
    AutoRangeInput input;
    input.onGround = g_userOnGround;
    input.altitudeFt = g_userSnapshot.altitude;
    input.parkAirportDistanceNm = lf_firstParkAirportDistanceNm();
    input.aboveHeightHundredsFt = g_parAutoRangeAboveHeight.value;
    input.airportHeightFt = g_parAirportHeight.value;
    const std::int32_t range = gf_autoRangeNm(input);
    // Every range chosen lies within LATERAL_RANGE's limits: the pair follows it as it is.
    gf_setLateralRange(range);
    if (g_parLateralRange.value != before) {
        gf_showIntParameter(g_parLateralRange);
        gf_updateTrafficBox();  // the live query box for the new range
    }
    g_autoRangeAt10 = g_parAutoRange.value && range == groundRangeNm;
}
