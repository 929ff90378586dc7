// Segments in the air: the altitude step towards the next point (climb-outs
// limited by the climb step, the final segment towards the ground, approach
// rates from the QNH), the pitch from the vertical rate, the heading turn spread
// over the segment and the bank from the data or planned from the turn.

#include "airports/park/park_airport_state.h"
#include "foundation/geo.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/motion/flight_tables.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/motion/travel_ticks.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/weather/qnh.h"

#include <algorithm>
#include <cmath>

namespace {

bool lf_parkAirportKnown()
{
    return !g_parkAirport.code.empty();
}

// Nose-up pitch (negative) for a vertical rate: steep climbs and descents are capped,
// descents count half.
double lf_pitchForRate(double rateFpm)
{
    double v = rateFpm;
    if (v > 0) {
        v = std::min(v, g_pitchClimbRateCapFpm);
    } else {
        v = std::max(v, g_pitchSinkRateCapFpm) / 2;
    }
    return (g_levelPitchDeg - v / g_pitchRateUnitFpm * g_pitchPerRateDeg) * g_degToRad;
}

}  // namespace

double AiAircraft::approachRate() const
{
    if (agl <= g_approachRateLowAglFt) {
        return g_approachRateLowFpm;
    }
    const double mean = (stream[0].verticalRate + stream[1].verticalRate) / 2;
    return std::min(mean - (g_qnh.load() - g_standardQnh) * g_approachRatePerHpaFpm, g_finalRateFpm);
}

void AiAircraft::airSegment()
{
    if (motionState != MotionState::takeOff && motionState != MotionState::airborne) {
        setMotionState(MotionState::airborne);
    }
    TrackPoint& front = stream[0];
    TrackPoint& next = stream[1];
    airspeed = next.ias;
    verticalRate = next.verticalRate;
    const double ticks = ticksToNext();
    const auto descendAt = [&](double rateFpm) {
        stream[1].verticalRate = rateFpm;
        verticalRate = rateFpm;
        altitudeStep = rateFpm * g_ftPerTickPerFpm;
    };

    if (flarePhase == 0) {
        if (!front.airborne && !next.airborne) {
            groundPointsInAir();
        } else if (!front.airborne) {
            altitudeStep = next.altitude <= altitude ? 0 : std::min(climbStep, (next.altitude - altitude) / ticks);
        } else if (!next.airborne) {
            // The segment to touchdown.
            if (lf_parkAirportKnown() && g_qnh.load() <= g_standardQnh) {
                altitudeStep = (g_parkAirport.alt - altitude) / ticks;
            } else {
                descendAt(g_qnh.load() <= g_standardQnh ? g_finalRateFpm : approachRate());
            }
            setGear(1);
        } else if (!approach) {
            // Near the ground the climb-out keeps climbing through the data's noise; a
            // descent (a landing away from the park airport) follows its data.
            const double step = (next.altitude - altitude) / ticks;
            const bool descending = next.verticalRate <= g_descentRateFpm;
            altitudeStep = agl > g_lowAglFt || descending
                               ? std::min(step, climbStep)
                               : std::min(climbStep, std::max(step, g_lowestClimbFtPerTick));
        } else if (front.altitude != next.altitude || agl > g_lowAglFt ||
                   front.verticalRate + next.verticalRate > g_approachLevelRatesFpm) {
            altitudeStep = (next.altitude - altitude) / ticks;
        } else {
            descendAt(approachRate());
        }
        if (motionState != MotionState::takeOff) {
            const double limit = gf_flightValues(category).pitchChangePerTickRad;
            const double aheadTicks = ticksToNext();
            pitchStep = std::clamp((lf_pitchForRate(stream[1].verticalRate) - pitch) / aheadTicks, -limit, limit);
        }
    }

    const TrackPoint& target = stream[1];
    const double headingAglFt = approach ? g_approachHeadingAglFt : g_lowAglFt;
    const double aheadTicks = ticksToNext();
    double turn = 0;
    if (target.headingPresent && target.bankValid && target.headingValid && agl < headingAglFt) {
        turn = gf_turnRad(heading, target.trueHeading);
    } else {
        turn = turnAtNext();
    }
    headingStep = turn / aheadTicks;
    if (target.bankValid) {
        bankStep = (target.bank - bank) / aheadTicks;
    } else {
        planBank(turn);
    }
    altitudeSettings();
}

// The bank for a turn without bank data: against the turn's sign, within the
// category's most bank, reached at the category's bank change per tick.
void AiAircraft::planBank(double turn)
{
    const FlightValues& values = gf_flightValues(category);
    const double target = std::clamp(-turn, -values.mostBankRad, values.mostBankRad);
    bankStep = std::clamp((target - bank) / ticksToNext(), -values.bankChangePerTickRad, values.bankChangePerTickRad);
}

// Flying with the front and the next point both on the ground (a take-off seen late,
// or a landing): skip to the first airborne point ahead, or climb or descend.
void AiAircraft::groundPointsInAir()
{
    double rates = 0;
    for (const TrackPoint& p : stream) {
        rates += p.verticalRate;
    }
    if (!approach && rates > g_groundPointsLevelRatesFpm) {
        bool skipped = false;
        const std::size_t lastK = std::min(stream.size() - 1, g_lastSkipPoint);
        for (std::size_t k = g_firstSkipPoint; k <= lastK && !skipped; ++k) {
            skipped = skipToAirborne(k);
        }
        if (!skipped) {
            TrackPoint& next = stream[1];
            if (next.verticalRate <= g_groundClimbRateFpm) {
                next.verticalRate = g_groundClimbRateFpm;
            }
            verticalRate = next.verticalRate;
            altitudeStep = next.verticalRate * g_ftPerTickPerFpm;
        }
    } else {
        const double rate = approachRate();
        stream[1].verticalRate = rate;
        verticalRate = rate;
        altitudeStep = rate * g_ftPerTickPerFpm;
    }
    setGear(1);
}

bool AiAircraft::skipToAirborne(std::size_t k)
{
    if (stream.size() < k || !stream[k - 1].airborne) {
        return false;
    }
    stream.erase(stream.begin() + 1, stream.begin() + static_cast<std::ptrdiff_t>(k) - 1);
    const TrackPoint& front = stream[0];
    const double nm = gf_distanceNm({front.lat, front.lon}, {stream[1].lat, stream[1].lon});
    retimeNext(gf_travelTicks(nm, segmentSpeed()));
    const TrackPoint& next = stream[1];
    const double ticks = ticksToNext();
    altitudeStep = next.altitude > altitude ? std::min(climbStep, (next.altitude - altitude) / ticks) : 0;
    // The steps aim at the new next point, not at a ground point that was skipped.
    latStep = (next.lat - lat) / ticks;
    lonStep = gf_lonDeltaDeg(lon, next.lon) / ticks;
    return true;
}
