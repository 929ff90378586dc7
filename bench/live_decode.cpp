// Decoding one live-traffic reply of 1,000 aircraft, as the RealTraffic
// stand-in writes it, against parsing the same reply alone: the difference is
// what the decoder and its filters cost beyond the JSON parser.

#include "floor_ratio.h"
#include "foundation/settings/lateral_range.h"
#include "rt_scenario.h"
#include "rt_service.h"
#include "traffic/realtraffic/reader_user_position.h"
#include "traffic/realtraffic/rt_client.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace {

constexpr int lf_aircraftCount = 1000;
constexpr std::int64_t lf_startMs = 1'750'000'000'000;
constexpr const char* lf_key = "BENCH-KEY-0001";

// Airborne aircraft spread over 35 nm around Schiphol, every one of them
// accepted by the decoder, as in a busy hour.
standin::RtScenario lf_busySky()
{
    standin::RtScenario s = standin::gf_defaultRtScenario();
    s.licenses = {{lf_key, 2, 30}};
    s.aircraft.clear();
    s.parked.clear();
    const standin::GeoPoint centre = s.airport.position;
    for (int i = 0; i < lf_aircraftCount; ++i) {
        standin::ScenarioAircraft a;
        a.hexid = fmt::format("{:06x}", 0x400000 + i * 37);
        a.callsign = fmt::format("KLM{:04}", i);
        a.type = i % 3 == 0 ? "A20N" : "B738";
        a.registration = fmt::format("PH-{:03}", i);
        a.origin = "LHR";
        a.destination = "AMS";
        const double bearing = std::fmod(i * 137.508, 360.0);  // spread evenly
        const double distance = 35.0 * std::sqrt((i + 0.5) / lf_aircraftCount);
        const standin::GeoPoint from = standin::gf_offsetPoint(centre, bearing, distance);
        const standin::GeoPoint to = standin::gf_offsetPoint(from, bearing + 90, 20);
        const double altitude = 3000 + (i % 36) * 1000;
        const double speed = 250 + (i % 24) * 10;
        a.cycleS = 3600;
        a.track = {{0, from, altitude, speed}, {3600, to, altitude, speed}};
        s.aircraft.push_back(a);
    }
    return s;
}

// The reply text of one live poll, made once.
const std::string& lf_replyText()
{
    static const std::string text = [] {
        standin::RtService service(lf_busySky(), [] { return lf_startMs; });
        const auto login = nlohmann::json::parse(
            service.handle("/v4/auth", std::string("license=") + lf_key + "&software=Zavik_10.4.3", "").body);
        const std::string guid = login.at("GUID").get<std::string>();
        return service
            .handle("/v4/traffic",
                    "GUID=" + guid + "&top=53.1&bottom=51.5&left=3.5&right=6.1&querytype=locationtraffic&toffset=0", "")
            .body;
    }();
    return text;
}

void lf_prepareDecoder()
{
    gf_setLateralRange(40);
    gf_setReaderUserPosition({52.3086, 4.7639, 0});
    g_rtTrafficClient.takeDecodeInputs();
}

void BM_LiveReplyParseOnly(benchmark::State& state)
{
    const std::string& text = lf_replyText();
    for (auto _ : state) {
        nlohmann::json reply = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(reply);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// The reader's work on one reply: the parse, then every member through the
// decoder and its filters into the client's live list.
void BM_LiveReplyDecode(benchmark::State& state)
{
    const std::string& text = lf_replyText();
    lf_prepareDecoder();
    RtTrafficClient& c = g_rtTrafficClient;
    for (auto _ : state) {
        c.live.clear();
        nlohmann::json reply = nlohmann::json::parse(text);
        for (auto& member : reply["data"].items()) {
            c.reply = std::move(member.value());
            c.processLine();
        }
        benchmark::DoNotOptimize(c.live.data());
    }
    state.counters["accepted"] = static_cast<double>(c.live.size());
    if (c.live.size() != lf_aircraftCount) {
        state.SkipWithError("the decoder refused records of the busy sky");
    }
}

}  // namespace

BENCHMARK(BM_LiveReplyParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveReplyDecode)->Unit(benchmark::kMillisecond);

// Decoding and filtering add at most 30 % to the parse.
static const bool lf_goals = zbench::ratioGoal("BM_LiveReplyDecode", "BM_LiveReplyParseOnly", 1.3);

ZAVIK_BENCHMARK_MAIN()
