// The RealTraffic login's and logout's replies.

#include "fuzz_target.h"

#include "rt_service.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_session.h"

#include <nlohmann/json.hpp>

namespace zfuzz {

std::vector<Seed> seeds()
{
    standin::RtScenario scenario = standin::gf_defaultRtScenario();
    scenario.licenses = {{"FUZZ-KEY-PROF-AAAA", 2, 30}, {"FUZZ-KEY-STAN-BBBB", 1, 1}};
    standin::RtService service(scenario);
    std::vector<Seed> out;
    std::string guid;
    // The repeated key logs in again before any logout was sent, and the last key is not among the
    // scenario's licences.
    for (const char* key : {"FUZZ-KEY-PROF-AAAA", "FUZZ-KEY-STAN-BBBB", "FUZZ-KEY-STAN-BBBB", "UNKNOWN"}) {
        const std::string body = service.handle("/v4/auth", std::string("license=") + key + "&software=Zavik_10.4.3", "").body;
        // Only the first GUID found is kept for the logout seeds; once there is one, later replies
        // are not parsed.
        if (guid.empty()) {
            guid = nlohmann::json::parse(body).value("GUID", "");
        }
        out.push_back({"auth" + std::to_string(out.size()), body});
    }
    out.push_back({"deauth", service.handle("/v4/deauth", "GUID=" + guid, "").body});
    // The same GUID again, after a logout has already been sent for it.
    out.push_back({"deauth-again", service.handle("/v4/deauth", "GUID=" + guid, "").body});
    // The status is text instead of a number, and the expiry is 2^63 - 1, the largest signed
    // 64-bit value.
    out.push_back({"text-status", R"({"status":"200","GUID":"G-1","type":2,"rrl":7,"wrrl":5,"expiry":9223372036854775807})"});
    return out;
}

std::vector<std::string> dictionary()
{
    return withNumberEdges({"\"status\"", "\"GUID\"", "\"expiry\"", "\"type\"", "\"rrl\"", "\"wrrl\"", "\"server\"", "\"message\"", "\"200\"", "null"});
}

void readInput(std::string_view input)
{
    const std::string text(input);
    std::int32_t status = 0;
    // The login and the logout log what the JSON library raises.
    try {
        (void)gf_rtTakeLoginReply(text, status);
    } catch (const nlohmann::json::exception&) {
    }
    // A try block of its own lets the logout read the same text even when the login reader threw.
    try {
        (void)gf_rtTakeLogoutReply(text);
    } catch (const nlohmann::json::exception&) {
    }
    // The weather client is global: without this, a GUID set during one input would still be there
    // for the next.
    g_rtWeatherClient.setGuid({});
}

}  // namespace zfuzz
