#include "rt_scenario.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace standin {

namespace {

constexpr double earthRadiusNm = 3440.065;
constexpr double pi = 3.14159265358979323846;
constexpr double degToRad = pi / 180.0;
constexpr double secondsPerHour = 3600.0;
constexpr double glideFtPerNm = 318.0;      // a 3-degree approach
constexpr double climbFtPerNm = 400.0;
constexpr double onGroundMarginFt = 5.0;     // above the airport still counts as ground
constexpr double taxiSpeedKt = 15.0;
constexpr double standHoldS = 120.0;
constexpr double lineUpHoldS = 30.0;
constexpr double holdingPointNm = 0.15;  // beside the runway's threshold, on the apron's side
constexpr double lineUpNm = 0.05;        // along the runway from its threshold to the start of the roll
// An aircraft starting to taxi or stopping does so over this distance (46 m), not at once.
constexpr double speedChangeNm = 0.025;
constexpr int orbitSegments = 72;
constexpr double mpsPerKt = 0.514444;
constexpr double gravityMps2 = 9.80665;
constexpr double tropopauseFt = 36089;

// Brings a course difference into the range from -180 up to, but not including, 180, so that a
// turn through north takes the short way: 340 gives fmod(520, 360) = 160 and then -20. fmod keeps
// the sign of its input, hence the added 360 for negatives.
double lf_normalize180(double deg)
{
    double d = std::fmod(deg + 180.0, 360.0);
    if (d < 0) {
        d += 360.0;
    }
    return d - 180.0;
}

// The density ratio of the standard atmosphere at a height.
double lf_densityRatio(double altitudeFt)
{
    // Heights below sea level count as sea level, so the ratio never exceeds 1.
    const double h = std::max(altitudeFt, 0.0);
    if (h <= tropopauseFt) {
        return std::pow(1.0 - 6.8756e-6 * h, 4.2559);
    }
    // Both formulas give about 0.297 at 36089 ft, so the ratio does not jump where they meet.
    return 0.2971 * std::exp(-(h - tropopauseFt) / 20806.0);
}

// The share of a segment covered after a share of its time, the speed
// changing evenly from one end's to the other's: the positions served agree
// with the speeds served (the program times its segments from the speeds).
double lf_shareCovered(double fromKt, double toKt, double timeShare)
{
    const double meanKt = (fromKt + toKt) / 2.0;
    // With both ends at a stand-still there is no mean speed to divide by; the share of time is
    // returned instead.
    if (meanKt <= 0) {
        return timeShare;
    }
    // Slowing from 20 kt to 0, half the time covers (10 - 2.5) / 10 = 0.75 of the way.
    return (fromKt * timeShare + (toKt - fromKt) * timeShare * timeShare / 2.0) / meanKt;
}

// The point a share of the way from one point to another on the great circle
// through them, whose length the segment is timed by.
GeoPoint lf_pointAlong(const GeoPoint& from, const GeoPoint& to, double share)
{
    const double nm = gf_distanceNmBetween(from, to);
    // Coinciding points have no course between them, so the start is returned unchanged.
    return nm > 0 ? gf_offsetPoint(from, gf_bearingDegBetween(from, to), share * nm) : from;
}

// Brings an angle into the range from 0 to 360: -90 becomes 270.
double lf_normalizeDeg(double deg)
{
    const double d = std::fmod(deg, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Seconds to cover a segment at the mean of its two speeds: with the speed
// changing evenly over the time, the positions then agree with the speeds.
double lf_segmentSeconds(const TrackSample& a, const GeoPoint& to, double toSpeedKt)
{
    // The floor of 1 kt avoids a division by zero when both speeds are 0. From 20 kt to 0 over 0.1
    // nm the mean is 10 kt, which takes 36 s.
    const double meanKt = std::max((a.groundSpeedKt + toSpeedKt) / 2.0, 1.0);
    return gf_distanceNmBetween(a.position, to) / meanKt * secondsPerHour;
}

// Appends a point reached from the last one.
void lf_append(std::vector<TrackSample>& track, const GeoPoint& to, double altitudeFt, double speedKt)
{
    // The first point of an empty track gets time 0. Later ones add their segment's time to the
    // last sample's, which keeps the samples in the time order gf_aircraftStateAt relies on.
    const double t = track.empty() ? 0.0 : track.back().tS + lf_segmentSeconds(track.back(), to, speedKt);
    track.push_back({t, to, altitudeFt, speedKt});
}

// Taxis on to a point and stops there: at the speed of the last point until
// a little before it, then slowing down to a stand-still.
void lf_appendStop(std::vector<TrackSample>& track, const GeoPoint& to, double altitudeFt)
{
    // The track must already hold a point, as this reads its last one.
    const GeoPoint from = track.back().position;
    const double nm = gf_distanceNmBetween(from, to);
    // On a leg no longer than the slowing distance the steady part is left out and the slowing
    // takes the whole leg. From 15 kt, the last 0.025 nm run at a mean of 7.5 kt and take 12 s.
    if (nm > speedChangeNm) {
        lf_append(track, gf_offsetPoint(from, gf_bearingDegBetween(from, to), nm - speedChangeNm), altitudeFt,
                  track.back().groundSpeedKt);
    }
    lf_append(track, to, altitudeFt, 0);
}

// Sets off from a stand-still towards a point, reaching the speed a little way along.
void lf_appendStart(std::vector<TrackSample>& track, const GeoPoint& towards, double altitudeFt, double speedKt)
{
    const GeoPoint from = track.back().position;
    // The minimum keeps the aircraft from reaching its speed beyond the point it heads for.
    const double nm = std::min(speedChangeNm, gf_distanceNmBetween(from, towards));
    lf_append(track, gf_offsetPoint(from, gf_bearingDegBetween(from, towards), nm), altitudeFt, speedKt);
}

// Repeats the last sample at a later time with speed 0. The two samples share one position, so
// interpolation between them stays in place. The callers arrive here at 0 kt already; otherwise a
// speed would be served without any movement.
void lf_hold(std::vector<TrackSample>& track, double seconds)
{
    TrackSample s = track.back();
    s.tS += seconds;
    s.groundSpeedKt = 0;
    track.push_back(s);
}

// The airport's position is taken as the middle of the runway: with a length of 2 nm the threshold
// lies 1 nm back against the heading.
GeoPoint lf_threshold(const ScenarioAirport& a)
{
    return gf_offsetPoint(a.position, a.runwayHeadingDeg + 180.0, a.runwayLengthNm / 2.0);
}

// Flies the final approach, touches down 0.25 nm past the threshold, rolls out, taxis straight to
// the stand and waits there. finalNm should be more than 4, because the second point is fixed at 4
// nm and the first leg would otherwise lead away from the runway. A final of 15 nm starts 15 * 318
// = 4770 ft above the airport.
std::vector<TrackSample> lf_arrivalTrack(const ScenarioAirport& a, const GeoPoint& stand, double finalNm)
{
    const double ground = a.elevationFt;
    const GeoPoint threshold = lf_threshold(a);
    std::vector<TrackSample> t;
    t.push_back({0, gf_offsetPoint(threshold, a.runwayHeadingDeg + 180.0, finalNm), ground + finalNm * glideFtPerNm, 180});
    lf_append(t, gf_offsetPoint(threshold, a.runwayHeadingDeg + 180.0, 4.0), ground + 4.0 * glideFtPerNm, 150);
    lf_append(t, threshold, ground + 50, 140);
    lf_append(t, gf_offsetPoint(threshold, a.runwayHeadingDeg, 0.25), ground, 135);
    // The exit must lie beyond the touchdown point at 0.25 nm, or the roll-out would run
    // backwards; this takes a runway longer than about 0.36 nm.
    const GeoPoint exit = gf_offsetPoint(threshold, a.runwayHeadingDeg, a.runwayLengthNm * 0.7);
    lf_append(t, exit, ground, 20);
    // The slowing from 20 kt to taxi speed happens just after the turn towards the stand, so the
    // long taxi leg that follows runs at a steady 15 kt.
    lf_append(t, gf_offsetPoint(exit, gf_bearingDegBetween(exit, stand), speedChangeNm), ground, taxiSpeedKt);
    lf_appendStop(t, stand, ground);
    lf_hold(t, standHoldS);
    return t;
}

// Waits at the stand, taxis out, lines up, rolls and climbs straight ahead. outNm should be more
// than 3, because the point before the last is fixed at 3 nm from the threshold.
std::vector<TrackSample> lf_departureTrack(const ScenarioAirport& a, const GeoPoint& stand, double outNm)
{
    const double ground = a.elevationFt;
    const GeoPoint threshold = lf_threshold(a);
    std::vector<TrackSample> t;
    // Beside the runway's end, onto the runway at its threshold, and a little
    // way along it to line up: the hold before the roll faces down the runway.
    const GeoPoint holdingPoint = gf_offsetPoint(threshold, a.runwayHeadingDeg - 90.0, holdingPointNm);
    t.push_back({0, stand, ground, 0});
    lf_hold(t, standHoldS);
    lf_appendStart(t, holdingPoint, ground, taxiSpeedKt);
    // lf_appendStart ends a little way along this leg at taxi speed; this point covers the rest of
    // it.
    lf_append(t, holdingPoint, ground, taxiSpeedKt);
    lf_append(t, threshold, ground, taxiSpeedKt);
    lf_appendStop(t, gf_offsetPoint(threshold, a.runwayHeadingDeg, lineUpNm), ground);
    lf_hold(t, lineUpHoldS);
    // The roll covers 0.75 nm, from the line-up point to 0.8 nm, at a mean of 75 kt, which takes
    // 36 s.
    lf_append(t, gf_offsetPoint(threshold, a.runwayHeadingDeg, 0.8), ground, 150);
    // Heights count 400 ft for each mile from the threshold, not from lift-off, so the whole 1200
    // ft are gained between 0.8 and 3 nm.
    lf_append(t, gf_offsetPoint(threshold, a.runwayHeadingDeg, 3.0), ground + 3.0 * climbFtPerNm, 200);
    lf_append(t, gf_offsetPoint(threshold, a.runwayHeadingDeg, outNm), ground + outNm * climbFtPerNm, 250);
    return t;
}

// Runs to the far point and back at one speed. The track ends where it began, so a cycle as long
// as its last time repeats it without a jump. No cycle is set here: without cycle_s the vehicle
// makes the trip once.
std::vector<TrackSample> lf_taxiTrack(const ScenarioAirport& a, const GeoPoint& from, const GeoPoint& to, double speedKt)
{
    std::vector<TrackSample> t;
    t.push_back({0, from, a.elevationFt, speedKt});
    lf_append(t, to, a.elevationFt, speedKt);
    lf_append(t, from, a.elevationFt, speedKt);
    return t;
}

// A circle flown over and over (a holding), starting north of the centre.
std::vector<TrackSample> lf_orbitTrack(const GeoPoint& centre, double radiusNm, double altitudeFt, double speedKt,
                                       bool clockwise)
{
    std::vector<TrackSample> t;
    // Anticlockwise circles use negative bearings, which gf_offsetPoint takes as they are.
    const double sign = clockwise ? 1.0 : -1.0;
    // The end is included: the points lie 5 degrees apart and the 73rd falls on the first, so the
    // last sample's time is that of one full lap.
    for (int i = 0; i <= orbitSegments; ++i) {
        const GeoPoint p = gf_offsetPoint(centre, sign * 360.0 * i / orbitSegments, radiusNm);
        if (t.empty()) {
            t.push_back({0, p, altitudeFt, speedKt});
        } else {
            lf_append(t, p, altitudeFt, speedKt);
        }
    }
    return t;
}

// The member's value, or fallback when absent; a wrong kind names the member.
template <typename T>
T lf_get(const nlohmann::json& j, const char* key, const T& fallback)
{
    const auto it = j.find(key);
    // An explicit null counts as absent too.
    if (it == j.end() || it->is_null()) {
        return fallback;
    }
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error(std::string("scenario: member \"") + key + "\" is of the wrong kind");
    }
}

// Each coordinate falls back by itself: an object with only "lat" keeps the fallback's longitude.
// A null in place of the object is refused here, unlike in lf_get.
GeoPoint lf_point(const nlohmann::json& j, const char* key, const GeoPoint& fallback)
{
    const auto it = j.find(key);
    if (it == j.end()) {
        return fallback;
    }
    if (!it->is_object()) {
        throw std::runtime_error(std::string("scenario: \"") + key + "\" must be an object with lat and lon");
    }
    return {lf_get<double>(*it, "lat", fallback.lat), lf_get<double>(*it, "lon", fallback.lon)};
}

// Reads one aircraft and builds its track according to "kind". Only hexid is required. The airport
// must be complete by now, since it supplies the runway, the elevation and the default for
// positions that are not given.
ScenarioAircraft lf_aircraft(const nlohmann::json& j, const ScenarioAirport& airport)
{
    ScenarioAircraft a;
    a.hexid = lf_get<std::string>(j, "hexid", "");
    if (a.hexid.empty()) {
        throw std::runtime_error("scenario: an aircraft without \"hexid\"");
    }
    a.callsign = lf_get<std::string>(j, "callsign", "");
    a.type = lf_get<std::string>(j, "type", "");
    a.registration = lf_get<std::string>(j, "registration", "");
    a.origin = lf_get<std::string>(j, "origin", "");
    a.destination = lf_get<std::string>(j, "destination", "");
    a.category = lf_get<std::string>(j, "category", "A3");
    a.source = lf_get<std::string>(j, "source", "adsb_icao");
    a.startS = lf_get<double>(j, "start_s", 0);
    a.cycleS = lf_get<double>(j, "cycle_s", 0);
    const std::string kind = lf_get<std::string>(j, "kind", "track");
    const GeoPoint stand = lf_point(j, "stand", airport.position);
    if (kind == "arrival") {
        a.track = lf_arrivalTrack(airport, stand, lf_get<double>(j, "final_nm", 15));
    } else if (kind == "departure") {
        a.track = lf_departureTrack(airport, stand, lf_get<double>(j, "out_nm", 15));
    } else if (kind == "taxi") {
        a.track = lf_taxiTrack(airport, lf_point(j, "from", airport.position), lf_point(j, "to", airport.position),
                               lf_get<double>(j, "speed_kt", 12));
    } else if (kind == "orbit") {
        a.track = lf_orbitTrack(lf_point(j, "centre", airport.position), lf_get<double>(j, "radius_nm", 2),
                                lf_get<double>(j, "alt_ft", 7000), lf_get<double>(j, "gs_kt", 220),
                                lf_get<bool>(j, "clockwise", true));
        // An orbit without a cycle repeats lap after lap. The other kinds keep a cycle of 0, which
        // gf_aircraftStateAt takes as a track flown once.
        if (a.cycleS <= 0) {
            a.cycleS = a.track.back().tS;
        }
    } else if (kind == "track") {
        for (const auto& p : j.value("points", nlohmann::json::array())) {
            a.track.push_back({lf_get<double>(p, "t", 0), {lf_get<double>(p, "lat", 0), lf_get<double>(p, "lon", 0)},
                               lf_get<double>(p, "alt_ft", 0), lf_get<double>(p, "gs_kt", 0)});
        }
        // gf_aircraftStateAt takes the first and last samples as the limits of the track and
        // searches forwards between them, so points listed out of order must be sorted. Points
        // with the same time end up in no defined order.
        std::sort(a.track.begin(), a.track.end(), [](const auto& x, const auto& y) { return x.tS < y.tS; });
    } else {
        throw std::runtime_error("scenario: unknown aircraft kind \"" + kind + "\"");
    }
    // Only the "track" kind can get here without samples; the builders each add at least one.
    // Later code may therefore use front and back.
    if (a.track.empty()) {
        throw std::runtime_error("scenario: aircraft " + a.hexid + " has no track");
    }
    return a;
}

}  // namespace

// Finds the point at a distance along a great circle on a sphere. The bearing may lie outside 0 to
// 360, as callers add or subtract 90 or 180 without wrapping. The longitude returned is not
// wrapped either, so it can pass 180.
GeoPoint gf_offsetPoint(const GeoPoint& from, double bearingDeg, double distanceNm)
{
    const double d = distanceNm / earthRadiusNm;
    const double b = bearingDeg * degToRad;
    const double lat1 = from.lat * degToRad;
    const double lon1 = from.lon * degToRad;
    const double lat2 = std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(b));
    const double lon2 =
        lon1 + std::atan2(std::sin(b) * std::sin(d) * std::cos(lat1), std::cos(d) - std::sin(lat1) * std::sin(lat2));
    return {lat2 / degToRad, lon2 / degToRad};
}

