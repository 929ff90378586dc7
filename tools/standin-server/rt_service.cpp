/*
 * Answers RealTraffic-style requests from a scenario, so a client can be run against predictable
 * traffic, weather and licences. handle() takes the lock, fixes the request's time, logs the
 * request, drops idle sessions and then either uses a forced reply or lets dispatch() route the
 * form fields. A client logs in first: auth creates the session whose GUID the weather and traffic
 * endpoints look up, and deauth ends it. Track positions are computed on demand from the scenario
 * start and the requested data time. The setters change the scenario, limits and forced replies
 * under the same mutex, so they take effect between requests.
 */
#include "rt_service.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

namespace standin {

namespace {

using Fields = std::map<std::string, std::string>;
using nlohmann::json;

constexpr std::int64_t msPerSecond = 1000;
constexpr std::int64_t secondsPerDay = 86400;
constexpr std::int64_t maxOffsetMinutes = 40320;  // 28 days of history
constexpr int maxBufferCount = 10;
// Serves both as the largest accepted buffertime and as its default when the field is absent.
constexpr int maxBufferTimeS = 10;
constexpr int maxStations = 20;
constexpr std::size_t liveRecordLength = 48;
constexpr double positionAgeS = 0.4;  // a record's position is a little older than the data time
constexpr const char* serverName = "standin-rt01";

json lf_status(int status, const std::string& message)
{
    return {{"status", status}, {"message", message}};
}

// Reads an optional decimal field. Absent, empty and unreadable all give nullopt, so callers can't
// tell them apart and treat each as a parameter fault.
std::optional<double> lf_number(const Fields& f, const char* key)
{
    const auto it = f.find(key);
    if (it == f.end() || it->second.empty()) {
        return std::nullopt;
    }
    double v = 0;
    const char* first = it->second.data();
    const char* last = first + it->second.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // The whole text must be consumed, so "52.3x" is rejected. from_chars also accepts "inf" and
    // "nan", which would upset the box tests and the geometry, hence the isfinite check.
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// An optional whole-number field: fallback when absent, nullopt when unreadable.
std::optional<std::int64_t> lf_integer(const Fields& f, const char* key, std::int64_t fallback)
{
    const auto it = f.find(key);
    if (it == f.end()) {
        return fallback;
    }
    std::int64_t v = 0;
    const char* first = it->second.data();
    const char* last = first + it->second.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // An empty value, a fraction such as "5.0" and a number beyond 64 bits all end here. Only a
    // missing field gets the fallback.
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return v;
}

std::string lf_field(const Fields& f, const char* key)
{
    const auto it = f.find(key);
    return it == f.end() ? std::string() : it->second;
}

// The scale is the power of ten to keep: 4.7639 with scale 10 becomes 48 / 10 = 4.8, and 1e6 keeps
// six decimals.
double lf_round(double v, double scale)
{
    return std::round(v * scale) / scale;
}

// Returns -1 for a character that is not a hexadecimal digit; lf_decode relies on this to
// recognise broken escapes.
int lf_hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Undoes form encoding: '+' becomes a space and "%41" becomes "A". An incomplete or
// non-hexadecimal escape, such as "%4" at the end or "%zz", is kept as it stands instead of
// failing.
std::string lf_decode(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && lf_hexDigit(s[i + 1]) >= 0 && lf_hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(lf_hexDigit(s[i + 1]) * 16 + lf_hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The edges count as inside. The test needs bottom <= top and left <= right; with left 170 and
// right -170 no longitude matches.
bool lf_inBox(const GeoPoint& p, double top, double bottom, double left, double right)
{
    return p.lat <= top && p.lat >= bottom && p.lon >= left && p.lon <= right;
}

// The HTTP code that mirrors a reply's status.
int lf_httpStatus(const json& reply)
{
    // A reply that is not an object, including the discarded value of a failed parse, takes the
    // end() path and yields 200. So does a status that is not an integer or lies outside 200 to
    // 599.
    const auto it = reply.is_object() ? reply.find("status") : reply.end();
    if (it != reply.end() && it->is_number_integer()) {
        const auto s = it->get<std::int64_t>();
        if (s >= 200 && s <= 599) {
            return static_cast<int>(s);
        }
    }
    return 200;
}

}  // namespace

// An empty clock selects the system clock. The clock must return milliseconds since the Unix
// epoch, because its value is divided down to seconds and sent to clients as epoch times.
RtService::RtService(RtScenario scenario, Clock clock)
    : scenario_(std::move(scenario)), clock_(std::move(clock)), guidRng_(std::random_device{}())
{
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    // Must come after the default clock is set. Track times and licence expiry are both counted
    // from this whole second.
    startUnix_ = clock_() / msPerSecond;
}

// Splits the body at '&' and '=' before decoding, so an encoded "%26" inside a value doesn't end
// it. For "a=1&&b&a=2" the empty pair is skipped, b gets an empty value and the later a wins,
// giving a = "2".
std::map<std::string, std::string> RtService::parseForm(const std::string& body)
{
    Fields fields;
    std::string_view rest = body;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t eq = pair.find('=');
        const std::string key = lf_decode(pair.substr(0, eq));
        fields[key] = eq == std::string_view::npos ? std::string() : lf_decode(pair.substr(eq + 1));
    }
    return fields;
}

// Processes one request from start to finish under the lock; dispatch() and the methods below it
// use the shared state without locking again.
RtReply RtService::handle(const std::string& path, const std::string& body, const std::string& acceptEncoding)
{
    std::lock_guard lock(mutex_);
    // Read once per request, so session ages, rate limits and data times within one reply all
    // agree.
    nowMs_ = clock_();
    const Fields fields = parseForm(body);
    // Logged before anything can reject it, so requests that fail or get a forced reply appear in
    // the record too.
    requests_.push_back({path, body, fields, acceptEncoding, nowMs_});
    // Runs before routing, so an idle session can neither be used again nor count against its
    // licence's session limit.
    expireSessions();

    std::string text;
    int http = 200;
    // A forced reply bypasses dispatch(): no session is opened, refreshed or closed and no rate
    // limit is touched, whatever the request asked for.
    if (const std::optional<Knob> k = takeKnob(statusKnobs_, path)) {
        if (k->rawBody) {
            text = k->body;
            // The false argument makes a failed parse return a discarded value instead of
            // throwing, so a body that isn't JSON is sent with code 200.
            http = lf_httpStatus(json::parse(text, nullptr, false));
        } else {
            const json reply = lf_status(k->status, "forced status");
            text = reply.dump();
            http = lf_httpStatus(reply);
        }
    } else {
        const json reply = dispatch(path, fields);
        text = reply.dump();
        http = lf_httpStatus(reply);
    }
    // Damage is applied last and to the text only. The HTTP code keeps its earlier value, and
    // whatever dispatch() changed, such as a new session, stays changed.
    if (const std::optional<Knob> k = takeKnob(breakKnobs_, path)) {
        switch (k->malformed) {
        case RtMalformed::notJson: text = "<html><body>502 Bad Gateway</body></html>"; break;
        case RtMalformed::truncated: text = text.substr(0, text.size() / 2); break;
        case RtMalformed::empty: text.clear(); break;
        }
    }
    return {http, text};
}

// The order of the checks decides which error a client sees: an unknown path gives 404 even
// without a session, and a missing session gives 401 before any parameter is looked at.
json RtService::dispatch(const std::string& path, const Fields& f)
{
    if (path == "/v4/auth") {
        return auth(f);
    }
    if (path == "/v4/deauth") {
        return deauth(f);
    }
    if (path != "/v4/nearestmetar" && path != "/v4/weather" && path != "/v4/traffic") {
        return lf_status(404, "no such endpoint");
    }
    // This lookup also refreshes the session's last use, so a request that is then refused for a
    // bad parameter still keeps the session alive.
    Session* s = session(f);
    if (s == nullptr) {
        return lf_status(401, "GUID not found");
    }
    const std::optional<std::int64_t> toffset = lf_integer(f, "toffset", 0);
    if (!toffset || *toffset < 0) {
        return lf_status(400, "parameter fault: toffset");
    }
    // Tested before the licence type, so a standard licence asking for 50000 minutes gets 407,
    // while one asking for 60 gets 403.
    if (*toffset > maxOffsetMinutes) {
        return lf_status(407, "history too far back");
    }
    if (*toffset > 0 && s->type != 2) {
        return lf_status(403, "no data for this license type");
    }
    if (path == "/v4/nearestmetar") {
        return nearestMetar(*s, f);
    }
    if (path == "/v4/weather") {
        return weather(*s, f);
    }
    return traffic(*s, f);
}

json RtService::auth(const Fields& f)
{
    const std::string key = lf_field(f, "license");
    if (key.empty()) {
        return lf_status(400, "parameter fault: license");
    }
    const auto it = std::find_if(scenario_.licenses.begin(), scenario_.licenses.end(),
                                 [&](const ScenarioLicense& l) { return l.key == key; });
    if (it == scenario_.licenses.end() && !scenario_.acceptAnyLicense) {
        return lf_status(404, "license not found");
    }
    // A listed licence takes precedence over acceptAnyLicense, so its own type and expiry hold
    // even when unknown keys are let in.
    const ScenarioLicense license = it != scenario_.licenses.end() ? *it : ScenarioLicense{key, 1, 365};
    const auto expiry = startUnix_ + static_cast<std::int64_t>(license.expiryDays * secondsPerDay);
    // Expiry moves with the scenario start, not with the login. With expiryDays -1 it lies 86400
    // seconds before the start, which gives 402; a licence expiring at this very millisecond still
    // passes.
    if (expiry * msPerSecond < nowMs_) {
        return lf_status(402, "license expired");
    }
    const auto open = std::count_if(sessions_.begin(), sessions_.end(),
                                    [&](const auto& s) { return s.second.license == key; });
    // A professional licence may hold two sessions at once, any other type one. A client that
    // leaves without deauth is blocked with 405 until its old session goes idle and is dropped.
    if (open >= (license.type == 2 ? 2 : 1)) {
        return lf_status(405, "too many sessions");
    }
    const std::string guid = newGuid();
    // The two -1 values mean that no traffic and no weather has been requested yet, so the first
    // request of either kind is exempt from the rate limit.
    sessions_[guid] = Session{key, license.type, nowMs_, nowMs_, -1, -1};
    json reply = lf_status(200, "OK");
    reply["rrl"] = scenario_.rrlMs;
    reply["wrrl"] = scenario_.wrrlMs;
    reply["type"] = license.type;
    reply["expiry"] = expiry;
    reply["GUID"] = guid;
    reply["server"] = serverName;
    return reply;
}

json RtService::deauth(const Fields& f)
{
    const auto it = sessions_.find(lf_field(f, "GUID"));
    if (it == sessions_.end()) {
        return lf_status(401, "GUID not found");
    }
    // Whole seconds, cut off: 1999 ms is reported as 1. It has to be computed before the erase,
    // which invalidates the iterator.
    const std::int64_t lengthS = (nowMs_ - it->second.createdMs) / msPerSecond;
    sessions_.erase(it);
    json reply = lf_status(200, "Deauth success");
    reply["Session length"] = lengthS;
    reply["server"] = serverName;
    return reply;
}

json RtService::nearestMetar(const Session&, const Fields& f)
{
    const std::optional<double> lat = lf_number(f, "lat");
    const std::optional<double> lon = lf_number(f, "lon");
    if (!lat || !lon) {
        return lf_status(400, lat ? "parameter fault: lon" : "parameter fault: lat");
    }
    const std::optional<std::int64_t> maxCount = lf_integer(f, "maxcount", 1);
    if (!maxCount) {
        return lf_status(400, "parameter fault: maxcount");
    }
    const GeoPoint here{*lat, *lon};
    // Sorts pointers rather than copies. They stay valid because the lock held by handle() keeps
    // addLicense and the other setters from touching the scenario meanwhile.
    std::vector<const ScenarioStation*> order;
    for (const ScenarioStation& s : scenario_.stations) {
        order.push_back(&s);
    }
    std::sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
        return gf_distanceNmBetween(here, a->position) < gf_distanceNmBetween(here, b->position);
    });
    // Clamping comes before the cast because a negative count would turn into a huge unsigned
    // size. A maxcount of 0 gives one station and 50 gives 20, in both cases no more than the
    // scenario has.
    order.resize(std::min<std::size_t>(order.size(), static_cast<std::size_t>(std::clamp<std::int64_t>(*maxCount, 1, maxStations))));
    json data = json::array();
    for (const ScenarioStation* s : order) {
        data.push_back({{"ICAO", s->icao},
                        {"Dist", lf_round(gf_distanceNmBetween(here, s->position), 10)},
                        {"BrgTo", lf_round(gf_bearingDegBetween(here, s->position), 10)},
                        {"METAR", s->metar}});
    }
    json reply = lf_status(200, "OK");
    reply["wrrl"] = scenario_.wrrlMs;
    reply["data"] = std::move(data);
    return reply;
}

json RtService::weather(Session& s, const Fields& f)
{
    if (lf_field(f, "querytype") != "locwx") {
        return lf_status(400, "parameter fault: querytype");
    }
    if (!lf_number(f, "lat") || !lf_number(f, "lon")) {
        return lf_status(400, "parameter fault: lat/lon");
    }
    // The limit is kept per session and separately from traffic. It comes after the parameter
    // checks, and a refused request does not restart the interval: with 2000 ms, requests at 0,
    // 1500 and 2000 give OK, 406 and OK.
    if (enforceRate_ && s.lastWeatherMs >= 0 && nowMs_ - s.lastWeatherMs < scenario_.wrrlMs) {
        return lf_status(406, "request rate violation");
    }
    s.lastWeatherMs = nowMs_;
    // Only the first airport of a list separated by '|' is used: "EHAM|EHRD" looks up EHAM.
    // Without a separator, find returns npos and the whole text is taken.
    const std::string wanted = lf_field(f, "airports").substr(0, lf_field(f, "airports").find('|'));
    const auto it = std::find_if(scenario_.stations.begin(), scenario_.stations.end(),
                                 [&](const ScenarioStation& st) { return st.icao == wanted; });
    json data;
    // An unknown or missing airport is not an error; the reply is still 200, with UNKN as its
    // station.
    data["ICAO"] = it != scenario_.stations.end() ? it->icao : std::string("UNKN");
    data["QNH"] = scenario_.qnh;
    data["METAR"] = it != scenario_.stations.end() ? it->metar : std::string("UNKN 000000");
    // The pressure follows a numeric QNH up to 1080 and is otherwise 1013, so 1020 gives 1020
    // while 2992 or a text gives 1013. The is_number test must come first, as get<double> throws
    // on text.
    const double slp = scenario_.qnh.is_number() && scenario_.qnh.get<double>() <= 1080 ? scenario_.qnh.get<double>() : 1013.0;
    data["locWX"] = {{"Info", "OK"}, {"SLP", slp}, {"WDIR", 240.0}, {"WSPD", 22.0}, {"T", 12.0}, {"SVis", 10000.0}};
    json reply = lf_status(200, "OK");
    reply["source"] = "standin";
    reply["wrrl"] = scenario_.wrrlMs;
    reply["data"] = std::move(data);
    return reply;
}

// Serves three query types. Parked traffic returns early without buffers or a rate limit; the
// other two share the live path, but only locationtraffic is rate limited.
json RtService::traffic(Session& s, const Fields& f)
{
    const std::string query = lf_field(f, "querytype");
    if (query != "locationtraffic" && query != "parkedtraffic" && query != "destinationtraffic") {
        return lf_status(400, "parameter fault: querytype");
    }
    const std::optional<double> top = lf_number(f, "top");
    const std::optional<double> bottom = lf_number(f, "bottom");
    const std::optional<double> left = lf_number(f, "left");
    const std::optional<double> right = lf_number(f, "right");
    if (!top || !bottom || !left || !right) {
        return lf_status(400, "parameter fault: top, bottom, left and right are needed");
    }
    // dispatch() has already refused an unreadable or negative offset, so the fallback only
    // satisfies the optional.
    const std::int64_t toffset = lf_integer(f, "toffset", 0).value_or(0);
    // The offset is in minutes and moves the data time, not the clock: 90 gives data from 5400
    // seconds ago, while the rate limit goes on using nowMs_.
    const std::int64_t dataMs = nowMs_ - toffset * 60 * msPerSecond;
    json reply = lf_status(200, "OK");
    reply["rrl"] = scenario_.rrlMs;
    if (query == "parkedtraffic") {
        reply["data"] = parkedData(*top, *bottom, *left, *right, dataMs);
        return reply;
    }
    if (query == "locationtraffic") {
        if (enforceRate_ && s.lastTrafficMs >= 0 && nowMs_ - s.lastTrafficMs < scenario_.rrlMs) {
            return lf_status(406, "request rate violation");
        }
        // Set before the buffer parameters are checked, so a request refused for those still
        // starts a new interval.
        s.lastTrafficMs = nowMs_;
    }
    const std::optional<std::int64_t> count = lf_integer(f, "buffercount", 0);
    const std::optional<std::int64_t> spacing = lf_integer(f, "buffertime", maxBufferTimeS);
    if (!count || *count < 0 || *count > maxBufferCount) {
        return lf_status(400, "parameter fault: buffercount");
    }
    if (!spacing || *spacing < 1 || *spacing > maxBufferTimeS) {
        return lf_status(400, "parameter fault: buffertime");
    }
    // Counts the scenario's aircraft, not those inside the box or flying at the moment.
    reply["full_count"] = scenario_.aircraft.size();
    reply["source"] = "MemoryDB";
    reply["dataepoch"] = dataMs / msPerSecond;
    // Without buffers the data object is keyed directly by hexid; with a buffercount of 1 or more
    // there is a level of buffer_N objects in between.
    if (*count == 0) {
        reply["data"] = liveData(*top, *bottom, *left, *right, dataMs);
        return reply;
    }
    json data = json::object();
    for (std::int64_t i = 0; i < *count; ++i) {
        // Buffers run backwards in time. With 3 buffers 10 seconds apart, buffer_0 is at the data
        // time, buffer_1 10 and buffer_2 20 seconds earlier, which makes endepoch dataepoch - 20.
        data["buffer_" + std::to_string(i)] = liveData(*top, *bottom, *left, *right, dataMs - i * *spacing * msPerSecond);
    }
    reply["data"] = std::move(data);
    reply["endepoch"] = (dataMs - (*count - 1) * *spacing * msPerSecond) / msPerSecond;
    return reply;
}

// Builds the records for one moment, keyed by hexid; aircraft sharing a hexid would overwrite each
// other. An aircraft that is not flying then, or is outside the box, is left out, so the result
// may be an empty object.
json RtService::liveData(double top, double bottom, double left, double right, std::int64_t dataMs)
{
    json data = json::object();
    const double dataS = static_cast<double>(dataMs) / msPerSecond;
    const double ground = scenario_.airport.elevationFt;
    for (const ScenarioAircraft& a : scenario_.aircraft) {
        const std::optional<AircraftState> st =
            gf_aircraftStateAt(a, dataS - static_cast<double>(startUnix_), ground);
        if (!st || !lf_inBox(st->position, top, bottom, left, right)) {
            continue;
        }
        const ReportedAttitude att = gf_reportedAttitude(*st, scenario_.windFromDeg, scenario_.windKt);
        const double track = lf_round(st->trackDeg, 10);
        const double gs = lf_round(st->groundSpeedKt, 10);
        const auto altitude = static_cast<std::int64_t>(std::lround(st->altitudeFt));
        const auto ias = att.iasKt < 0 ? std::int64_t{-1} : static_cast<std::int64_t>(std::lround(att.iasKt));
        // Parentheses matter here: they build an array of 48 nulls, where braces would build a
        // two-element array. Entries not assigned below stay null, so the record's length and
        // positions are fixed.
        json r(liveRecordLength, nullptr);
        // Positions and times are floats, as the service writes them.
        r[0] = a.hexid;
        r[1] = lf_round(st->position.lat, 1e6);
        r[2] = lf_round(st->position.lon, 1e6);
        r[3] = track;
        r[4] = altitude;
        r[5] = gs;
        r[6] = "1000";
        r[7] = "X";
        r[8] = a.type;
        r[9] = a.registration;
        r[10] = lf_round(dataS - positionAgeS, 100);
        r[11] = a.origin;
        r[12] = a.destination;
        r[13] = a.callsign;
        r[14] = st->onGround ? 1 : 0;
        r[15] = static_cast<std::int64_t>(std::lround(st->verticalRateFpm));
        r[16] = a.callsign;
        r[17] = a.source;
        r[18] = altitude;
        r[19] = ias;
        r[20] = ias;
        r[21] = lf_round(st->groundSpeedKt / 661.5, 1000);
        r[22] = 0.0;
        r[23] = lf_round(att.rollDeg, 10);
        // Adding 358 and wrapping gives two degrees less than the track without going negative: 1
        // becomes 359 and 240 becomes 238.
        r[24] = lf_round(std::fmod(st->trackDeg + 358.0, 360.0), 10);
        r[25] = lf_round(att.trueHeadingDeg, 10);
        r[26] = r[15];
        r[27] = "none";
        r[28] = a.category;
        r[29] = 1013.2;
        r[40] = -12.5;
        r[47] = 1;
        if (keepServed_) {
            // Reads the values back from the record, so the log holds the rounded figures in the
            // reply and not the exact ones. A buffered request logs an aircraft once for each
            // buffer it appears in.
            keepServed({r[10].get<double>(), a.hexid, a.callsign, r[1].get<double>(), r[2].get<double>(),
                        static_cast<double>(altitude), gs, st->onGround});
        }
        data[a.hexid] = std::move(r);
    }
    return data;
}

// Called with the lock already held. The file is optional; the row is flushed at once, so it can
// be read while the service runs.
void RtService::keepServed(const RtServedPosition& p)
{
    served_.push_back(p);
    if (servedFile_.is_open()) {
        servedFile_ << fmt::format("{:.2f},{},{},{:.6f},{:.6f},{:.0f},{:.1f},{}\n", p.timeS, p.hexid, p.callsign, p.lat,
                                   p.lon, p.altitudeFt, p.groundSpeedKt, p.onGround ? 1 : 0);
        servedFile_.flush();
    }
}

// Recording starts with this call; positions served earlier are not included. An empty path keeps
// them in memory only, and an existing file is replaced.
void RtService::recordServedPositions(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex_);
    keepServed_ = true;
    if (!file.empty()) {
        servedFile_.open(file, std::ios::out | std::ios::trunc);
        servedFile_ << "time,hexid,callsign,latitude,longitude,altitude_ft,ground_speed_kt,on_ground\n";
        servedFile_.flush();
    }
}

