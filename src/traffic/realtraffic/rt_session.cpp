#include "traffic/realtraffic/rt_session.h"

#include "foundation/exit/exit_request.h"
#include "foundation/time/clock.h"
#include "foundation/time/steady_sleep.h"
#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "foundation/time/utc_time.h"
#include "foundation/version.h"
#include "window_state/status_line.h"
#include "traffic/realtraffic/rt_client.h"
#include "window_state/main_window.h"
#include "traffic/realtraffic/rt_license.h"
#include "traffic/realtraffic/rt_reply.h"
#include "traffic/realtraffic/rt_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<std::int32_t> g_refusalWaitMs{g_rtRefusalWaitMsDefault};
// The session the last login handed to the traffic client has had no logout
// yet. One logout per session: a good one leaves the weather client's id set,
// and a failed one is not repeated.
std::atomic<bool> g_logoutDue{false};

constexpr std::int64_t secondsPerDay = 86400;
constexpr std::int64_t expiryWarningDays = 2;
constexpr std::int64_t expiryLimitSeconds = std::int64_t{1} << 40;  // some 35,000 years either side of 1970
constexpr std::int32_t professionalType = 2;
// How soon the wait after the login's reply sees an exit or stop.
constexpr auto loginWaitSlice = std::chrono::milliseconds(20);

// The login's status: an integer "status", or the text "200"; anything else
// reads as "no status".
std::int32_t lf_loginStatus(const nlohmann::json& reply)
{
    const nlohmann::json* s = gf_replyMember(reply, "status");
    if (s != nullptr && s->is_string() && s->get<std::string>() == "200") {
        return g_rtStatusOk;
    }
    return gf_replyStatus(reply);
}

// The reply of an accepted login: waits, server, licence type, session id, expiry.
void lf_takeSession(const nlohmann::json& reply)
{
    RtWeatherClient& c = g_rtWeatherClient;
    c.rrl = gf_replyInt(reply, "rrl", g_rtDefaultWaitMs);
    c.wrrl = gf_replyInt(reply, "wrrl", g_rtDefaultWaitMs);
    gf_logLine(fmt::format("Authenticated at RT server \"{}\"", gf_replyString(reply, "server", "?")));
    g_rtProfessional = gf_replyInt(reply, "type", 1) == professionalType;
    c.setGuid(gf_replyString(reply, "GUID", "empty GUID?"));
    // A wild expiry is held to what no licence outlasts, so the difference below cannot overflow.
    const std::int64_t expiry = std::clamp(gf_replyInt64(reply, "expiry", 0), -expiryLimitSeconds, expiryLimitSeconds);
    g_window.rtAuthenticated = true;
    gf_repaintArea(WindowArea::Top);
    // 64-bit seconds: the difference must not wrap in 2038.
    const std::int64_t days = (expiry - gf_nowUnixSeconds()) / secondsPerDay;
    const char* plural = days < 0 || days == 1 ? "" : "s";
    g_window.setText(&MainWindow::rtLicenseText, 
        fmt::format("RT {} license, {} day{} left", g_rtProfessional ? "professional" : "standard", days, plural));
    gf_repaintArea(WindowArea::Top);
    if (days <= expiryWarningDays) {
        gf_showStatus("Warning: Your RT license will expire soon", true);
    }
}

// The service's wait after the login's reply (wrrl, which it may set to
// anything): on the run phase's clock, and it ends at an exit or stop, which
// must find the run phase ended, and the session handed over, well within its
// own wait for it.
void lf_waitAfterLogin(std::int32_t ms)
{
    const SteadyTime end = gf_saturatedDeadline(gf_steadyNow(), std::chrono::milliseconds(std::max(ms, 0)));
    while (!gf_exitOrStopPending()) {
        const SteadyTime now = gf_steadyNow();
        if (now >= end) {
            return;
        }
        gf_sleepUntil(std::min(end, gf_saturatedDeadline(now, loginWaitSlice)));
    }
}

