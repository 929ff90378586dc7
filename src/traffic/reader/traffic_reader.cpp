/*
 * Runs the traffic reader's loop: one history request, then live polls with a pause after each.
 * Both kinds of request share replyText and rrl of the traffic client, and the replies are decoded
 * by the functions of traffic_replies. lf_pause is also where asks for parked traffic are served,
 * so they run on this thread and never at the same time as a poll. Transport errors and unreadable
 * replies are logged and the polling goes on; a stop request or a refusing status ends it.
 */
#include "traffic/reader/traffic_reader.h"

#include "foundation/log.h"
#include "foundation/time/clock.h"
#include "foundation/time/utc_time.h"
#include "window_state/main_window.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/reader/traffic_replies.h"
#include "traffic/realtraffic/reader_run.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_request.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr const char* readerName = "Traffic Reader";
constexpr auto pauseSlice = std::chrono::milliseconds(20);

std::string lf_utcNow()
{
    return gf_utcTimeString(gf_nowUnixSeconds());
}

RtBox lf_boxCopy()
{
    // The lock is held for the copy alone, so the main loop can move the box while a request runs.
    std::lock_guard lock(g_trafficBufferMutex);
    return g_rtTrafficClient.liveBox;
}

std::string lf_trafficBody(const std::string& guid)
{
    const RtBox b = lf_boxCopy();
    return fmt::format("GUID={}&top={:.2F}&bottom={:.2F}&left={:.2F}&right={:.2F}&querytype=locationtraffic&toffset={}",
                       gf_rtFormValue(guid), b.top, b.bottom, b.left, b.right, gf_rtTimeOffset());
}

// Waits ms milliseconds, ended early by the stop flag. An ask for parked
// traffic is served meanwhile, and the service's wait starts again after it.
void lf_pause(std::int32_t ms)
{
    RtTrafficClient& c = g_rtTrafficClient;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<std::int32_t>(ms, 0));
    while (!c.stop) {
        // Checked before the end of the wait, so a waiting ask is served even when the pause is
        // zero.
        if (gf_parkedTrafficAsked()) {
            gf_serveParkedTrafficAsk();
            // Counts from the end of the parked request, which went to the same service, and uses
            // the full rrl instead of what was left of ms.
            end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<std::int32_t>(c.rrl, 0));
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) {
            return;
        }
        // Short slices make a stop or an ask noticed within about 20 ms; the minimum keeps the
        // last slice from running past the end.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pauseSlice, end - now));
    }
}

// The history request; true when its data was decoded.
bool lf_requestTrafficBuffer(std::int32_t& status)
{
    RtTrafficClient& c = g_rtTrafficClient;
    const std::string guid = c.guidCopy();
    if (guid.empty()) {
        return false;
    }
    bool result = false;
    // Set by gf_takeHistoryTrafficReply once it starts on the snapshots, so the handler below can
    // tell an early failure from a late one.
    bool decoding = false;
    try {
        const std::string body =
            lf_trafficBody(guid) + fmt::format("&buffercount={}&buffertime={}", g_historyBufferCount,
                                               g_historyBufferTimeS);
        const RtTransferResult r = gf_rtPost("/v4/traffic", body, c.replyText, &c.stop);
        if (r.outcome == RtTransfer::noHandle) {
            gf_logWarning("curl init error ?");
        } else if (r.outcome == RtTransfer::failed) {
            gf_logWarning(fmt::format("{} buffer traffic code_t: {}", lf_utcNow(), r.errorText));
        } else if (r.outcome == RtTransfer::done && c.replyText.empty()) {
            gf_logWarning("buffer traffic: empty content");
        } else if (r.outcome == RtTransfer::done) {
            result = gf_takeHistoryTrafficReply(c.replyText, status, decoding);
        }
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("buffer traffic exception: {}", e.what()));
        // Removes records decoded before the error, so they do not slip into the next batch.
        c.live.clear();
        // An error after decoding began still counts as history taken, and the caller logs no
        // failure.
        result = decoding;
    }
    // Runs after a failure too, so the first live poll keeps its distance from this request.
    lf_pause(c.rrl);
    if (c.stop) {
        status = g_readerStoppedOnRequest;
        return false;
    }
    return result;
}

enum class PollStep { goOn, endLoop };

// One live poll.
PollStep lf_livePoll(std::int32_t& status)
{
    RtTrafficClient& c = g_rtTrafficClient;
    try {
        const RtTransferResult r = gf_rtPost("/v4/traffic", lf_trafficBody(c.guidCopy()), c.replyText, &c.stop);
        switch (r.outcome) {
        // Not an end in itself: lf_trafficLoop tests the stop flag right after the poll and sets
        // the status.
        case RtTransfer::stopped: return PollStep::goOn;
        case RtTransfer::noHandle: gf_logWarning("curl init error ?"); return PollStep::goOn;
        case RtTransfer::failed:
            gf_logWarning(fmt::format("{} curl traffic code_t: {}", lf_utcNow(), r.errorText));
            return PollStep::goOn;
        case RtTransfer::done: break;
        }
        if (c.replyText.empty()) {
            gf_logWarning("traffic receive: empty content");
            return PollStep::goOn;
        }
        // The one place that ends the loop: a reply whose status is neither success nor the
        // tolerated 406.
        return gf_takeLiveTrafficReply(c.replyText, status) ? PollStep::goOn : PollStep::endLoop;
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("traffic exception: {}", e.what()));
        c.live.clear();
        // An unreadable reply costs one poll, not the reader.
        return PollStep::goOn;
    }
}

// History once, then live polls until stop. Always false; the status says why
// it ended: 9999 only for a stop request.
bool lf_trafficLoop(std::int32_t& status)
{
    RtTrafficClient& c = g_rtTrafficClient;
    if (c.guidCopy().empty()) {
        return false;
    }
    // Tied to this scope so that each way out withdraws the promise to serve asks. It comes after
    // the GUID check, so a run that cannot start never makes it.
    const ParkedAskServing serving;
    // Failed history is logged and the live polls start regardless.
    if (!lf_requestTrafficBuffer(status) && !c.stop) {
        gf_logWarning(fmt::format("buffer failed {}", status));
    }
    while (!c.stop) {
        if (lf_livePoll(status) == PollStep::endLoop) {
            // A stop that comes in during a refused poll is reported as a stop, not as the
            // service's status.
            if (c.stop) {
                status = g_readerStoppedOnRequest;
            }
            return false;
        }
        if (c.stop) {
            break;
        }
        lf_pause(c.rrl);
    }
    status = g_readerStoppedOnRequest;
    return false;
}

}  // namespace

void gf_trafficReaderThread()
{
    gf_runReader({readerName, "Traffic", "gf_trafficReaderThread", &g_window.trafficLight, &g_rtWeatherClient.stop, &lf_trafficLoop});
}
