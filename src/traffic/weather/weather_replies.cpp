/*
 * Turns the two JSON replies into changes of g_rtWeatherClient and a decision for the reader's
 * loop. Both functions parse first, then branch on the reply's own status, so a text that is no
 * JSON raises before anything is changed. The station stored by the first goes into the request
 * whose reply the second takes.
 */
#include "traffic/weather/weather_replies.h"

#include "foundation/log.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_reply.h"
#include "traffic/weather/qnh_step.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

constexpr std::int32_t statusRateViolation = 406;
constexpr std::int32_t statusServerError = 500;

bool lf_loggedStatus(std::int32_t s)
{
    return s == statusRateViolation || s == statusServerError;
}

}  // namespace

bool gf_takeNearestMetarReply(const std::string& text, std::int32_t& status)
{
    RtWeatherClient& c = g_rtWeatherClient;
    const nlohmann::json reply = nlohmann::json::parse(text);
    const std::int32_t s = gf_replyStatus(reply);
    if (s != g_rtStatusOk) {
        // Stored for the loop, which ends on 400 or 401 and otherwise tries again.
        status = s;
        if (lf_loggedStatus(s)) {
            gf_logWarning(fmt::format("{} json nearestmetar {}", s, gf_replyString(reply, "message", "")));
        }
        return false;
    }
    const nlohmann::json* data = gf_replyMember(reply, "data");
    if (data != nullptr && !data->is_null() && !data->is_array()) {
        (void)data->at(0);  // raises the type error of a "data" that is no array
    }
    // empty() is true for null and for [], so front() is reached only with an element present.
    const nlohmann::json* icao = data != nullptr && !data->empty() ? gf_replyMember(data->front(), "ICAO") : nullptr;
    if (icao == nullptr || !icao->is_string()) {
        // Drops the previous station so that it cannot outlive a reply without one; status stays
        // as it was.
        c.nearestStation.clear();
        return false;
    }
    c.nearestStation = icao->get<std::string>();
    c.weatherOk = true;
    return true;
}

WeatherStep gf_takeWeatherReply(const std::string& text, std::int32_t& status)
{
    RtWeatherClient& c = g_rtWeatherClient;
    const nlohmann::json reply = nlohmann::json::parse(text);
    const std::int32_t s = gf_replyStatus(reply);
    if (s == g_rtStatusOk) {
        // This wait paces both kinds of request from now on.
        c.wrrl = gf_replyInt(reply, "wrrl", g_rtDefaultWaitMs);
        gf_applyWeatherQnh(reply, text);
        // Set even when gf_applyWeatherQnh rejected the value: it reports nothing back.
        c.weatherOk = true;
        return WeatherStep::goOn;
    }
    // Written before the 406/500 test, so it may hold 406 while the loop goes on.
    status = s;
    if (lf_loggedStatus(s)) {
        gf_logWarning(fmt::format("{} json weather {}", s, gf_replyString(reply, "message", "")));
        c.weatherOk = false;
        return WeatherStep::goOn;
    }
    return WeatherStep::endLoop;  // also a reply without an integer status (100)
}