// POST /v4/auth. True when a session was opened; a refusal stores the
// service's status (a transport failure leaves it unchanged).
bool lf_rtAuthenticate(std::int32_t& status)
{
    RtWeatherClient& c = g_rtWeatherClient;
    bool result = false;
    try {
        const std::string body = fmt::format("license={}&software={}_{}", gf_rtFormValue(g_rtLicense), g_programName,
                                             g_programVersion.toString());
        const RtTransferResult r = gf_rtPost("/v4/auth", body, c.shortReply, nullptr, g_rtShortReplyLimitBytes);
        if (r.outcome == RtTransfer::failed) {
            gf_logLine(fmt::format("{} Authentication code: {}", gf_utcTimeString(gf_nowUnixSeconds()), r.errorText));
        } else if (r.outcome == RtTransfer::done) {
            result = gf_rtTakeLoginReply(c.shortReply, status);
        }
    } catch (const zvk::UserErrorException&) {
        throw;  // no service address set: the user must see it
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("authentication exception: {}", e.what()));
        result = !c.guidCopy().empty();
    }
    lf_waitAfterLogin(c.wrrl.load());
    return result;
}

[[noreturn]] void lf_refuse(std::int32_t status, const char* text)
{
    gf_showStatus(text, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(g_refusalWaitMs.load()));
    throw zvk::UserErrorException(status, text);
}

}  // namespace

bool gf_rtTakeLoginReply(const std::string& text, std::int32_t& status)
{
    const nlohmann::json reply = nlohmann::json::parse(text);
    const std::int32_t s = lf_loginStatus(reply);
    if (s != g_rtStatusOk) {
        status = s;
        return false;
    }
    lf_takeSession(reply);
    return true;
}

bool gf_rtTakeLogoutReply(const std::string& text)
{
    const nlohmann::json reply = nlohmann::json::parse(text);
    const std::int32_t status = gf_replyStatus(reply);
    if (status != g_rtStatusOk) {
        gf_logWarning(fmt::format("Deauthentication failed, status: {}", status));
        return false;
    }
    g_window.rtAuthenticated = false;
    gf_repaintArea(WindowArea::Top);
    g_rtTrafficClient.setGuid({});
    gf_logLine(fmt::format("{} RT server \"{}\"", gf_replyString(reply, "message", ""),
                           gf_replyString(reply, "server", "")));
    return true;
}

void gf_setRtRefusalWaitMs(std::int32_t ms)
{
    g_refusalWaitMs = ms;
}

void gf_rtLogin()
{
    std::int32_t status = 0;
    if (!lf_rtAuthenticate(status)) {
        switch (status) {
        case errc::rtLicenseExpired: lf_refuse(status, errc::rtLicenseExpiredText);
        case errc::rtLicenseUnknown: lf_refuse(status, errc::rtLicenseUnknownText);
        case errc::rtTooManySessions: lf_refuse(status, errc::rtTooManySessionsText);
        case errc::rtNoDatabase: throw zvk::SysErrorException(errc::rtNoDatabase, errc::rtNoDatabaseText);
        case 0:
        case errc::rtParameterFault: break;
        default:
            // Not a session: the readers find no session id and report it.
            gf_showStatus(fmt::format("RealTraffic login failed, status: {}", status), true);
            break;
        }
    }
    const std::string id = g_rtWeatherClient.guidCopy();
    g_rtTrafficClient.setGuid(id);
    g_logoutDue = !id.empty();
}

bool gf_rtLogoutDue()
{
    return g_logoutDue.load() && !g_rtTrafficClient.guidCopy().empty();
}

void gf_rtLogout()
{
    g_logoutDue = false;
    RtTrafficClient& c = g_rtTrafficClient;
    try {
        const std::string body = fmt::format("GUID={}", gf_rtFormValue(c.guidCopy()));
        const RtTransferResult r = gf_rtPost("/v4/deauth", body, c.shortReply, nullptr, g_rtShortReplyLimitBytes);
        if (r.outcome == RtTransfer::failed) {
            gf_logLine(fmt::format("{} Deauthentication code: {}", gf_utcTimeString(gf_nowUnixSeconds()), r.errorText));
            return;
        }
        if (r.outcome != RtTransfer::done) {
            return;
        }
        gf_rtTakeLogoutReply(c.shortReply);
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("deauthentication exception: {} ", e.what()));
    }
}
