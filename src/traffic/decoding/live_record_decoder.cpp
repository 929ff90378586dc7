/*
 * Turns the JSON array in reply into one live aircraft record, or drops it at the first test it
 * fails. processLine drives the steps in a fixed order: the fields are written into liveWork,
 * which is reused from record to record, and a record that passes is copied to the end of live.
 * Later steps read what earlier ones stored there, so ground speed has to precede altitude and the
 * hex id has to precede the callsign. The range, pressure, park airport and blocked callsign come
 * from decodeInputs, so takeDecodeInputs must have run first.
 */
#include "traffic/decoding/live_record_decoder.h"

#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/time/traffic_clock.h"
#include "window_state/status_line.h"
#include "simlink/connection/sim_messages.h"
#include "traffic/decoding/hex_id.h"
#include "traffic/decoding/record_fields.h"
#include "traffic/decoding/record_ground_speed.h"
#include "traffic/decoding/record_position.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <mutex>
#include <optional>

std::string g_reportedBlockedCallsign;

namespace {

constexpr std::size_t maxRegistrationLength = 12;
constexpr std::size_t maxTypeLength = 4;
constexpr std::array<std::string_view, 5> notAircraftCategories = {"B1", "B2", "B4", "C1", "C2"};
constexpr std::array<std::string_view, 6> notAircraftTypes = {"GRND", "GLID", "SERV", "BALL", "PARA", "SHIP"};

constexpr double fullTurnRad = 6.283185307179586;
constexpr double fullTurnDeg = 360.0;

constexpr std::int32_t standardQnhHpa = 1013;
constexpr double ftPerHpa = 30;
constexpr double groundTestCeilingFt = 14000;  // ground rules apply below this corrected altitude
// Stands in for a missing park elevation. Every positive altitude is then more than 1000 ft above
// it, out of reach of the ground rules, and only the slow-speed test can still put the aircraft on
// the ground.
constexpr double noParkElevationFt = -1000;
struct GroundRule {
    double heightFt;  // at most this far from the park elevation
    double speedKt;   // at most this ground speed
};
// The higher above the park, the slower an aircraft must be to count as on the ground: 100 ft
// above at 40 kt matches the third rule, 100 ft above at 60 kt matches none.
constexpr std::array<GroundRule, 3> groundRules = {{{45, 120}, {90, 80}, {120, 43}}};
constexpr double slowMeansGroundKt = 35;
constexpr double highAboveParkFt = 3000;
constexpr double parkAirportGroundNm = 5;
constexpr double noRollA = 0;
constexpr double noRollB = -1;
constexpr double noIas = -1;

bool lf_isNoText(const std::string& text)
{
    return text == "null";
}

// A callsign that counts as none: "null" or one with an at sign.
bool lf_isEmptyCallsign(const std::string& text)
{
    return lf_isNoText(text) || text.find('@') != std::string::npos;
}

}  // namespace

bool lf_isRealAircraft(std::string_view emitterCategory, std::string_view type)
{
    // Without a category the type is not looked at, so a record of type GLID passes here when its
    // category is empty.
    if (emitterCategory.empty()) {
        return true;
    }
    for (const std::string_view c : notAircraftCategories) {
        if (emitterCategory == c) {
            return false;
        }
    }
    if (type.empty()) {
        return true;
    }
    if (type.size() > maxTypeLength) {
        return false;
    }
    for (const std::string_view t : notAircraftTypes) {
        if (type == t) {
            return false;
        }
    }
    return true;
}

// The bands ascend and include their upper limit, so the first match wins: 5000 ft gives 220 kt,
// 5001 ft gives 250 kt, and anything above 20000 ft gives 430 kt.
double gf_defaultIasKt(double altitudeFt)
{
    struct Band {
        double upToFt;
        double iasKt;
    };
    static constexpr std::array<Band, 4> bands = {{{2000, 180}, {5000, 220}, {10000, 250}, {20000, 350}}};
    for (const Band& b : bands) {
        if (altitudeFt <= b.upToFt) {
            return b.iasKt;
        }
    }
    return 430;
}

// Keeps a registration of up to 12 characters and clears a longer one or the text "null". A
// cleared registration does not refuse the record by itself; the mark "F" does.
bool RtTrafficClient::decodeRegistration()
{
    gf_recordTextInto(reply, liveidx::registration, liveWork.registration);
    if (liveWork.registration.size() > maxRegistrationLength || lf_isNoText(liveWork.registration)) {
        liveWork.registration.clear();
    }
    if (!liveWork.registration.empty()) {
        return true;
    }
    const std::string* mark = gf_recordText(reply, liveidx::noRegistrationMark);
    return mark == nullptr || *mark != "F";
}

