// The traffic reader's replies: the history of five snapshots and a live poll,
// each record through the live decoder, as the service may send them.

#include "fuzz_target.h"

#include "rt_service.h"
#include "traffic/live_record_builder.h"

#include "airports/park/park_airport_state.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "window_state/window_requests.h"
#include "simlink/connection/sim_messages.h"
#include "traffic/decoding/live_decode_inputs.h"
#include "traffic/handover/traffic_handover.h"
#include "traffic/reader/traffic_replies.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace zfuzz {

namespace {

constexpr const char* key = "FUZZ-KEY-0000-AAAA";
constexpr std::int64_t scenarioStartUnix = 1748779200;
constexpr const char* blockedCallsign = "KLM1002";

// The decoder's inputs as a running program at Schiphol has them, so that
// airborne and ground records both can pass its filters.
void lf_setDecoderInputs()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const standin::ScenarioAirport airport;
    {
        std::lock_guard lock(g_trafficBufferMutex);
        g_rtTrafficClient.refPosition = LatLon{airport.position.lat, airport.position.lon};
    }
    gf_setTrafficParkElevation(airport.elevationFt);
    {
        std::lock_guard lock(g_standsMutex);
        g_parkAirport = AirportInfo{airport.icao, "AMS", airport.position.lat, airport.position.lon, airport.elevationFt};
    }
    g_lateralRangeNm = 80;
    g_apfLoaded = true;
    g_autoRangeAt10 = true;
    g_parBlockCallsign.assign(blockedCallsign);
    // A professional session with a time shift: the traffic clock shows the data time.
    g_rtProfessional = true;
    g_timeShiftActive = true;
}

std::string lf_reply(const nlohmann::json& records)
{
    return nlohmann::json{{"status", 200}, {"rrl", 2000}, {"data", records}}.dump();
}

}  // namespace

std::vector<Seed> seeds()
{
    std::vector<Seed> out;
    for (const std::int64_t atS : {60, 420, 1500}) {
        standin::RtScenario scenario = standin::gf_defaultRtScenario();
        scenario.licenses = {{key, 2, 30}};
        standin::RtService service(scenario, [atS] { return (scenarioStartUnix + atS) * 1000; });
        service.setScenarioStart(scenarioStartUnix);
        const auto auth = service.handle("/v4/auth", std::string("license=") + key + "&software=Zavik_10.4.3", "");
        const std::string guid = nlohmann::json::parse(auth.body).value("GUID", "");
        const std::string box = "GUID=" + guid + "&top=52.97&bottom=51.64&left=3.67&right=5.85&toffset=0";
        const std::string at = std::to_string(atS);
        out.push_back({"live" + at, service.handle("/v4/traffic", box + "&querytype=locationtraffic", "").body});
        out.push_back({"history" + at,
                       service.handle("/v4/traffic", box + "&querytype=locationtraffic&buffercount=5&buffertime=6", "")
                           .body});
    }
    // Records at the decoder's edges, built as the decoder tests build them.
    using ztest::LiveRecord;
    const nlohmann::json records = {
        {"484a01", LiveRecord().json()},
        {"484a02", LiveRecord().hexid("484a02").callsign(blockedCallsign).json()},
        {"484a03", LiveRecord().hexid("484a03").altitude(0).groundSpeed(12).lat(52.3100).lon(4.7600).json()},
        {"484a04", LiveRecord().hexid("484a04").registration("null").noRegistrationMark("F").json()},
        {"484a05", LiveRecord().hexid("484a05").trueHeading(0).track(0).roll(-1).ias(-1).json()},
        {"484a06", LiveRecord().hexid("~484a06").emitter("C1").type("GRND").json()},
        {"484a07", LiveRecord().hexid("484a07").altitude(nullptr).altitudeFallback(35000).length(20).json()},
        {"484a08", LiveRecord().hexid("484a08").dataTime(1e19).json()},
        {"484a09", LiveRecord().hexid("484a09").dataTime(-1.0).json()},
        {"484a0a", LiveRecord().hexid("484a0a").dataTime(0).json()},
        // Ground speeds at the decoder's edges: beyond any aircraft, the fastest taken, standing, a crawl.
        {"484a0b", LiveRecord().hexid("484a0b").groundSpeed(1e9).json()},
        {"484a0c", LiveRecord().hexid("484a0c").groundSpeed(1000.0).json()},
        {"484a0d", LiveRecord().hexid("484a0d").groundSpeed(1000.0001).json()},
        {"484a0e", LiveRecord().hexid("484a0e").altitude(0).groundSpeed(-5.0).lat(52.3100).lon(4.7600).json()},
        {"484a0f", LiveRecord().hexid("484a0f").altitude(0).groundSpeed(0.00084).lat(52.3100).lon(4.7600).json()},
    };
    out.push_back({"records", lf_reply(records)});
    out.push_back({"slots", lf_reply({{"buffer_4", records}, {"buffer_0", {{"484a01", LiveRecord().json()}}}})});
    out.push_back({"refused", nlohmann::json{{"status", 406}, {"message", "request rate violation"}}.dump()});
    return out;
}

std::vector<std::string> dictionary()
{
    return withNumberEdges({"\"status\"", "\"rrl\"", "\"data\"", "\"message\"", "\"buffer_0\"", "\"buffer_4\"",
                            "\"adsb_icao\"", "\"F\"", "\"null\"", "\"TOW \"", "\"ERARMTR0\"", "\"ZZZZ\"",
                            "\"GRND\"", "\"B1\"", "\"~\"", "\"@\"", blockedCallsign, "200", "406", "1000", "null",
                            "[]", "{}"});
}

void readInput(std::string_view input)
{
    lf_setDecoderInputs();
    const std::string text(input);
    RtTrafficClient& c = g_rtTrafficClient;
    std::int32_t status = 0;
    // The reader logs what the JSON library raises and drops the batch.
    try {
        bool decoding = false;
        (void)gf_takeHistoryTrafficReply(text, status, decoding);
    } catch (const nlohmann::json::exception&) {
        c.live.clear();
    }
    try {
        (void)gf_takeLiveTrafficReply(text, status);
    } catch (const nlohmann::json::exception&) {
        c.live.clear();
    }
    // The traffic clock reads the last data time while a shift is in force.
    (void)gf_clockText();
    // What the main loop would take over.
    {
        std::lock_guard lock(g_trafficBufferMutex);
        g_trafficBuffer.clear();
        g_delayedTraffic.clear();
        c.liveCallsigns.clear();
        c.liveHexids.clear();
    }
    c.collectIds = false;
    gf_drainSimMessages([](const SimMessage&) {});
}

}  // namespace zfuzz
