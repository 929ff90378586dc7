/*
 * Decides whether one live aircraft on a neighbouring stand keeps a newcomer from parking, by
 * comparing their wing spans. The answer has two parts: the return value ends the caller's walk
 * over the aircraft, and ok carries the refusal. Apart from ok nothing is changed here.
 */
#include "airports/conflicts/adjacent_parked_live.h"

#include "airports/conflicts/span_overlap.h"
#include "airports/parked/parked_aircraft.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "traffic/records/stand_label.h"

#include <fmt/format.h>

bool gf_checkAdjacentParkedLive(const AiAircraft& other, std::int32_t neighbourNumber, const AircraftRecord& newcomer,
                                const Stand& stand, bool& ok)
{
    if (!gf_isParkedLive(other) || other.standId != neighbourNumber || other.callsign == newcomer.callsign) {
        return false;
    }
    const bool log = g_parLog.value;
    if (gf_spansOverlap(other.type, neighbourNumber, newcomer.type, stand)) {
        // ok is only cleared in this function, so the caller has to set it to true before the
        // first test.
        ok = false;
        if (log) {
            gf_logLine(fmt::format("{:8}: {:8} at adjacent and colliding, {} blocks live {} parking",
                                   gf_standLabelOf(neighbourNumber), other.callsign, gf_standLabelOf(stand.number), newcomer.callsign));
        }
        return true;
    }
    if (log) {
        gf_logLine(fmt::format(
            "{:8}: {:8} stays, while live {} at adjacent, and possibly colliding {}, is parking, but wingspans fit {}",
            gf_standLabelOf(neighbourNumber), other.callsign, newcomer.callsign, gf_standLabelOf(stand.number),
            gf_clockText()));
    }
    // The wings fit, so the walk goes on: another aircraft may carry the same neighbour number.
    return false;
}
