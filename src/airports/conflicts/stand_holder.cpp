/*
 * Settles by callsign who gets a stand that a parked live aircraft already holds. The rules form
 * one chain in which the order matters, since later ones build on the earlier ones having failed.
 * The holder is either removed here, or ok is cleared and the newcomer has to stay away.
 */
#include "airports/conflicts/stand_holder.h"

#include "airports/parked/parked_aircraft.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "traffic/lists/ghosts.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/stand_label.h"

#include <fmt/format.h>

namespace {

// The callsign without its final character, whichever it is; "" stays "".
std::string lf_withoutLast(const std::string& callsign)
{
    return callsign.empty() ? callsign : callsign.substr(0, callsign.size() - 1);
}

bool lf_isGhost(const std::string& callsign)
{
    return !callsign.empty() && callsign.back() == g_ghostMark;
}

void lf_log(const std::string& line)
{
    if (g_parLog.value) {
        gf_logLine(line);
    }
}

}  // namespace

bool gf_resolveStandHolder(AiAircraft& holder, bool& ok, std::int32_t standNumber,
                           const std::string& newcomerCallsign)
{
    if (!gf_isParkedLive(holder) || holder.standId != standNumber) {
        return false;
    }
    const std::string stand = gf_standLabelOf(standNumber);
    // A reference into the holder's record, which is why each branch below writes its log line
    // before the removal.
    const std::string& h = holder.callsign;
    const std::string& n = newcomerCallsign;
    if (h == n) {
        lf_log(fmt::format("{:8}: {:8} ac with same callsign {} wants it, remove existing ... ", stand, h, n));
        gf_removeAiAircraft(holder);
    } else if (h == lf_withoutLast(n)) {
        // Holder "ABC12" and newcomer "ABC12_". The dropped character need not be the mark, so
        // "ABC123" is refused as well.
        ok = false;
        lf_log(fmt::format("{:8}: {:8} ghost {} wants it, but don't do it ... ", stand, h, n));
    } else if (n == lf_withoutLast(h) || (lf_isGhost(h) && !lf_isGhost(n))) {
        // Holder "ABC12_" gives way to "ABC12", and a ghost of another flight, "XYZ7_", gives way
        // to it too.
        lf_log(fmt::format("{:8}: {:8} ghost, replace by {}", stand, h, n));
        gf_removeAiAircraft(holder);
    } else if (!lf_isGhost(h) && lf_isGhost(n)) {
        ok = false;
        lf_log(fmt::format("{:8}: {:8} ghost {} wants it, refused ", stand, h, n));
    } else if (holder.moving) {
        // By now both are ghosts or neither is, and the callsigns do not decide, so the holder's
        // movement does.
        ok = false;
        lf_log(fmt::format("{:8}: {:8} other live {} wants it? {} ", stand, h, n, gf_clockText()));
    } else {
        lf_log(fmt::format("{:8}: {:8} removed because of new {}", stand, h, n));
        gf_removeAiAircraft(holder);
    }
    // True for a refusal as well: the first holder found ends the caller's walk, and ok tells the
    // outcome.
    return true;
}
