/*
 * Runs the loop that asks the service for the nearest station and then for the weather there.
 * gf_weatherReaderThread hands lf_weatherLoop to gf_runReader; the loop calls lf_nearestMetar and,
 * when that finds a station, lf_weatherRequest. They share g_rtWeatherClient: its reply buffer,
 * the station found, the wait wrrl and the stop flag. The status reference carries the reason for
 * an end back to gf_runReader.
 */
#include "traffic/weather/weather_reader.h"

#include "foundation/time/clock.h"
#include "foundation/log.h"
#include "foundation/time/utc_time.h"
#include "traffic/weather/weather_replies.h"
#include "traffic/realtraffic/reader_run.h"
#include "traffic/realtraffic/reader_user_position.h"
#include "traffic/realtraffic/rt_client.h"
#include "window_state/main_window.h"
#include "traffic/realtraffic/rt_request.h"

#include <fmt/format.h>

namespace {

constexpr const char* readerName = "Weather Reader";
// From the station request, 400 and 401 end the loop; other failures there are tried again.
constexpr std::int32_t statusParameterFault = 400;
constexpr std::int32_t statusReauthenticate = 401;
constexpr double maxAltitudeFt = 1e9;  // keeps a wild altitude inside the integer

std::string lf_utcNow()
{
    return gf_utcTimeString(gf_nowUnixSeconds());
}

// Whole feet, truncated; 0 when not above 0.
std::int64_t lf_altitudeField(double altitudeFt)
{
    // The comparison is false for a NaN too, which gives 0. The limit is applied before the cast,
    // because converting a double that does not fit the integer is undefined. 35000.9 gives 35000,
    // and -12.0 gives 0.
    return altitudeFt > 0 ? static_cast<std::int64_t>(std::min(altitudeFt, maxAltitudeFt)) : 0;
}

// The nearest-station request; true when a station was found.
bool lf_nearestMetar(std::int32_t& status)
{
    RtWeatherClient& c = g_rtWeatherClient;
    const std::string guid = c.guidCopy();
    // Leaves status alone and skips the wait below; the loop's own wait still paces the next try.
    if (guid.empty()) {
        return false;
    }
    bool found = false;
    try {
        const ReaderUserPosition pos = gf_readerUserPosition();
        // Four decimals, so 52.30861 is sent as 52.3086, a step of about 11 m in latitude.
        const std::string body = fmt::format("GUID={}&toffset={}&lat={:.4F}&lon={:.4F}", gf_rtFormValue(guid),
                                             gf_rtTimeOffset(), pos.lat, pos.lon);
        const RtTransferResult r =
            gf_rtPost("/v4/nearestmetar", body, c.replyText, &c.stop, g_rtShortReplyLimitBytes);
        if (r.outcome == RtTransfer::failed) {
            gf_logWarning(fmt::format("{} nearestmetar code_w: {}", lf_utcNow(), r.errorText));
        } else if (r.outcome == RtTransfer::done && c.replyText.empty()) {
            // Caught here because parsing an empty text would raise a JSON error instead of this
            // plain warning.
            gf_logWarning("nearest metar: empty content");
        } else if (r.outcome == RtTransfer::done) {
            // If this raises, found stays false and the handler below logs it, so a malformed
            // reply costs one round and not the thread.
            found = gf_takeNearestMetarReply(c.replyText, status);
        }
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("nearestmetar exception: {}", e.what()));
    }
    // Waits after a failed request as well, so errors do not make the reader ask faster. wrrl is
    // the value from the last good weather reply.
    if (!c.stop) {
        gf_rtWait(c.wrrl, &c.stop);
    }
    return found;
}

// The weather request for the station just found.
WeatherStep lf_weatherRequest(std::int32_t& status)
{
    RtWeatherClient& c = g_rtWeatherClient;
    try {
        // Read again, as a wait has normally passed since the station request and the user may
        // have moved.
        const ReaderUserPosition pos = gf_readerUserPosition();
        const std::string body =
            fmt::format("GUID={}&querytype=locwx&toffset={}&lat={:.4F}&lon={:.4F}&alt={}&airports={}",
                        gf_rtFormValue(c.guidCopy()), gf_rtTimeOffset(), pos.lat, pos.lon,
                        lf_altitudeField(pos.altitudeFt), gf_rtFormValue(c.nearestStation));
        const RtTransferResult r =
            gf_rtPost("/v4/weather", body, c.replyText, &c.stop, g_rtShortReplyLimitBytes);
        switch (r.outcome) {
        // A stop is no fault: weatherOk keeps its value, and the loop sees the flag itself and
        // sets the final status.
        case RtTransfer::stopped: return WeatherStep::goOn;
        case RtTransfer::noHandle:
            gf_logWarning("curl init error ?");
            // Stays false until a later reply with a station, or a weather reply of status 200,
            // sets it again.
            c.weatherOk = false;
            return WeatherStep::goOn;
        case RtTransfer::failed:
            gf_logWarning(fmt::format("{} weather code_w: {}", lf_utcNow(), r.errorText));
            c.weatherOk = false;
            return WeatherStep::goOn;
        case RtTransfer::done: break;
        }
        if (c.replyText.empty()) {
            gf_logWarning("Empty content?, no QNH to be found");
            c.weatherOk = false;
            return WeatherStep::goOn;
        }
        return gf_takeWeatherReply(c.replyText, status);
    } catch (const std::exception& e) {
        // goOn keeps the loop alive; status is not written here, so the next round starts with
        // what it held.
        gf_logWarning(fmt::format("weather exception: {}", e.what()));
        return WeatherStep::goOn;
    }
}

// Nearest station and weather, alternating, until stop. Always false; the
// status says why it ended: 9999 only for a stop request, so a failure keeps
// its status (and a 401 its restart).
bool lf_weatherLoop(std::int32_t& status)
{
    RtWeatherClient& c = g_rtWeatherClient;
    // Without a login id there is nothing to ask with, so the loop ends at once with the status it
    // was given.
    if (c.guidCopy().empty()) {
        return false;
    }
    while (!c.stop) {
        if (lf_nearestMetar(status)) {
            if (lf_weatherRequest(status) == WeatherStep::endLoop) {
                // A stop that arrives during the request wins over the failure, so the end counts
                // as requested.
                if (c.stop) {
                    status = g_readerStoppedOnRequest;
                }
                return false;
            }
        } else if (status == statusParameterFault || status == statusReauthenticate) {
            if (c.stop) {
                status = g_readerStoppedOnRequest;
            }
            return false;
        }
        if (c.stop) {
            break;
        }
        // Second wait of the round: with wrrl 2000 and no station found, two station requests lie
        // at least 4000 ms apart, unless a stop cuts the waits short.
        gf_rtWait(c.wrrl, &c.stop);
    }
    // Reached through the loop condition or the break, both of which mean that stop was set.
    status = g_readerStoppedOnRequest;
    return false;
}

}  // namespace

void gf_weatherReaderThread()
{
    // The stop flag passed here is the traffic client's; the weather client's own flag is tested
    // inside lf_weatherLoop.
    gf_runReader({readerName, "Weather", "gf_weatherReaderThread", &g_window.weatherLight, &g_rtTrafficClient.stop, &lf_weatherLoop});
}