double gf_distanceNmBetween(const GeoPoint& a, const GeoPoint& b)
{
    const double dLat = (b.lat - a.lat) * degToRad;
    const double dLon = (b.lon - a.lon) * degToRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.lat * degToRad) * std::cos(b.lat * degToRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1 for points on opposite sides of the earth, where
    // asin would give NaN.
    return 2 * earthRadiusNm * std::asin(std::min(1.0, std::sqrt(h)));
}

double gf_bearingDegBetween(const GeoPoint& from, const GeoPoint& to)
{
    const double lat1 = from.lat * degToRad;
    const double lat2 = to.lat * degToRad;
    const double dLon = (to.lon - from.lon) * degToRad;
    const double y = std::sin(dLon) * std::cos(lat2);
    const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    // This is the course at the start of the great circle; it changes along the way. atan2 gives
    // -90 for due west, which becomes 270.
    return lf_normalizeDeg(std::atan2(y, x) / degToRad);
}

// Finds the segment that holds the time and interpolates in it; nullopt means the aircraft is not
// there at that time. groundFt is the height against which onGround is judged.
std::optional<AircraftState> gf_aircraftStateAt(const ScenarioAircraft& aircraft, double tS, double groundFt)
{
    const auto& track = aircraft.track;
    if (track.empty()) {
        return std::nullopt;
    }
    double local = tS - aircraft.startS;
    // floor also wraps times before the start: with a start of 120 and a cycle of 900, time 20
    // gives -100 and then 800. For a repeating aircraft the start thus only shifts the phase and
    // does not hold back its first appearance.
    if (aircraft.cycleS > 0) {
        local -= std::floor(local / aircraft.cycleS) * aircraft.cycleS;
    }
    // A cycle longer than the track leaves a gap without the aircraft; in a cycle shorter than the
    // track, the end of the track is not reached.
    if (local < track.front().tS || local > track.back().tS) {
        return std::nullopt;
    }
    std::size_t i = 0;
    // Stops at the last segment at the latest, so that i + 1 stays a valid index. A time equal to
    // a sample's selects the segment ending there, except at the first sample.
    while (i + 2 < track.size() && track[i + 1].tS < local) {
        ++i;
    }
    const TrackSample& a = track[i];
    // A track of one sample serves as both ends; the span is then 0 and the divisions below are
    // skipped.
    const TrackSample& b = track.size() > 1 ? track[i + 1] : track[i];
    const double span = b.tS - a.tS;
    const double f = span > 0 ? std::clamp((local - a.tS) / span, 0.0, 1.0) : 0.0;
    AircraftState s;
    // Position goes by the distance covered, height and speed by time. Using f for the position as
    // well would make the movement disagree with the speed while it changes.
    const double along = lf_shareCovered(a.groundSpeedKt, b.groundSpeedKt, f);
    s.position = lf_pointAlong(a.position, b.position, along);
    s.altitudeFt = a.altitudeFt + (b.altitudeFt - a.altitudeFt) * f;
    s.groundSpeedKt = a.groundSpeedKt + (b.groundSpeedKt - a.groundSpeedKt) * f;
    s.verticalRateFpm = span > 0 ? (b.altitudeFt - a.altitudeFt) / span * 60.0 : 0.0;
    // A hold keeps the course of the segment that led to it.
    for (std::size_t k = i + 1; k-- > 0;) {
        // k goes from i back to 0 until a segment with movement is found. A departure still
        // waiting at its stand has none, so its course keeps the value AircraftState starts with.
        const TrackSample& from = track[k];
        const TrackSample& to = track.size() > k + 1 ? track[k + 1] : track[k];
        if (gf_distanceNmBetween(from.position, to.position) > 1e-6) {
            s.trackDeg = gf_bearingDegBetween(from.position, to.position);
            break;
        }
    }
    // The turn into the next segment (the last one: from the one before), spread over this one.
    if (span > 0 && gf_distanceNmBetween(a.position, b.position) > 1e-6) {
        const double here = gf_bearingDegBetween(a.position, b.position);
        if (i + 2 < track.size() && gf_distanceNmBetween(b.position, track[i + 2].position) > 1e-6) {
            // From course 350 to 10 in a segment of 10 s, the difference of -340 becomes 20 and
            // the rate 2 degrees per second; right turns are positive.
            s.turnRateDegS = lf_normalize180(gf_bearingDegBetween(b.position, track[i + 2].position) - here) / span;
        } else if (i > 0 && gf_distanceNmBetween(track[i - 1].position, a.position) > 1e-6) {
            // This also applies when a hold comes next, as a hold has no course to turn to. The
            // turn into this segment is divided by the time of the segment before, the rate that
            // one was given.
            const double span0 = a.tS - track[i - 1].tS;
            s.turnRateDegS =
                span0 > 0 ? lf_normalize180(here - gf_bearingDegBetween(track[i - 1].position, a.position)) / span0 : 0;
        }
    }
    s.onGround = s.altitudeFt <= groundFt + onGroundMarginFt;
    return s;
}