bool RtTrafficClient::decodeHexId()
{
    const std::string* text = gf_recordText(reply, liveidx::hexid);
    if (text == nullptr || text->empty()) {
        return false;
    }
    // The text "2710" is 10000, still a static serial number, and is refused; "2711" is 10001 and
    // becomes the key.
    const std::optional<std::uint32_t> hexid = gf_parseHexId(*text);
    if (!gf_isLiveHexId(hexid)) {
        return false;
    }
    liveWork.hexid = *hexid;
    return true;
}

// Sets altitude and airborne together, with altitude 0 meaning on the ground. It reads the point's
// ground speed, which must already belong to this record.
void RtTrafficClient::decodeAltitude()
{
    TrackPoint& p = liveWork.point;
    std::optional<double> raw = gf_recordNumber(reply, liveidx::altitude);
    if (!raw) {
        raw = gf_recordNumber(reply, liveidx::altitudeFallback);
    }
    double altitude = 0;
    const double r = raw.value_or(0);
    if (r > 0) {
        // Corrects for pressure by 30 ft per hPa: 1500 ft at 1023 hPa becomes 1800 ft. A low
        // reading may fall below zero, as 100 ft at 1003 hPa would, and is held at 0, which means
        // on the ground.
        const double corrected = std::max(0.0, r + (decodeInputs.qnh - standardQnhHpa) * ftPerHpa);
        altitude = corrected;
        if (corrected > 0 && corrected < groundTestCeilingFt) {
            const double e = decodeInputs.parkElevation.value_or(noParkElevationFt);
            const double above = corrected - e;
            bool ground = above <= 0;
            for (const GroundRule& g : groundRules) {
                ground = ground || (std::abs(above) <= g.heightFt && p.groundSpeed <= g.speedKt);
            }
            if (ground) {
                altitude = 0;
            }
        }
        // Applies without the 14000 ft ceiling and without a park elevation: at 35 kt or less an
        // aircraft is on the ground whatever its altitude.
        if (corrected > 0 && p.groundSpeed <= slowMeansGroundKt) {
            altitude = 0;
        }
    }
    p.altitude = altitude;
    p.airborne = altitude > 0;
}

// Stores the callsign and tells whether the record may stay. A callsign that counts as none is
// cleared and passes, as processLine has already made sure that a registration is there instead.
bool RtTrafficClient::decodeCallsign()
{
    std::string& cs = liveWork.callsign;
    gf_recordTextInto(reply, liveidx::callsign, cs);
    if (lf_isEmptyCallsign(cs)) {
        cs.clear();
        return true;
    }
    if (cs.starts_with("TOW ") || cs == "ERARMTR0") {
        return false;
    }
    const std::string& blocked = decodeInputs.blockCallsign;
    if (blocked.empty() || cs != blocked) {
        return true;
    }
    // The notice goes out once, with the first blocked record; further records of that callsign
    // are dropped silently until the setting changes.
    if (blockNoticePending) {
        blockNoticePending = false;
        g_reportedBlockedCallsign = blocked;
        SimMessage m;
        m.objectId = 0;
        m.key = static_cast<std::int32_t>(liveWork.hexid);
        m.tries = 0;
        m.kind = SimMessageKind::callsignBlocked;
        gf_postSimMessage(m);
        gf_showStatus("Reader: Live aircraft " + g_reportedBlockedCallsign + " blocked", true);
    } else if (blocked != g_reportedBlockedCallsign) {
        // Another callsign is blocked now: the old one's end is told, the new
        // one's notice comes with its next record.
        gf_showStatus("Reader: Live aircraft " + g_reportedBlockedCallsign + " no longer blocked", true);
        blockNoticePending = true;
        g_reportedBlockedCallsign.clear();
    }
    return false;
}

