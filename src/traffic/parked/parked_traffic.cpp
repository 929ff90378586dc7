/*
 * Passes requests for parked traffic from the main loop to the traffic reader thread and the
 * answers back. An ask moves from g_pending to g_inFlight while its request runs, then its result
 * lands in g_answer, where gf_fetchParkedTraffic picks it up for the plan. Each ask gets a new id,
 * and an answer counts only if its id is still g_lastAskId and its box is still the park
 * airport's. The network request runs without g_fetchMutex, so the main loop does not wait for it.
 */
#include "traffic/parked/parked_traffic.h"

#include "airports/park/park_airport_state.h"
#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "foundation/time/clock.h"
#include "foundation/time/traffic_clock.h"
#include "foundation/time/utc_time.h"
#include "window_state/window_requests.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/decoding/live_decode_inputs.h"
#include "traffic/parked/parked_order.h"
#include "traffic/reader/traffic_box.h"
#include "traffic/realtraffic/rt_reply.h"
#include "traffic/realtraffic/rt_request.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double parkedBoxHalfHeightDeg = 0.04996402877697842;  // 3 nm at 111.2 km per degree
constexpr double parkedBoxHalfWidthFt = 18228.34647;            // 3 nm
constexpr std::int32_t statusReauthenticate = 401;

struct ParkedAsk {
    std::uint64_t id = 0;
    RtBox box;
    bool replan = false;  // a plan found no answer: its arrival asks for a reload
};

struct ParkedAnswer {
    std::uint64_t id = 0;
    RtBox box;
    bool ok = false;
    std::int32_t status = 0;
    std::vector<RtParkedRecord> records;
};

// A leaf lock: guards the asks and the answer only.
std::mutex g_fetchMutex;
std::uint64_t g_lastAskId = 0;
std::optional<ParkedAsk> g_pending;
std::optional<ParkedAsk> g_inFlight;
std::optional<ParkedAnswer> g_answer;
// Lets the reader check for a waiting ask without taking the lock; set together with g_pending.
std::atomic<bool> g_asked{false};
std::atomic<bool> g_asksServed{false};

std::atomic<std::string (*)()> g_reservedStandSource{nullptr};
std::atomic<std::string (*)(const LatLon&)> g_closestStandSource{nullptr};

// Exact comparison works because both boxes come from the same calculation: an unchanged airport
// position gives identical numbers.
bool lf_sameBox(const RtBox& a, const RtBox& b)
{
    return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right;
}

// Under g_fetchMutex.
void lf_ask(const RtBox& box, bool replan)
{
    // Replaces an ask still waiting. One already in flight goes stale, since its id no longer
    // equals g_lastAskId.
    g_pending = ParkedAsk{++g_lastAskId, box, replan};
    g_answer.reset();
    g_asked = true;
}

std::optional<RtBox> lf_boxAround(const AirportInfo& airport)
{
    if (airport.code.empty()) {
        return std::nullopt;
    }
    return gf_parkedBoxAround(LatLon{airport.lat, airport.lon});
}

// The main-loop thread reads the park airport directly.
std::optional<RtBox> lf_currentBox()
{
    return lf_boxAround(g_parkAirport);
}

ParkedStandsToSkip lf_standsToSkip()
{
    ParkedStandsToSkip skip;
    // Loaded once into a local, so the pointer tested is the pointer called even if the source is
    // changed in between.
    if (const auto reserved = g_reservedStandSource.load()) {
        skip.reserved = reserved();
    }
    if (const auto closest = g_closestStandSource.load()) {
        skip.user = closest(gf_userPosition(gf_userAircraftCopy()));
    }
    return skip;
}

// The end of a failed fetch, by the reply's status.
bool lf_failed(std::int32_t status)
{
    // A request that ended without a reply status leaves 0, which takes the default branch.
    switch (status) {
    case errc::rtParameterFault: throw zvk::SysErrorException(errc::rtParameterFault, errc::rtParameterFaultText);
    case errc::rtNoDataForLicense:
        throw zvk::SysErrorException(errc::rtNoDataForLicense, errc::rtNoDataForLicenseText);
    case statusReauthenticate:
        gf_logWarning(fmt::format("RT Parked traffic: re-authentication to RT API is needed {}", g_programName));
        return false;
    default: gf_logWarning(fmt::format("RT parkedtraffic error status: {}", status)); return false;
    }
}

}  // namespace