// Derives what an aircraft would report from its movement and the wind. On the ground or below 1
// kt only the heading is set, equal to the track, and the other members keep their initial values;
// this also keeps tas from being 0 in the division below.
ReportedAttitude gf_reportedAttitude(const AircraftState& state, double windFromDeg, double windKt)
{
    ReportedAttitude r;
    r.trueHeadingDeg = state.trackDeg;
    if (state.onGround || state.groundSpeedKt < 1) {
        return r;
    }
    // The ground speed stands for the true airspeed; the heading points into the wind.
    const double tas = state.groundSpeedKt;
    // The part of the wind across the track, positive from the right: on track 90 with 30 kt from
    // 180 it is 30, and at 300 kt the heading becomes about 95.7.
    const double cross = windKt * std::sin((windFromDeg - state.trackDeg) * degToRad);
    // The clamp matters when the cross wind exceeds the speed, where asin would give NaN.
    r.trueHeadingDeg = lf_normalizeDeg(state.trackDeg + std::asin(std::clamp(cross / tas, -1.0, 1.0)) / degToRad);
    if (r.trueHeadingDeg == 0) {
        r.trueHeadingDeg = 360;  // north is sent as 360
    }
    // Thinner air lowers the indicated speed: 460 kt at 37000 ft gives about 245 kt.
    r.iasKt = tas * std::sqrt(lf_densityRatio(state.altitudeFt));
    // The bank of a level, coordinated turn: 220 kt at 1.75 degrees per second gives about 19
    // degrees.
    r.rollDeg = std::atan(tas * mpsPerKt * state.turnRateDegS * degToRad / gravityMps2) / degToRad;
    return r;
}

