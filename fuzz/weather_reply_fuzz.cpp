// The weather reader's replies: the nearest station, then the weather with its
// QNH, each as the service may send it.

#include "fuzz_target.h"

#include "rt_service.h"
#include "traffic/weather/weather_replies.h"

#include <nlohmann/json.hpp>

namespace zfuzz {

// The replies come from an RtService run in this process. Authentication has to come first,
// because the GUID in its reply goes into each later request.
std::vector<Seed> seeds()
{
    constexpr const char* key = "FUZZ-KEY-0000-AAAA";
    standin::RtScenario scenario = standin::gf_defaultRtScenario();
    scenario.licenses = {{key, 2, 30}};
    standin::RtService service(scenario);
    const auto auth = service.handle("/v4/auth", std::string("license=") + key + "&software=Zavik_10.4.3", "");
    const std::string guid = nlohmann::json::parse(auth.body).value("GUID", "");
    std::vector<Seed> out;
    out.push_back({"nearest", service.handle("/v4/nearestmetar", "GUID=" + guid + "&toffset=0&lat=52.3086&lon=4.7639", "")
                                  .body});
    const std::string weatherBody =
        "GUID=" + guid + "&querytype=locwx&toffset=0&lat=52.3086&lon=4.7639&alt=120&airports=EHAM";
    const nlohmann::json qnhs[] = {1008, 2992, 1013.6, "1021", "", nullptr};
    int i = 0;
    // The QNH is set before each request, so weather0 is asked for with the integer 1008, weather3
    // with the text "1021" and weather5 with null: one seed for each JSON kind the value may have.
    for (const nlohmann::json& qnh : qnhs) {
        service.setQnh(qnh);
        out.push_back({"weather" + std::to_string(i++), service.handle("/v4/weather", weatherBody, "").body});
    }
    // Forced after the loop, so that the six weather seeds are taken before it.
    service.forceStatus("/v4/weather", 406, 1);
    out.push_back({"refused", service.handle("/v4/weather", weatherBody, "").body});
    return out;
}

std::vector<std::string> dictionary()
{
    return withNumberEdges({"\"status\"", "\"data\"", "\"ICAO\"", "\"QNH\"", "\"wrrl\"", "\"message\"", "200", "406", "500", "null", "[]", "{}"});
}

void readInput(std::string_view input)
{
    const std::string text(input);
    std::int32_t status = 0;
    // The reader logs what the JSON library raises and goes on.
    try {
        (void)gf_takeNearestMetarReply(text, status);
    } catch (const nlohmann::json::exception&) {
    }
    // This has a try block of its own, so that a JSON exception from the nearest station's reader
    // does not keep the same input from the weather reader. Exceptions of other types leave the
    // function.
    try {
        (void)gf_takeWeatherReply(text, status);
    } catch (const nlohmann::json::exception&) {
    }
}

}  // namespace zfuzz