void RtTrafficClient::processLine()
{
    try {
        if (!reply.is_array()) {
            if (!reply.empty()) {
                (void)reply.at(0);  // raises the type error that is logged below
            }
            return;
        }
        if (reply.empty()) {
            return;
        }
        RtLiveRecord& w = liveWork;
        TrackPoint& p = w.point;
        const LiveDecodeInputs& in = decodeInputs;

        // A record without a data time leaves the last one standing; one with a
        // time no clock can read is refused and leaves it too.
        w.dataTime = gf_recordNumberOr(reply, liveidx::dataTime, 0);
        if (!gf_isReadableDataTime(w.dataTime)) {
            return;
        }
        // Done ahead of the filters, so a record refused further down still moves lastDataTime on.
        if (w.dataTime > 0) {
            lastDataTime = w.dataTime;
        }
        if (!decodeRegistration()) {
            return;
        }
        w.airline.clear();
        gf_recordTextInto(reply, liveidx::type, w.type);
        if (w.type == "0" || w.type == "ZZZZ") {
            w.type.clear();
        }
        const std::string* emitter = gf_recordText(reply, liveidx::emitterCategory);
        if (!lf_isRealAircraft(emitter != nullptr ? std::string_view(*emitter) : std::string_view(), w.type)) {
            return;
        }
        p.lat = gf_recordNumberOr(reply, liveidx::lat, 0);
        p.lon = gf_recordNumberOr(reply, liveidx::lon, 0);
        if (gf_isImpossiblePosition(p.lat, p.lon)) {
            return;
        }
        // Written as a negated "within range", so a distance that is not a number is refused as
        // well.
        if (!(gf_distanceNm(in.refPosition, LatLon{p.lat, p.lon}) <= in.rangeNm)) {
            return;
        }
        // liveWork still holds the previous record, so without this reset an aircraft from another
        // source would inherit its heading.
        p.headingValid = false;
        p.headingPresent = false;
        p.trueHeading = 0;
        const std::string* source = gf_recordText(reply, liveidx::source);
        if (source != nullptr && *source == "adsb_icao") {
            const double heading = gf_recordNumberOr(reply, liveidx::trueHeading, 0);
            if (heading > fullTurnDeg) {
                return;  // an impossible heading: the record is dropped
            }
            // North is stored as a full turn, keeping a valid heading above 0; a negative heading
            // leaves both flags false.
            if (heading == 0) {
                p.trueHeading = fullTurnRad;
                p.headingValid = p.headingPresent = true;
            } else if (heading > 0) {
                p.trueHeading = heading * g_degToRad;
                p.headingValid = p.headingPresent = true;
            }
        }
        if (!decodeHexId()) {
            return;
        }
        const std::optional<double> groundSpeed =
            gf_usableGroundSpeed(gf_recordNumberOr(reply, liveidx::groundSpeed, 0));
        if (!groundSpeed) {
            return;
        }
        p.groundSpeed = *groundSpeed;
        {
            // Reads the callsign from the record itself, because w.callsign still holds the
            // previous aircraft's until decodeCallsign runs.
            const std::string* cs = gf_recordText(reply, liveidx::callsign);
            const bool noCallsign = cs == nullptr || cs->empty() || lf_isEmptyCallsign(*cs);
            if (w.registration.empty() && noCallsign) {
                return;
            }
        }
        decodeAltitude();
        // With the park airport at 500 ft, an aircraft at 3500 ft is kept and one at 3600 ft is
        // dropped.
        if (p.airborne && in.autoRangeAt10 && in.apfLoaded &&
            p.altitude - in.parkAirport.alt > highAboveParkFt) {
            return;
        }
        if (!decodeCallsign()) {
            return;
        }
        // Collected before the ground test below, so an aircraft standing away from the park
        // airport is still listed by callsign and key.
        if (collectIds) {
            std::lock_guard lock(g_trafficBufferMutex);
            if (!w.callsign.empty()) {
                liveCallsigns.insert(w.callsign);
            }
            liveHexids.insert(static_cast<std::int32_t>(w.hexid));
        }
        // Aircraft on the ground count only within 5 nm of the park airport; with no park airport
        // every one of them is dropped.
        if (!p.airborne &&
            (in.parkAirport.code.empty() ||
             !(gf_distanceNm(LatLon{in.parkAirport.lat, in.parkAirport.lon}, LatLon{p.lat, p.lon}) <= parkAirportGroundNm))) {
            return;
        }
        p.track = gf_recordNumberOr(reply, liveidx::track, 0);
        // A track of 0 is taken as not given and replaced by the heading, turned back into
        // degrees; a heading of north makes it 360.
        if (p.track == 0 && p.headingValid) {
            p.track = p.trueHeading * g_radToDeg;
        }
        p.verticalRate = gf_recordNumberOr(reply, liveidx::verticalRate, 0);
        gf_recordTextInto(reply, liveidx::origin, w.origin);
        if (lf_isNoText(w.origin)) {
            w.origin.clear();
        }
        gf_recordTextInto(reply, liveidx::destination, w.destination);
        if (lf_isNoText(w.destination)) {
            w.destination.clear();
        }
        p.bank = 0;
        p.bankValid = false;
        if (p.airborne) {
            const std::optional<double> roll = gf_recordNumber(reply, liveidx::roll);
            // Both 0 and -1 mean no roll was given, so bankValid stays false. A roll of 10 degrees
            // is stored as about -0.175 rad.
            if (roll && *roll != noRollA && *roll != noRollB) {
                p.bank = -*roll * g_degToRad;  // the simulator counts bank the other way round
                p.bankValid = true;
            }
        }
        p.ias = gf_recordNumberOr(reply, liveidx::ias, noIas);
        if (p.ias == noIas) {
            p.ias = gf_defaultIasKt(p.altitude);
        }
        p.stopped = false;
        p.dueTick = 0;
        // Appends a copy, which leaves liveWork free for the next record.
        live.push_back(w);
        acceptedTotal.fetch_add(1, std::memory_order_relaxed);
    } catch (const std::exception& e) {
        // The record that raised is given up and the exception ends here, so the caller can go on
        // with the next one.
        gf_logLine(fmt::format("exception in processLine: {}", e.what()));
    }
}