std::vector<RtServedPosition> RtService::servedPositions() const
{
    std::lock_guard lock(mutex_);
    return served_;
}

json RtService::parkedData(double top, double bottom, double left, double right, std::int64_t nowMs) const
{
    json data = json::object();
    for (const ScenarioParked& p : scenario_.parked) {
        if (!lf_inBox(p.position, top, bottom, left, right)) {
            continue;
        }
        // Counted back from the data time passed in, so with a history offset the last movement
        // shifts back as well. Fractions of ageS are cut off: 90.7 counts as 90.
        const auto seen = nowMs / msPerSecond - static_cast<std::int64_t>(p.ageS);
        data[p.hexid] = json::array({lf_round(p.position.lat, 1e6), lf_round(p.position.lon, 1e6), p.stand, p.type,
                                     p.registration, seen, p.callsign});
    }
    return data;
}

// The pointer refers to the entry in sessions_ and is meant for the current request only; a later
// deauth or expiry destroys the session.
RtService::Session* RtService::session(const Fields& f)
{
    const auto it = sessions_.find(lf_field(f, "GUID"));
    if (it == sessions_.end()) {
        return nullptr;
    }
    it->second.lastUseMs = nowMs_;
    return &it->second;
}

void RtService::expireSessions()
{
    // A session idle for exactly the limit survives; one millisecond more ends it. nowMs_ must be
    // up to date when this is called.
    std::erase_if(sessions_, [&](const auto& s) { return nowMs_ - s.second.lastUseMs > idleLimitS_ * msPerSecond; });
}

