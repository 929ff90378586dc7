// Taking a stand: the last taxi points onto the stand the stand search
// assigned, the arrival there (parked, learned, the stand taken) and the cargo
// mark a cargo aircraft leaves on its stand.

#include "airports/files/stand_list.h"
#include "airports/learning/learn_changes.h"
#include "airports/learning/option_learning.h"
#include "airports/learning/park_slots.h"
#include "airports/park/park_airport_state.h"
#include "airports/parked/max_park.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/system_ticks.h"
#include "foundation/time/traffic_clock.h"
#include "foundation/time/week_slot.h"
#include "liveries/aircraft_types.h"
#include "traffic/ground/ground_constants.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/motion/travel_ticks.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/stand_label.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

// Extends the aircraft's stream by two points, one that reaches the stand at taxi speed and one
// that stands still there. The arrival check later compares the aircraft's own position with the
// stand's: too far off, it goes back to taxiing; close enough, it parks, holds the stand and may
// be learned as a real option. The stream must not be empty in either step, as its ends are read
// unchecked.
void AiAircraft::appendTaxiPoint(double standLatDeg, double standLonDeg, double standHeadingRad)
{
    TrackPoint& last = stream.back();
    const LatLon stand{standLatDeg, standLonDeg};
    const std::int32_t ticks =
        std::max(g_taxiInLeastTicks, gf_travelTicks(gf_distanceNm(LatLon{last.lat, last.lon}, stand), taxiSpeed));
    last.groundSpeed = taxiSpeed;
    const TrackPoint& front = stream.front();
    TrackPoint onStand;
    onStand.lat = stand.lat;
    onStand.lon = stand.lon;
    onStand.bank = bank;
    onStand.bankValid = true;
    onStand.headingValid = false;
    onStand.altitude = altitude;
    onStand.groundSpeed = taxiSpeed;
    onStand.ias = taxiSpeed;
    onStand.track = standHeadingRad * g_radToDeg;
    onStand.verticalRate = 0;
    onStand.airborne = false;
    onStand.stopped = stand.lat == last.lat && stand.lon == last.lon;
    onStand.headingPresent = front.headingPresent;
    // Counted from the front point's due tick: with the front due at 5000 and 800 ticks of travel,
    // this point falls due at 5800 and the standing one g_taxiInStopTicks later.
    onStand.dueTick = front.dueTick + ticks;
    TrackPoint stop = onStand;
    stop.groundSpeed = 0;
    stop.ias = 0;
    stop.stopped = true;
    stop.dueTick = onStand.dueTick + g_taxiInStopTicks;
    stream.push_back(onStand);
    stream.push_back(stop);
    course = standHeadingRad;
    extrapolationCount = 0;
    openWindows();
}

void AiAircraft::checkArrival()
{
    if (gf_distanceNm(LatLon{lat, lon}, LatLon{standLat, standLon}) > g_arrivedNm) {
        setMotionState(MotionState::taxi);
        return;
    }
    setMotionState(MotionState::parked);
    // Without a stand of this number the aircraft still parks, but standHeld is not set here.
    if (Stand* stand = gf_standByNumber(standId); stand != nullptr) {
        stand->taken = true;
        standHeld = true;
    }
    parkedSlot = WeekSlot::fromPacked(g_weekSlotNow.load());
    if (towed && g_parLog.value) {
        gf_logIndented(fmt::format("towed aircraft {} parks", reportLine()));
    }
    stream.front().stopped = true;
    parkedSince = gf_systemTicksNow();
    // Zero tells checkStandPoint that no position has been counted yet, so the next one within the
    // jitter distance becomes the reference for moving away.
    standDistanceLast = 0;
    awayCount = 0;
    // Must come before the learning below: a cargo aircraft on an unmarked stand has cargo true
    // and cargoStand false, and only this call makes them equal.
    markCargoStand();
    setParked();
    if (g_parLog.value) {
        gf_logLine(fmt::format("{:8}: {:8} arrived at stand {}", gf_standLabel(*this), callsign, gf_clockText()));
    }
    g_coupledCheckIds.push_back(key);
    if (gf_isKnownAirline(airline) && cargo == cargoStand) {
        // The park slot is stored only when the option was accepted, with the same week slot.
        if (gf_addRealOption(standId, *this, false, parkedSlot, false)) {
            gf_storeParkSlot(key, parkedSlot.slot);
        }
    }
    // One more aircraft is parked: the park airport's maximum may now be exceeded.
    gf_enforceMaxPark(0);
}

void AiAircraft::markCargoStand()
{
    // A passenger aircraft never clears the mark of a cargo stand; it is just not learned there.
    if (!cargo || cargoStand) {
        return;
    }
    Stand* stand = gf_standByNumber(standId);
    if (stand == nullptr) {
        return;
    }
    stand->cargo = true;
    stand->cargoChanged = true;
    // The aircraft stands on a cargo stand now, as its lights and learning must know.
    cargoStand = true;
    gf_countLearnChange();
    gf_logWarning(fmt::format("{} stand: {}, cargo attribute set to true, {} parked here", g_parkAirport.code,
                              stand->id, reportLine()));
}
