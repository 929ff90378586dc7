// The creation test of a live aircraft not in the simulator, once per tick:
// it holds the aircraft back while it would appear at the user's aircraft or
// too many creations wait, enforces MAX_LIVE and BLOCK_CALLSIGN, completes the
// identity from the registration, and drops an aircraft that cannot be
// created; otherwise it requests the creation.

#include "foundation/geo.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/regcode_lookup.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/creation/livery_choice.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/intake/type_values.h"
#include "traffic/lists/farthest_live.h"
#include "traffic/lists/ghosts.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>

namespace {

// The first point is considered this long before it falls due (ticks): a
// standing or flying aircraft 1 s, one moving on the ground 3 s.
constexpr std::int32_t leadTicks = 100;
constexpr std::int32_t taxiLeadTicks = 300;

// A hold for the user on the ground ends only while the user and the aircraft
// stand or creep (knots) and the aircraft is this far from the user (nautical miles, 500 m).
constexpr double heldUserMaxSpeedKt = 8.0;
constexpr double heldAircraftMaxSpeedKt = 8.0;
constexpr double heldMinDistanceNm = 500.0 / 1852.0;
// No aircraft is created on the ground this near the user on the ground (nautical miles, 150 m).
constexpr double groundClearanceNm = 0.08099352051835854;
// A flying user below this height (feet) holds aircraft on the ground this
// near (nautical miles) and this near the user's track (feet).
constexpr double airUserMaxHeightFt = 1000.0;
constexpr double airUserGroundReachNm = 1.5;
constexpr double airUserTrackOffsetFt = 500.0;

// More waiting create requests than this hold new aircraft back.
constexpr std::size_t maxWaitingCreates = 10;
constexpr std::int32_t noLiveLimit = -1;
constexpr std::string_view privateAirline = "PVT";

bool lf_mixedGroundAndAir(const std::deque<TrackPoint>& stream)
{
    const bool anyAirborne = std::any_of(stream.begin(), stream.end(), [](const TrackPoint& p) { return p.airborne; });
    const bool anyOnGround = std::any_of(stream.begin(), stream.end(), [](const TrackPoint& p) { return !p.airborne; });
    return anyAirborne && anyOnGround;
}

bool lf_isRemovedGhost(const std::string& callsign)
{
    return callsign.ends_with(g_ghostMark) &&
           std::find(g_removedGhosts.begin(), g_removedGhosts.end(), callsign) != g_removedGhosts.end();
}

// True when the aircraft must wait because of the user's aircraft (the hold may be set).
bool lf_heldForUser(AiAircraft& a, const TrackPoint& first)
{
    const UserAircraftData& user = g_userSnapshot;
    const LatLon userAt = gf_userPosition(user);
    const double d = gf_distanceNm(userAt, LatLon{first.lat, first.lon});
    if (g_userOnGround.load()) {
        if (a.heldForUser) {
            const bool clear = user.groundSpeed <= heldUserMaxSpeedKt &&
                               (first.airborne || (first.groundSpeed <= heldAircraftMaxSpeedKt && d >= heldMinDistanceNm));
            if (!clear) {
                return true;
            }
        }
        return !first.airborne && g_parCollisionUserGnd.value && d < groundClearanceNm;
    }
    if (!g_parCollisionUserAir.value) {
        return false;
    }
    if (!first.airborne) {
        if (a.heldForUser) {
            return true;
        }
        // Measured to the first point: a new aircraft has no position of its own yet.
        if (d <= airUserGroundReachNm && user.altitudeAboveGround < airUserMaxHeightFt &&
            gf_lateralOffsetFt(d, gf_bearingRad(userAt, LatLon{first.lat, first.lon}) - user.heading) <=
                airUserTrackOffsetFt) {
            a.heldForUser = true;
            return true;
        }
        return false;
    }
    if (a.trackNearUser()) {
        a.heldForUser = true;
        return true;
    }
    return false;
}

// MAX_LIVE reached: the farthest aircraft in the simulator makes room, or the newcomer is dropped.
bool lf_maxLiveRefuses(const TrackPoint& first)
{
    const std::int32_t maxLive = g_parMaxLive.value;
    if (maxLive == noLiveLimit) {
        return false;
    }
    const auto inSim = std::count_if(g_liveAircraft.begin(), g_liveAircraft.end(),
                                     [](const AiAircraft& a) { return a.simStatus == SimStatus::inSim; });
    const auto counted = static_cast<std::size_t>(inSim) + g_pendingLiveIds.size() + g_pendingLiveCreates.size();
    if (counted < static_cast<std::size_t>(std::max(0, maxLive))) {
        return false;
    }
    const double d = gf_distanceNm(gf_userPosition(g_userSnapshot), LatLon{first.lat, first.lon});
    return gf_removeFarthestLive(d);
}

// The registration's record completes the identity; false when the aircraft's new class is switched off.
bool lf_completeFromRegistration(AiAircraft& a)
{
    if (a.registration.empty()) {
        return true;
    }
    const std::optional<RegcodeRecord> record = gf_regcodeRecordOf(a.registration);
    if (!record) {
        return true;
    }
    a.airline = record->airline;
    // An empty type in the data base leaves the type as the traffic gave it.
    const bool retyped = !record->type.empty() && record->type != a.type;
    if (retyped) {
        a.type = record->type;
    }
    if (!record->operatorCode.empty()) {
        a.airline = record->operatorCode;
    }
    a.cargo = record->cargo;
    if (!a.hasUsableCallsign()) {
        a.callsign = a.registration;
    }
    if (!retyped) {
        return true;
    }
    // Span, category and motion values follow the new type, and so does the class filter.
    gf_takeTypeValues(a);
    return gf_categoryAllowed(a.category);
}

}  // namespace

void AiAircraft::creationDue()
{
    if (stream.empty()) {
        erase = true;
        return;
    }
    const TrackPoint& first = stream.front();
    const std::int32_t lead = first.airborne || first.groundSpeed == 0.0 ? leadTicks : taxiLeadTicks;
    if (g_trafficTicks.load() < first.dueTick - lead) {
        return;
    }
    if (stream.size() == 1 || lf_isRemovedGhost(callsign)) {
        erase = true;
        return;
    }
    // A take-off or landing in progress: it starts from one side of it.
    if (lf_mixedGroundAndAir(stream) || lf_heldForUser(*this, first) ||
        (g_pendingLiveCreates.size() > maxWaitingCreates && motionState == MotionState::newAircraft)) {
        stream.pop_front();
        return;
    }
    if (lf_maxLiveRefuses(first)) {
        erase = true;
        return;
    }
    const std::string blocked = g_parBlockCallsign.valueCopy();
    if (!blocked.empty() && blocked == callsign) {
        erase = true;
        return;
    }
    if (!lf_completeFromRegistration(*this) || !hasUsableCallsign()) {
        erase = true;
        return;
    }
    if (airline.empty() && !airlineFromCallsign()) {
        airline = privateAirline;
    }
    if (g_noMatchKeys.contains(noMatchKey()) || (callsign.ends_with(g_ghostMark) && gf_ghostBaseAlive(callsign))) {
        erase = true;
        return;
    }
    requestCreation();
}
