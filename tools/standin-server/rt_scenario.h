#pragma once
// The traffic the RealTraffic stand-in serves: synthetic tracks of arrivals,
// departures and taxiing aircraft around one airport, parked aircraft on its
// stands, the weather stations and the licences it accepts. Times are seconds
// from the scenario's start, which the service puts at "now" when it starts,
// so the traffic is always current. A scenario is a JSON file (see
// scenarios/eham.json) or the built-in default (the same airport).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct GeoPoint {
    double lat = 0;  // degrees
    double lon = 0;  // degrees
};

struct ScenarioAirport {
    std::string icao = "EHAM";
    GeoPoint position{52.3086, 4.7639};
    double elevationFt = -11;
    double runwayHeadingDeg = 240;
    double runwayLengthNm = 1.8;
};

struct ScenarioStation {
    std::string icao;
    GeoPoint position;
    std::string metar;
};

// One point of a track, at t seconds after the aircraft's start.
struct TrackSample {
    double tS = 0;
    GeoPoint position;
    double altitudeFt = 0;  // pressure altitude
    double groundSpeedKt = 0;
};

struct ScenarioAircraft {
    std::string hexid;  // the record's key, hexadecimal
    std::string callsign;
    std::string type;
    std::string registration;
    std::string origin;
    std::string destination;
    std::string category = "A3";  // ADS-B emitter category
    std::string source = "adsb_icao";  // how the service received it ("mlat" carries no heading)
    double startS = 0;            // first point's time from the scenario start
    double cycleS = 0;            // the track repeats every cycleS seconds; 0: once
    std::vector<TrackSample> track;
};

struct ScenarioParked {
    std::string hexid;
    GeoPoint position;
    std::string stand;
    std::string type;
    std::string registration;
    std::string callsign;
    double ageS = 0;  // seconds since it was last seen moving
};

struct ScenarioLicense {
    std::string key;
    int type = 1;              // 1 standard, 2 professional
    double expiryDays = 365;   // from the scenario's start; negative: expired
};

struct RtScenario {
    ScenarioAirport airport;
    std::vector<ScenarioStation> stations;
    nlohmann::json qnh = 1013;  // as the weather reply carries it (number or text)
    double windFromDeg = 240;  // the wind aloft the headings and airspeeds follow
    double windKt = 15;
    std::int32_t rrlMs = 2000;
    std::int32_t wrrlMs = 2000;
    std::vector<ScenarioLicense> licenses;
    bool acceptAnyLicense = false;  // unknown keys log in as standard licences
    std::vector<ScenarioAircraft> aircraft;
    std::vector<ScenarioParked> parked;
};

// Where an aircraft is at scenario time tS; nullopt while it is not flying.
// Between two track points the speed changes evenly over the time and the
// position follows it along the great circle, so the positions served agree
// with the speeds served.
struct AircraftState {
    GeoPoint position;
    double altitudeFt = 0;
    double groundSpeedKt = 0;
    double trackDeg = 0;
    double verticalRateFpm = 0;
    double turnRateDegS = 0;  // positive to the right
    bool onGround = false;
};
std::optional<AircraftState> gf_aircraftStateAt(const ScenarioAircraft& aircraft, double tS, double groundFt);

// Reads a scenario file; throws std::runtime_error naming what is wrong.
RtScenario gf_loadRtScenario(const std::filesystem::path& file);
// A scenario from its JSON form (the file's content).
RtScenario gf_rtScenarioFromJson(const nlohmann::json& j);
// The built-in scenario: EHAM with arrivals (one first seen rolling out, its
// data ending on the runway), departures, taxiing and parked aircraft,
// overflights at cruise levels (always one within 40 nm of the airport), a
// holding aircraft, a light aircraft seen by multilateration and a tug.
RtScenario gf_defaultRtScenario();

// Geometry on a sphere of 3440.065 nm: good enough for synthetic tracks.
GeoPoint gf_offsetPoint(const GeoPoint& from, double bearingDeg, double distanceNm);
double gf_distanceNmBetween(const GeoPoint& a, const GeoPoint& b);
double gf_bearingDegBetween(const GeoPoint& from, const GeoPoint& to);

// What an aircraft in that state reports: its true heading into the wind, its
// indicated airspeed (-1 on the ground, where none is sent) and its roll
// (positive to the right), in degrees and knots.
struct ReportedAttitude {
    double trueHeadingDeg = 0;
    double iasKt = -1;
    double rollDeg = 0;
};
ReportedAttitude gf_reportedAttitude(const AircraftState& state, double windFromDeg, double windKt);

}  // namespace standin