std::string RtService::newGuid()
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string g;
    for (int part = 0; part < 2; ++part) {
        std::uint64_t v = guidRng_();
        for (int i = 0; i < 16; ++i, v >>= 4) {
            g += hex[v & 0xF];
        }
    }
    // The offsets are positions in the finished text, so the dashes must go in from left to right.
    // The result has groups of 8, 4, 4, 4 and 12 digits.
    for (const std::size_t dash : {8u, 13u, 18u, 23u}) {
        g.insert(dash, 1, '-');
    }
    return g;
}

// Finds the first entry that applies, in the order they were added, and uses up one of its turns.
// An empty path applies to every endpoint.
std::optional<RtService::Knob> RtService::takeKnob(std::vector<Knob>& knobs, const std::string& path)
{
    for (auto it = knobs.begin(); it != knobs.end(); ++it) {
        if (!it->path.empty() && it->path != path) {
            continue;
        }
        // Copied before the erase, which would destroy the entry. A count of 2 serves two requests
        // and is then removed; a negative count is never reduced and lasts until clearKnobs().
        Knob k = *it;
        if (it->count > 0 && --it->count == 0) {
            knobs.erase(it);
        }
        return k;
    }
    return std::nullopt;
}

void RtService::forceStatus(const std::string& path, int status, int count)
{
    std::lock_guard lock(mutex_);
    // Zero is ignored here because takeKnob() would never count it down, so it would act as an
    // unlimited entry.
    if (count != 0) {
        statusKnobs_.push_back(Knob{path, count, status, {}, false, RtMalformed::notJson, false});
    }
}

