#include "traffic/realtraffic/rt_client.h"

#include "foundation/log.h"
#include "foundation/time/time_shift.h"
#include "foundation/time/traffic_clock.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

namespace {

RtClockState lf_rtClockState()
{
    return {g_rtProfessional.load(), g_rtTrafficClient.lastDataTime.load()};
}
}  // namespace

RtTrafficClient g_rtTrafficClient;
RtWeatherClient g_rtWeatherClient;
std::atomic<bool> g_rtProfessional{false};

RtClient::RtClient()
{
    curl_global_init(CURL_GLOBAL_ALL);
    replyText.reserve(g_rtReplyReserveBytes);
}

RtClient::~RtClient()
{
    curl_global_cleanup();
}

std::string RtClient::guidCopy() const
{
    std::lock_guard lock(guidMutex);
    return guid;
}

void RtClient::setGuid(std::string id)
{
    std::lock_guard lock(guidMutex);
    guid = std::move(id);
}

void RtClient::reset()
{
    setGuid({});
    reply.clear();  // keeps its kind, emptied
    replyText.clear();
    shortReply.clear();
    // Both clients send the one offset; the next run asks for live traffic
    // until its time shift is set again.
    g_timeShiftMinutes = 0;
    stop = false;
}

RtTrafficClient::RtTrafficClient()
{
    live.reserve(g_rtLiveReserveRecords);
    batchTimes.reserve(g_rtBatchTimesReserve);
    // The traffic clock shows the service's data time during a time shift.
    gf_setRtClockSource(&lf_rtClockState);
}

RtTrafficClient::~RtTrafficClient() = default;

RtWeatherClient::RtWeatherClient() = default;
RtWeatherClient::~RtWeatherClient() = default;

std::int32_t gf_rtTimeOffset()
{
    return g_timeShiftMinutes.load();
}

void gf_resetRtTraffic()
{
    RtTrafficClient& c = g_rtTrafficClient;
    c.reset();
    c.lastDataTime = 0;
    {
        std::lock_guard lock(g_trafficBufferMutex);
        c.liveCallsigns.clear();
        c.parkElevation.reset();
        c.boxRange = -1;
        c.boxCentre = LatLon{};
        c.liveBox = RtBox{};
    }
    c.collectIds = false;
    c.live.clear();
    c.liveWork = RtLiveRecord{};
    c.liveCount = 0;
    c.qnh = g_defaultQnhHpa;
    c.lightOn = true;
    c.blockNoticePending = true;
    // An answer asked for in the old run is not served to the new one.
    gf_resetParkedTrafficFetch();
    // liveHexids, parked and parkedBox keep their contents.
}

void gf_resetRtWeather()
{
    RtWeatherClient& c = g_rtWeatherClient;
    c.reset();
    c.qnh = g_defaultQnhHpa;
    c.weatherOk = false;
    c.lightOn = true;
    c.nearestStation.clear();
}

void lf_logConnected(std::string_view name)
{
    gf_logIndented(fmt::format("{} connected", name));
}
