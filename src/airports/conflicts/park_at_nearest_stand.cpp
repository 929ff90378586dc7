// AiAircraft::parkAtNearestStand: the stand assignment at the end of a taxi-in.

#include "airports/conflicts/clear_stand_for_live.h"
#include "airports/conflicts/span_overlap.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/parked/parked_aircraft.h"
#include "airports/stands/closest_free_stand.h"
#include "airports/stands/closest_stand_name.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "foundation/time/utc_time.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/stand_label.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {

// The text is formatted by the caller even with LOG off; only the writing is skipped.
void lf_log(const std::string& line)
{
    if (g_parLog.value) {
        gf_logLine(line);
    }
}

// The parked live aircraft on the stand makes place for the one taxiing in.
void lf_removeHolder(const Stand& stand)
{
    const auto holder = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(), [&stand](const AiAircraft& a) {
        return gf_isParkedLive(a) && a.standId == stand.number;
    });
    if (holder == g_liveAircraft.end()) {
        return;
    }
    lf_log(fmt::format("{:8}: {:8} removed {}", gf_standLabel(*holder), holder->callsign, gf_clockText()));
    // The log line comes first because it reads the stand and callsign from the record being
    // removed.
    gf_removeAiAircraft(*holder);
}

// Parked live aircraft on the neighbours whose wings would touch the newcomer's make place too.
void lf_removeTouchingNeighbours(const AiAircraft& newcomer, const Stand& stand)
{
    for (const std::int32_t n : stand.neighbours) {
        // No early exit: each parked live aircraft on the neighbour is tested, not just the first.
        // The loop steps on after a removal, so it relies on gf_removeAiAircraft leaving the
        // elements of g_liveAircraft in place.
        for (AiAircraft& other : g_liveAircraft) {
            if (!gf_isParkedLive(other) || other.standId != n) {
                continue;
            }
            if (gf_spansOverlap(other.type, n, newcomer.type, stand)) {
                lf_log(fmt::format("{:8}: {:8} removed by adjacent parking {} {}", gf_standLabelOf(n), other.callsign,
                                   newcomer.callsign, gf_utcClock()));
                gf_removeAiAircraft(other);
            } else {
                lf_log(fmt::format(
                    "{:8}: {:8} stays, while live {} at adjacent, and possibly colliding {}, is parking, but "
                    "wingspans fit",
                    gf_standLabelOf(n), other.callsign, newcomer.callsign, gf_standLabelOf(stand.number)));
            }
        }
    }
}

}  // namespace

// Searches for a stand from the last point of the stream, clears it and its neighbours, and then
// redirects the aircraft to it. The refusals all come before the first removal, so a false result
// has cost no other aircraft its place and left this one's stand fields alone. True means that the
// stand is assigned, not that the aircraft has reached it.
bool AiAircraft::parkAtNearestStand(bool wide)
{
    if (stream.empty()) {
        return false;
    }
    const LatLon last{stream.back().lat, stream.back().lon};
    // The same end point as at the last search gives false at once, so the search is not repeated
    // until the stream ends somewhere else. The value of wide plays no part in this: a wide call
    // after a narrow one at the same point is turned away too.
    if (last.lat == standSearchLat && last.lon == standSearchLon) {
        return false;
    }
    // Stored before the search, so that a point where nothing was found is remembered as well.
    standSearchLat = last.lat;
    standSearchLon = last.lon;
    // wide selects the reach and is also handed on to the search itself.
    const auto stand =
        gf_closestFreeStand(last, *this, wide ? g_parkedStandReachNm : g_narrowStandReachNm, wide);
    if (stand == g_stands.end()) {
        return false;
    }
    // The main loop's own read of the reserved stand needs no lock.
    if (!g_reservedStand.empty() && g_reservedStand == stand->id) {
        // A refused stand ends the attempt; the next closest one is not tried.
        return false;
    }
    if (stand->id == gf_userStandName()) {
        return false;
    }
    // From here on the assignment goes through. Live aircraft on the stand and its neighbours go
    // first, then the statics.
    lf_removeHolder(*stand);
    lf_removeTouchingNeighbours(*this, *stand);
    gf_clearStandForLive(*this, *stand);

    standLat = stand->lat;
    standLon = stand->lon;
    standHeading = stand->heading;
    standId = stand->number;
    cargoStand = stand->cargo;
    // Only the first point stays and the rest of the route is dropped, before the stand is passed
    // on as the next taxi point. A stream of five points shrinks to one. It cannot grow here,
    // since an empty stream was turned away at the top.
    stream.resize(1);
    // The previous state is saved only on a real change. A second assignment during the taxi to a
    // stand would otherwise overwrite it with taxiToStand.
    if (motionState != MotionState::taxiToStand) {
        previousMotionState = motionState;
        motionState = MotionState::taxiToStand;
    }
    // The stand is marked taken when the aircraft arrives there.
    appendTaxiPoint(stand->lat, stand->lon, stand->heading);
    return true;
}