RtBox gf_parkedBoxAround(const LatLon& airport)
{
    RtBox box;
    box.top = airport.lat + parkedBoxHalfHeightDeg;
    box.bottom = airport.lat - parkedBoxHalfHeightDeg;
    // The height is a fixed number of degrees, but the width is laid out in feet to the west and
    // east, so the longitude span grows with latitude.
    box.left = gf_destinationPoint(airport, -g_pi / 2, parkedBoxHalfWidthFt).lon;
    box.right = gf_destinationPoint(airport, g_pi / 2, parkedBoxHalfWidthFt).lon;
    gf_clampQueryBox(box, airport);
    return box;
}

void gf_askParkedTraffic()
{
    const std::optional<RtBox> box = lf_currentBox();
    if (!box) {
        return;
    }
    g_rtTrafficClient.parkedBox = *box;
    std::lock_guard lock(g_fetchMutex);
    lf_ask(*box, false);
}

bool gf_parkedTrafficAsked()
{
    return g_asked.load();
}

ParkedAskServing::ParkedAskServing()
{
    g_asksServed = true;
}

ParkedAskServing::~ParkedAskServing()
{
    g_asksServed = false;
}

bool gf_parkedTrafficAnswerAwaited()
{
    std::lock_guard lock(g_fetchMutex);
    // A request in flight for an older id does not count, because its answer will be discarded.
    return g_asksServed && (g_pending || (g_inFlight && g_inFlight->id == g_lastAskId));
}

void gf_serveParkedTrafficAsk()
{
    ParkedAsk ask;
    {
        std::lock_guard lock(g_fetchMutex);
        // Cleared under the same lock that takes the ask. An ask made while the request runs sets
        // it again and is served at the reader's next check.
        g_asked = false;
        if (!g_pending) {
            return;
        }
        ask = *g_pending;
        // The copy stays visible during the request so that gf_fetchParkedTraffic can recognise it
        // and set replan on it.
        g_inFlight = g_pending;
        g_pending.reset();
    }
    RtTrafficClient& c = g_rtTrafficClient;
    std::int32_t status = 0;
    const bool ok = c.requestParkedTraffic(ask.box, status);
    ParkedAnswer answer{ask.id, ask.box, ok, status, std::move(c.parkedFetched)};
    // A moved-from vector has an unspecified content; clearing it gives a known empty one.
    c.parkedFetched.clear();
    bool replan = false;
    {
        std::lock_guard lock(g_fetchMutex);
        if (g_inFlight && g_inFlight->id == ask.id) {
            // Read from g_inFlight and not from the local ask, because a plan may have set the
            // flag after the ask was copied.
            replan = g_inFlight->replan;
            g_inFlight.reset();
        }
        // For example, if ask 6 arrives while 5 is being requested, the answer to 5 is dropped
        // here.
        if (ask.id != g_lastAskId) {
            return;  // a newer ask waits: its answer is the one to serve
        }
        g_answer = std::move(answer);
    }
    const std::optional<RtBox> current = lf_boxAround(gf_parkAirportCopy());
    // A reload is requested only for a successful answer that still fits the current park airport.
    // A failed one just stays for the next plan, so a failing service does not cause reload after
    // reload.
    if (replan && ok && current && lf_sameBox(*current, ask.box)) {
        g_reloadRequested = true;
    }
}

