// The parked-traffic reply: every record through the parked decoder, with its
// registration looked up in the registration-code table, as the service may
// send it.

#include "fuzz_target.h"

#include "rt_service.h"
#include "traffic/parked_tables.h"

#include "traffic/realtraffic/rt_client.h"

#include <nlohmann/json.hpp>

namespace zfuzz {

namespace {

constexpr const char* key = "FUZZ-KEY-0000-AAAA";
constexpr std::int64_t scenarioStartUnix = 1748779200;

// The array is positional: the observation time goes in before the callsign, although it is the
// last parameter. All five arguments are JSON values, so a seed can pass null or a value of the
// wrong type.
nlohmann::json lf_parked(nlohmann::json stand, nlohmann::json type, nlohmann::json reg, nlohmann::json callsign,
                         nlohmann::json observed)
{
    return nlohmann::json::array({52.3158, 4.7564, std::move(stand), std::move(type), std::move(reg),
                                  std::move(observed), std::move(callsign)});
}

}  // namespace

std::vector<Seed> seeds()
{
    standin::RtScenario scenario = standin::gf_defaultRtScenario();
    scenario.licenses = {{key, 2, 30}};
    // The clock stands still 600 s after the scenario start and is given in milliseconds:
    // (1748779200 + 600) * 1000 = 1748779800000.
    standin::RtService service(scenario, [] { return (scenarioStartUnix + 600) * 1000; });
    service.setScenarioStart(scenarioStartUnix);
    const auto auth = service.handle("/v4/auth", std::string("license=") + key + "&software=Zavik_10.4.3", "");
    const std::string guid = nlohmann::json::parse(auth.body).value("GUID", "");
    std::vector<Seed> out;
    out.push_back({"service", service.handle("/v4/traffic",
                                             "GUID=" + guid +
                                                 "&top=52.41&bottom=52.21&left=4.61&right=4.92&querytype=parkedtraffic&toffset=0",
                                             "")
                                  .body});
    // 1748778600, which is 1200 s before the service's fixed clock.
    const std::int64_t seen = scenarioStartUnix - 600;
    // Beside a plain record these hold a fractional time, 1e300 which no 64-bit integer can hold,
    // the text "x" as a time, a null stand, and the word "null" as a registration or callsign.
    const nlohmann::json records = {
        {"484b01", lf_parked("D2", "B738", "PH-ZPA", "KLM1809", seen)},
        {"3c6b04", lf_parked("D8", "A380", "D-ABYA", "null", seen + 0.75)},
        {"400b05", lf_parked("E2", "ZZZZ", "G-ZPEA", ".EZY7925", 1e300)},
        {"484b06", lf_parked("E4", "F16", "null", "KLM@00000", seen)},
        {"~484b07", lf_parked(nullptr, "R44", "PH-ZPZ", "", "x")},
    };
    out.push_back({"records", nlohmann::json{{"status", 200}, {"rrl", 2000}, {"data", records}}.dump()});
    out.push_back({"refused", nlohmann::json{{"status", 401}, {"message", "GUID not found"}}.dump()});
    return out;
}

std::vector<std::string> dictionary()
{
    return withNumberEdges({"\"status\"", "\"data\"", "\"rrl\"", "\"null\"", "\"00000\"", "\"@\"", "\".\"",
                            "\"A380\"", "\"B747\"", "\"ZZZZ\"", "\"PH-ZPA\"", "\"G-ZPEA\"", "\"~\"", "200", "null",
                            "[]", "{}"});
}

void readInput(std::string_view input)
{
    // The comma expression makes the table set-up the initialiser of a static, so it runs on the
    // first input only and later inputs share the tables.
    static const bool tables = (ztest::setParkedTrafficTables(), true);
    (void)tables;
    std::int32_t status = 0;
    // The request logs what the JSON library raises and lists nothing.
    try {
        (void)g_rtTrafficClient.takeParkedReply(std::string(input), status);
    } catch (const nlohmann::json::exception&) {
    }
    // The client outlives the call. Standing after the try block, this also empties the list when
    // a JSON exception cut the reply short, so no record carries over to the next input.
    g_rtTrafficClient.parkedFetched.clear();
}

}  // namespace zfuzz
