/*
 * Pairs a live aircraft with a static by testing hex id, then registration, then callsigns, and
 * stops at the first match. Both aircraft come in as const references, so a match only logs and
 * returns true; acting on it is left to the caller.
 */
#include "traffic/lists/static_twin.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "traffic/lists/ghosts.h"
#include "traffic/records/stand_label.h"

#include <fmt/format.h>

namespace {

// S's learned or coupled callsign is the callsign.
bool lf_learnedAs(const SimAircraft& s, const std::string& callsign)
{
    // Without the empty check, a live aircraft with no callsign would match a static whose learnCs
    // or coupledCs is still empty.
    return !callsign.empty() && (s.learnCs == callsign || s.coupledCs == callsign);
}

bool lf_callsignsMatch(const AiAircraft& live, const SimAircraft& s)
{
    if (lf_learnedAs(s, live.callsign)) {
        return true;
    }
    if (!live.coupledCs.empty() && lf_learnedAs(s, live.coupledCs)) {
        return true;
    }
    // A trailing ghost mark is cut off before comparing. A callsign that is only the mark becomes
    // empty, which lf_learnedAs rejects.
    if (!live.callsign.empty() && live.callsign.back() == g_ghostMark) {
        return lf_learnedAs(s, live.callsign.substr(0, live.callsign.size() - 1));
    }
    return false;
}

}  // namespace

bool gf_isStaticTwinOfLive(const AiAircraft& live, const SimAircraft& s)
{
    if (s.simStatus != SimStatus::inSim) {
        return false;
    }
    const bool log = g_parLog.value;
    const char* const where = live.onGround ? "on ground" : "airborne";
    if (s.parkedTraffic && s.ptHexid == live.key) {
        if (log) {
            gf_logLine(fmt::format("{:8}: {:8} removed, new {} {} has same hexid", gf_standLabel(s), s.callsign,
                                   where, live.callsign));
        }
        return true;
    }
    if (!live.registration.empty() && s.registration == live.registration) {
        if (log) {
            gf_logLine(fmt::format("{:8}: {:8} {} removed, new {} {} has same regcode {}", gf_standLabel(s),
                                   s.callsign, s.registration, where, live.callsign, live.registration));
        }
        return true;
    }
    if (!lf_callsignsMatch(live, s)) {
        return false;
    }
    if (log) {
        // "same" appears only when learnCs equals the live callsign exactly; matches through a
        // coupled or ghost-marked callsign are logged as "coupled".
        gf_logLine(fmt::format("{:8}: {:8} \"{} {}\" removed, new {} {} \"{} {}\" has {} callsign {}",
                               gf_standLabel(s), s.callsign, s.learnCs, s.coupledCs, where, live.callsign,
                               live.learnCs, live.coupledCs, s.learnCs == live.callsign ? "same" : "coupled",
                               gf_clockText()));
    }
    return true;
}