// Absent members keep the defaults of RtScenario or those given here, so an empty object is a
// valid scenario. Wrong kinds, an aircraft without hexid and an unknown aircraft kind throw.
RtScenario gf_rtScenarioFromJson(const nlohmann::json& j)
{
    if (!j.is_object()) {
        throw std::runtime_error("scenario: the file must hold one JSON object");
    }
    RtScenario s;
    if (const auto it = j.find("airport"); it != j.end()) {
        s.airport.icao = lf_get<std::string>(*it, "icao", s.airport.icao);
        s.airport.position = {lf_get<double>(*it, "lat", s.airport.position.lat),
                              lf_get<double>(*it, "lon", s.airport.position.lon)};
        s.airport.elevationFt = lf_get<double>(*it, "elevation_ft", s.airport.elevationFt);
        s.airport.runwayHeadingDeg = lf_get<double>(*it, "runway_heading", s.airport.runwayHeadingDeg);
        s.airport.runwayLengthNm = lf_get<double>(*it, "runway_length_nm", s.airport.runwayLengthNm);
    }
    for (const auto& st : j.value("stations", nlohmann::json::array())) {
        s.stations.push_back({lf_get<std::string>(st, "icao", ""),
                              {lf_get<double>(st, "lat", 0), lf_get<double>(st, "lon", 0)},
                              lf_get<std::string>(st, "metar", "")});
    }
    // There is always at least one station: without any, the airport itself gets a made-up report
    // of calm wind and 1013 hPa.
    if (s.stations.empty()) {
        s.stations.push_back({s.airport.icao, s.airport.position, s.airport.icao + " 000000Z 00000KT 9999 Q1013"});
    }
    if (const auto it = j.find("qnh"); it != j.end()) {
        s.qnh = *it;
    }
    s.windFromDeg = lf_get<double>(j, "wind_from", s.windFromDeg);
    s.windKt = lf_get<double>(j, "wind_kt", s.windKt);
    s.rrlMs = lf_get<std::int32_t>(j, "rrl_ms", s.rrlMs);
    s.wrrlMs = lf_get<std::int32_t>(j, "wrrl_ms", s.wrrlMs);
    s.acceptAnyLicense = lf_get<bool>(j, "accept_any_license", false);
    for (const auto& l : j.value("licenses", nlohmann::json::array())) {
        s.licenses.push_back(
            {lf_get<std::string>(l, "key", ""), lf_get<int>(l, "type", 1), lf_get<double>(l, "expiry_days", 365)});
    }
    // Must come after the airport is read, because lf_aircraft lays out the tracks from it.
    for (const auto& a : j.value("aircraft", nlohmann::json::array())) {
        s.aircraft.push_back(lf_aircraft(a, s.airport));
    }
    for (const auto& p : j.value("parked", nlohmann::json::array())) {
        s.parked.push_back({lf_get<std::string>(p, "hexid", ""),
                            {lf_get<double>(p, "lat", 0), lf_get<double>(p, "lon", 0)},
                            lf_get<std::string>(p, "stand", ""), lf_get<std::string>(p, "type", ""),
                            lf_get<std::string>(p, "registration", ""), lf_get<std::string>(p, "callsign", ""),
                            lf_get<double>(p, "age_s", 0)});
    }
    return s;
}

