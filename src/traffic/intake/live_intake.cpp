/*
 * Sorts each incoming record to the aircraft it belongs to, or makes a new one from it. The list
 * is searched by hex id first, and a match ends the intake even when the record is ignored, so it
 * can't create a duplicate. Without a match, a record that repeats a listed callsign and type is
 * dropped; the rest have their type completed, pass the category and altitude filters and are
 * appended to the list.
 */
#include "traffic/intake/live_intake.h"

#include "airports/park/park_airport_state.h"
#include "liveries/aircraft_types.h"
#include "liveries/regcode_lookup.h"
#include "traffic/intake/record_staleness.h"
#include "traffic/intake/type_values.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<std::int64_t> lf_intakeCount{0};

// Altitudes of the altitude test (feet).
constexpr double alwaysAllowedFromFt = 10000.0;
constexpr double nearParkElevationFt = 120.0;
constexpr double noParkElevationFt = -1000.0;

// True when the aircraft carries the record's hex id, whether the record was used or ignored.
bool lf_updateAiFromRecord(AiAircraft& a, const RtLiveRecord& r)
{
    if (a.key != static_cast<std::int32_t>(r.hexid)) {
        return false;
    }
    if (a.simStatus == SimStatus::recreating || a.simStatus == SimStatus::beingRemoved) {
        return true;
    }
    if (gf_recordIsStale(a, r)) {
        return true;
    }
    // An aircraft still waiting for creation is held to the same altitude test as a new one.
    if (a.simStatus == SimStatus::notInSim && !r.altitudeAllowsNewAi()) {
        return true;
    }
    if (!a.mergeRecord(r)) {
        return true;
    }
    // Set only for records that got this far: the staleness test measures its interval from here,
    // so ignored records don't shift it.
    a.dataTime = r.dataTime;
    a.addPosition(r.point);
    return true;
}

void lf_createAiFromRecord(RtLiveRecord& r)
{
    const std::int32_t category = gf_typeCategory(r.type);
    if (!gf_categoryAllowed(category) || !r.altitudeAllowsNewAi()) {
        return;
    }
    r.learnCs = r.callsign;
    r.coupledCs.clear();
    r.coupledSearched = false;
    AircraftRecord rec = gf_aircraftFromTraffic(r);
    gf_setCategoryMotion(rec, category);
    rec.key = static_cast<std::int32_t>(r.hexid);
    g_liveAircraft.emplace_back(r.point, std::move(rec), r.dataTime);
}

// An empty or unknown type is completed from the registration; without one the record is dropped.
void lf_newAiFromRecord(RtLiveRecord& r)
{
    if (r.type.empty()) {
        r.type = gf_typeOfReg(r.registration);
    }
    if (gf_isKnownType(r.type)) {
        lf_createAiFromRecord(r);
        return;
    }
    // Second chance for a type that is present but unknown.
    std::string byRegistration = gf_typeOfReg(r.registration);
    if (byRegistration.empty()) {
        return;
    }
    r.type = std::move(byRegistration);
    lf_createAiFromRecord(r);
}

}  // namespace

bool RtLiveRecord::altitudeAllowsNewAi() const
{
    const double altitude = point.altitude;
    if (altitude >= alwaysAllowedFromFt || altitude <= 0.0) {
        return true;
    }
    // With a park elevation of 500 ft, 600 ft is refused and 621 ft allowed. Without a park
    // airport the substitute lies over 120 ft below any altitude that gets here, so all pass.
    const double elevation = g_parkAirport.code.empty() ? noParkElevationFt : g_parkAirport.alt;
    return std::abs(altitude - elevation) > nearParkElevationFt;
}

void gf_intakeRecord(const RtLiveRecord& record)
{
    lf_intakeCount.fetch_add(1);
    for (AiAircraft& a : g_liveAircraft) {
        if (lf_updateAiFromRecord(a, record)) {
            return;
        }
    }
    // A second hex id for one flight.
    if (!record.callsign.empty() && std::any_of(g_liveAircraft.begin(), g_liveAircraft.end(), [&](const AiAircraft& a) {
            return a.callsign == record.callsign && a.type == record.type;
        })) {
        return;
    }
    // Completing the type changes the record, hence the copy.
    RtLiveRecord fresh = record;
    lf_newAiFromRecord(fresh);
}

std::int64_t gf_intakeCount()
{
    return lf_intakeCount.load();
}