// Sends the text unchanged. The HTTP code comes from the body's own status field if it has a
// usable one, so the status of 0 stored here is never read.
void RtService::forceBody(const std::string& path, std::string body, int count)
{
    std::lock_guard lock(mutex_);
    if (count != 0) {
        statusKnobs_.push_back(Knob{path, count, 0, std::move(body), true, RtMalformed::notJson, false});
    }
}

void RtService::breakBody(const std::string& path, RtMalformed kind, int count)
{
    std::lock_guard lock(mutex_);
    if (count != 0) {
        // Kept in a list of its own, so one request can take both a forced reply and damage to it.
        breakKnobs_.push_back(Knob{path, count, 0, {}, false, kind, true});
    }
}

void RtService::clearKnobs()
{
    std::lock_guard lock(mutex_);
    statusKnobs_.clear();
    breakKnobs_.clear();
}

void RtService::setWaits(std::int32_t rrlMs, std::int32_t wrrlMs)
{
    std::lock_guard lock(mutex_);
    // The same values are announced in replies and used for the limits, so open sessions are held
    // to the new waits from their next request.
    scenario_.rrlMs = rrlMs;
    scenario_.wrrlMs = wrrlMs;
}

void RtService::setQnh(json qnh)
{
    std::lock_guard lock(mutex_);
    scenario_.qnh = std::move(qnh);
}