// Failures to open or parse the file name it in their message; faults found in the content come
// from gf_rtScenarioFromJson as they are, without the file name.
RtScenario gf_loadRtScenario(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in.is_open()) {
        throw std::runtime_error("scenario: cannot open " + file.string());
    }
    nlohmann::json j;
    try {
        in >> j;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("scenario: " + file.string() + " is not JSON: " + e.what());
    }
    return gf_rtScenarioFromJson(j);
}

}  // namespace standin

namespace standin {

namespace {

constexpr double defaultCycleS = 900;   // the arrivals and departures repeat every 15 minutes
constexpr double apronOffsetNm = 0.6;   // the apron lies beside the runway
constexpr double standSpacingNm = 0.05;

nlohmann::json lf_pointJson(const GeoPoint& p)
{
    // A braced list of pairs that each start with a string becomes a JSON object, here in the form
    // lf_point reads.
    return {{"lat", p.lat}, {"lon", p.lon}};
}

// Who a flight of the built-in scenario is.
struct FlightId {
    const char* hexid;
    const char* callsign;
    const char* type;
    const char* reg;
    const char* origin;
    const char* destination;
};

struct Flight {
    const char* kind;
    FlightId id;
    // May be negative: with a cycle it is a phase, so -600 in a cycle of 900 is the same as 300.
    double startS;
    // The index passed to the stand function of gf_defaultRtScenario, not a name.
    int stand;
};

nlohmann::json lf_identityJson(const FlightId& id)
{
    return {{"hexid", id.hexid},   {"callsign", id.callsign}, {"type", id.type},
            {"registration", id.reg}, {"origin", id.origin},     {"destination", id.destination}};
}

// The last aircraft's track is repeated for as long as the demo runs.
void lf_repeatLastTrack(nlohmann::json& j, const ScenarioAirport& airport)
{
    // Builds the track once just to learn its duration. The aircraft must already be the last in
    // the list, so the call has to follow its push_back directly.
    const ScenarioAircraft last = lf_aircraft(j["aircraft"].back(), airport);
    j["aircraft"].back()["cycle_s"] = last.track.back().tS;
}

}  // namespace

RtScenario gf_defaultRtScenario()
{
    const ScenarioAirport airport;
    const GeoPoint apron = gf_offsetPoint(airport.position, airport.runwayHeadingDeg - 90.0, apronOffsetNm);
    auto stand = [&](int i) { return gf_offsetPoint(apron, airport.runwayHeadingDeg, standSpacingNm * i); };

    nlohmann::json j;
    j["airport"] = {{"icao", airport.icao},
                    {"lat", airport.position.lat},
                    {"lon", airport.position.lon},
                    {"elevation_ft", airport.elevationFt},
                    {"runway_heading", airport.runwayHeadingDeg},
                    {"runway_length_nm", airport.runwayLengthNm}};
    j["stations"] = {
        {{"icao", "EHAM"}, {"lat", 52.3156}, {"lon", 4.7903}, {"metar", "EHAM 000000Z 24012KT 9999 FEW030 12/08 Q1013"}},
        {{"icao", "EHLE"}, {"lat", 52.4603}, {"lon", 5.5272}, {"metar", "EHLE 000000Z 23010KT 9999 SCT035 11/07 Q1013"}},
        {{"icao", "EHRD"}, {"lat", 51.9569}, {"lon", 4.4372}, {"metar", "EHRD 000000Z 25011KT 9999 BKN025 12/09 Q1012"}},
    };
    j["qnh"] = 1013;
    j["licenses"] = {{{"key", "ZAVIK-DEMO-0000-0001"}, {"type", 2}, {"expiry_days", 365}}};

    const Flight flights[] = {
        {"arrival", {"484a01", "KLM1001", "B738", "PH-ZVA", "LHR", "AMS"}, -600, 1},
        {"arrival", {"484a02", "KLM1013", "E190", "PH-ZVB", "CDG", "AMS"}, -400, 3},
        {"arrival", {"3c6a03", "DLH2204", "A320", "D-AZVC", "FRA", "AMS"}, -200, 5},
        {"arrival", {"4ca904", "EIN6011", "A20N", "EI-ZVD", "DUB", "AMS"}, 0, 7},
        {"departure", {"484a11", "KLM1702", "B738", "PH-ZVE", "AMS", "BCN"}, -500, 2},
        {"departure", {"400a12", "EZY7921", "A319", "G-ZVFA", "AMS", "LGW"}, -250, 4},
        {"departure", {"484a13", "TRA5112", "B738", "PH-ZVG", "AMS", "AGP"}, 0, 6},
    };
    for (const Flight& f : flights) {
        nlohmann::json a = lf_identityJson(f.id);
        a["kind"] = f.kind;
        a["start_s"] = f.startS;
        a["cycle_s"] = defaultCycleS;
        a["stand"] = lf_pointJson(stand(f.stand));
        j["aircraft"].push_back(std::move(a));
    }
    // An arrival first seen rolling out on the runway, slowing evenly, whose data ends
    // before it has slowed to taxi speed.
    constexpr double rollOutFromKt = 125;
    constexpr double rollOutToKt = 45;
    constexpr double rollOutS = 70;
    constexpr double rollOutStartS = 120;
    constexpr double rollOutPastThresholdNm = 0.15;
    const GeoPoint rollOutFrom =
        gf_offsetPoint(lf_threshold(airport), airport.runwayHeadingDeg, rollOutPastThresholdNm);
    const GeoPoint rollOutTo = gf_offsetPoint(rollOutFrom, airport.runwayHeadingDeg,
                                              (rollOutFromKt + rollOutToKt) / 2 * rollOutS / secondsPerHour);
    nlohmann::json rollOut = lf_identityJson({"484a05", "KLM1027", "B738", "PH-ZVN", "BCN", "AMS"});
    rollOut["kind"] = "track";
    rollOut["start_s"] = rollOutStartS;
    rollOut["cycle_s"] = defaultCycleS;
    rollOut["points"] = {{{"t", 0}, {"lat", rollOutFrom.lat}, {"lon", rollOutFrom.lon},
                          {"alt_ft", airport.elevationFt}, {"gs_kt", rollOutFromKt}},
                         {{"t", rollOutS}, {"lat", rollOutTo.lat}, {"lon", rollOutTo.lon},
                          {"alt_ft", airport.elevationFt}, {"gs_kt", rollOutToKt}}};
    j["aircraft"].push_back(std::move(rollOut));
    // A rejected take-off: lined up on the runway and taxiing, it rolls to 100 kt, then
    // brakes; its data ends while it still rolls. It uses the runway while no other does.
    constexpr double rejectedTaxiKt = 15;
    constexpr double rejectedFastestKt = 100;
    constexpr double rejectedLastKt = 20;
    constexpr double rejectedRollS = 20;
    constexpr double rejectedBrakingS = 24;
    constexpr double rejectedStartS = 430;
    const GeoPoint rejectedFrom = gf_offsetPoint(lf_threshold(airport), airport.runwayHeadingDeg, lineUpNm);
    const GeoPoint rejectedFastest =
        gf_offsetPoint(rejectedFrom, airport.runwayHeadingDeg,
                       (rejectedTaxiKt + rejectedFastestKt) / 2 * rejectedRollS / secondsPerHour);
    const GeoPoint rejectedTo =
        gf_offsetPoint(rejectedFastest, airport.runwayHeadingDeg,
                       (rejectedFastestKt + rejectedLastKt) / 2 * rejectedBrakingS / secondsPerHour);
    nlohmann::json rejected = lf_identityJson({"484a06", "KLM1039", "B738", "PH-ZVP", "AMS", "OSL"});
    rejected["kind"] = "track";
    rejected["start_s"] = rejectedStartS;
    rejected["cycle_s"] = defaultCycleS;
    rejected["points"] = {{{"t", 0}, {"lat", rejectedFrom.lat}, {"lon", rejectedFrom.lon},
                           {"alt_ft", airport.elevationFt}, {"gs_kt", rejectedTaxiKt}},
                          {{"t", rejectedRollS}, {"lat", rejectedFastest.lat}, {"lon", rejectedFastest.lon},
                           {"alt_ft", airport.elevationFt}, {"gs_kt", rejectedFastestKt}},
                          {{"t", rejectedRollS + rejectedBrakingS}, {"lat", rejectedTo.lat}, {"lon", rejectedTo.lon},
                           {"alt_ft", airport.elevationFt}, {"gs_kt", rejectedLastKt}}};
    j["aircraft"].push_back(std::move(rejected));
    j["aircraft"].push_back({{"kind", "taxi"}, {"hexid", "484a21"}, {"callsign", "KLM1445"}, {"type", "B77W"},
                             {"registration", "PH-ZVH"}, {"origin", "AMS"}, {"destination", "SIN"}, {"category", "A5"},
                             {"cycle_s", 0}, {"start_s", -300},
                             {"from", lf_pointJson(stand(9))},
                             {"to", lf_pointJson(gf_offsetPoint(stand(9), airport.runwayHeadingDeg, 0.8))}});
    lf_repeatLastTrack(j, airport);
    // A tug towing between the stands: a ground vehicle, never an aircraft.
    j["aircraft"].push_back({{"kind", "taxi"}, {"hexid", "484f01"}, {"callsign", "TUG12"}, {"type", "GRND"},
                             {"registration", ""}, {"category", "C1"}, {"cycle_s", 0}, {"start_s", 0},
                             {"from", lf_pointJson(stand(2))}, {"to", lf_pointJson(stand(8))}, {"speed_kt", 8}});
    lf_repeatLastTrack(j, airport);

    // Overflights at cruise levels through the airport's sky, three a cycle
    // apart so that one of them is always within 40 nm.
    struct Overflight {
        FlightId id;
        GeoPoint from;
        GeoPoint to;
        double altitudeFt;
        double speedKt;
        double startS;
    };
    const Overflight overflights[] = {
        {{"4ca9f1", "RYR3TP", "B738", "EI-ZVK", "STN", "WAW"}, {53.30, 3.30}, {51.30, 6.30}, 37000, 460, 0},
        {{"3c6af2", "DLH8AK", "A321", "D-AZVL", "FRA", "EDI"}, {51.30, 6.30}, {53.30, 3.30}, 35000, 450, -430},
        {{"4b1af3", "SWR25G", "A20N", "HB-JZV", "ZRH", "MAN"}, {51.40, 3.20}, {53.20, 6.40}, 39000, 455, -860},
    };
    constexpr double overflightCycleS = 1300;
    for (const Overflight& o : overflights) {
        const double durationS = gf_distanceNmBetween(o.from, o.to) / o.speedKt * secondsPerHour;
        nlohmann::json a = lf_identityJson(o.id);
        a["kind"] = "track";
        a["start_s"] = o.startS;
        a["cycle_s"] = overflightCycleS;
        a["points"] = {{{"t", 0}, {"lat", o.from.lat}, {"lon", o.from.lon}, {"alt_ft", o.altitudeFt}, {"gs_kt", o.speedKt}},
                       {{"t", durationS}, {"lat", o.to.lat}, {"lon", o.to.lon}, {"alt_ft", o.altitudeFt},
                        {"gs_kt", o.speedKt}}};
        j["aircraft"].push_back(std::move(a));
    }
    // Holding at SUGOL for Schiphol, turning right all the time.
    j["aircraft"].push_back({{"kind", "orbit"}, {"hexid", "484a31"}, {"callsign", "KLM1683"}, {"type", "E190"},
                             {"registration", "PH-ZVM"}, {"origin", "BLL"}, {"destination", "AMS"},
                             {"centre", {{"lat", 52.5247}, {"lon", 3.9686}}}, {"radius_nm", 2.0}, {"alt_ft", 7000},
                             {"gs_kt", 220}, {"clockwise", true}});
    // A light aircraft along the coast and back, seen by multilateration: no true heading.
    const GeoPoint coastSouth{52.00, 4.25};
    const GeoPoint coastNorth{52.37, 4.53};
    constexpr double coastLegS = 900;
    const double coastKt = gf_distanceNmBetween(coastSouth, coastNorth) / coastLegS * secondsPerHour;
    auto coastPoint = [&](double tS, const GeoPoint& p) {
        return nlohmann::json{{"t", tS}, {"lat", p.lat}, {"lon", p.lon}, {"alt_ft", 1500}, {"gs_kt", coastKt}};
    };
    j["aircraft"].push_back({{"kind", "track"}, {"hexid", "484c41"}, {"callsign", "PHZLB"}, {"type", "C172"},
                             {"registration", "PH-ZLB"}, {"origin", "RTM"}, {"destination", ""},
                             {"category", "A1"}, {"source", "mlat"}, {"cycle_s", 2 * coastLegS},
                             {"points",
                              {coastPoint(0, coastSouth), coastPoint(coastLegS, coastNorth),
                               coastPoint(2 * coastLegS, coastSouth)}}});

    struct Parked {
        const char* hexid;
        const char* stand;
        const char* type;
        const char* reg;
        const char* callsign;
        double ageS;
        int index;
    };
    const Parked parked[] = {
        {"484b01", "D2", "B738", "PH-ZPA", "KLM1809", 1800, 11},  {"484b02", "D4", "E175", "PH-ZPB", "KLM1355", 3600, 12},
        {"484b03", "D6", "B789", "PH-ZPC", "KLM0871", 7200, 13},  {"3c6b04", "D8", "A321", "D-AZPD", "DLH2209", 900, 14},
        {"400b05", "E2", "A320", "G-ZPEA", "EZY7925", 5400, 15},  {"484b06", "E4", "B738", "PH-ZPF", "", 10800, 16},
        {"4ca907", "E6", "A20N", "EI-ZPG", "EIN6015", 2700, 17},  {"484b08", "E8", "B77W", "PH-ZPH", "KLM0605", 14400, 18},
    };
    for (const Parked& p : parked) {
        const GeoPoint at = stand(p.index);
        j["parked"].push_back({{"hexid", p.hexid}, {"lat", at.lat}, {"lon", at.lon}, {"stand", p.stand},
                               {"type", p.type}, {"registration", p.reg}, {"callsign", p.callsign},
                               {"age_s", p.ageS}});
    }
    return gf_rtScenarioFromJson(j);
}

}  // namespace standin