bool gf_fetchParkedTraffic()
{
    const std::optional<RtBox> box = lf_currentBox();
    if (!box) {
        return false;
    }
    RtTrafficClient& c = g_rtTrafficClient;
    c.parkedBox = *box;
    std::optional<ParkedAnswer> answer;
    {
        std::lock_guard lock(g_fetchMutex);
        // An answer is served once: it is moved out and the optional reset, since a moved-from
        // optional still holds a value. A later plan without a fresh ask therefore ends in the
        // last branch and asks again.
        if (g_answer && g_answer->id == g_lastAskId && lf_sameBox(g_answer->box, *box)) {
            answer = std::move(g_answer);
            g_answer.reset();
        } else if (g_pending && lf_sameBox(g_pending->box, *box)) {
            // The same box is already on its way, so no second request is made; the ask is only
            // marked to trigger a reload when it arrives.
            g_pending->replan = true;
        } else if (g_inFlight && g_inFlight->id == g_lastAskId && lf_sameBox(g_inFlight->box, *box)) {
            g_inFlight->replan = true;
        } else {
            // Nothing usable exists for this box, for instance because the park airport changed
            // since the last ask.
            lf_ask(*box, true);
        }
    }
    if (!answer) {
        return false;
    }
    // Returning or throwing here leaves c.parked with the records of the last good answer.
    if (!answer->ok) {
        return lf_failed(answer->status);
    }
    // Ages are worked out when the plan takes the answer, not when the reply came, so time spent
    // waiting counts.
    c.parked = gf_orderParkedTraffic(std::move(answer->records), gf_trafficClockSeconds(), lf_standsToSkip());
    return true;
}

void gf_setParkedStandSources(ParkedStandSources sources)
{
    g_reservedStandSource = sources.reservedStand;
    g_closestStandSource = sources.closestStandName;
}

void gf_resetParkedTrafficFetch()
{
    std::lock_guard lock(g_fetchMutex);
    g_pending.reset();
    g_inFlight.reset();
    g_answer.reset();
    g_asked = false;
}

bool RtTrafficClient::requestParkedTraffic(const RtBox& box, std::int32_t& status)
{
    parkedFetched.clear();
    const std::string id = guidCopy();
    if (id.empty()) {
        return false;
    }
    try {
        // Edges are sent with two decimals: an airport at latitude 50 has its top at 50.04996,
        // sent as 50.05.
        const std::string body =
            fmt::format("GUID={}&top={:.2F}&bottom={:.2F}&left={:.2F}&right={:.2F}&querytype=parkedtraffic&toffset={}",
                        gf_rtFormValue(id), box.top, box.bottom, box.left, box.right, gf_rtTimeOffset());
        // The stop flag goes along so that a shutdown can end the transfer; that outcome returns
        // without a log line.
        const RtTransferResult r = gf_rtPost("/v4/traffic", body, parkedReplyText, &stop);
        switch (r.outcome) {
        case RtTransfer::noHandle: gf_logWarning("curl init error ?"); return false;
        case RtTransfer::failed:
            gf_logWarning(fmt::format("{} curl parkedtraffic code_pt: {}", gf_utcTimeString(gf_nowUnixSeconds()),
                                      r.errorText));
            return false;
        case RtTransfer::stopped: return false;
        case RtTransfer::done: break;
        }
        return takeParkedReply(parkedReplyText, status);
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("parkedtraffic exception: {}", e.what()));
        // A reply that fails halfway is dropped whole, so a partly decoded list is never passed on
        // as an answer.
        parkedFetched.clear();
        return false;
    }
}

bool RtTrafficClient::takeParkedReply(const std::string& text, std::int32_t& status)
{
    parkedFetched.clear();
    nlohmann::json reply = nlohmann::json::parse(text);
    const std::int32_t s = gf_replyStatus(reply);
    if (s != g_rtStatusOk) {
        status = s;
        return false;
    }
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    // Missing, null or empty data is still a success with no records: the plan then gets an empty
    // list, unlike after a failure.
    if (data != reply.end() && !data->empty()) {
        if (!data->is_object()) {
            (void)data->at("data");  // raises the type error of a "data" that is no object
        }
        for (auto& [key, value] : data->items()) {
            // processLine receives just the key; the record itself is passed through the member
            // parkedReply, which must be set first.
            parkedReply = std::move(value);
            processLine(key);
        }
    }
    // Set after the last record, so a decoding error leaves the caller's status untouched.
    status = s;
    return true;
}