void RtService::setSessionIdleLimitS(std::int64_t seconds)
{
    std::lock_guard lock(mutex_);
    idleLimitS_ = seconds;
}

void RtService::setEnforceRate(bool on)
{
    // Request times are stored even while this is off, so after switching it on the next request
    // is measured against the last one served.
    std::lock_guard lock(mutex_);
    enforceRate_ = on;
}

void RtService::addLicense(const ScenarioLicense& license)
{
    std::lock_guard lock(mutex_);
    // auth() takes the first match, so adding a key that is already listed does not change its
    // type or expiry.
    scenario_.licenses.push_back(license);
}

void RtService::setScenarioStart(std::int64_t unixSeconds)
{
    std::lock_guard lock(mutex_);
    // Moves all tracks and licence expiries together. A start 600 seconds before now puts the
    // traffic 600 seconds into the scenario; open sessions are not affected.
    startUnix_ = unixSeconds;
}

std::vector<RtRequestRecord> RtService::requests() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while further requests come in.
    return requests_;
}

std::vector<RtRequestRecord> RtService::requestsTo(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    std::vector<RtRequestRecord> out;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(out),
                 [&](const RtRequestRecord& r) { return r.path == path; });
    return out;
}

void RtService::clearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

std::size_t RtService::activeSessions()
{
    std::lock_guard lock(mutex_);
    // Without a fresh time, sessions that went idle since the last request would still be counted.
    // This call therefore removes them and can change state.
    nowMs_ = clock_();
    expireSessions();
    return sessions_.size();
}

}  // namespace standin
