#include "traffic/reader/traffic_replies.h"

#include "foundation/log.h"
#include "traffic/reader/traffic_reader.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/rt_reply.h"

#include <fmt/format.h>

#include <array>

namespace {

constexpr std::int32_t statusRateViolation = 406;

// The history slots in the order they are handed over: the oldest first.
constexpr std::array<const char*, g_historyBufferCount> historySlots = {"buffer_4", "buffer_3", "buffer_2",
                                                                        "buffer_1", "buffer_0"};

// Every member of an object of records, in ascending order of their keys (the
// hex ids), through processLine into the client's live list. A non-empty
// value that is no object raises the type error its request logs.
void lf_decodeMembers(nlohmann::json& records)
{
    if (records.empty()) {
        return;
    }
    if (!records.is_object()) {
        (void)records.at("data");
    }
    RtTrafficClient& c = g_rtTrafficClient;
    for (auto& member : records.items()) {
        c.reply = std::move(member.value());
        c.processLine();
    }
}

// One history snapshot: decoded and handed over with its slot's delay; an
// absent slot still hands an empty batch over, so the delays stay bound to
// the slot names.
void lf_decodeBufferSlot(nlohmann::json& data, const char* slot, int& counter)
{
    RtTrafficClient& c = g_rtTrafficClient;
    const auto it = data.find(slot);
    if (it != data.end() && !it->empty()) {
        lf_decodeMembers(*it);
    }
    c.liveCount = static_cast<std::int64_t>(c.live.size());
    c.handBatch(g_historySlotDelayS * counter);
    ++counter;
}


}  // namespace

bool gf_takeHistoryTrafficReply(const std::string& text, std::int32_t& status, bool& decoding)
{
    RtTrafficClient& c = g_rtTrafficClient;
    nlohmann::json reply = nlohmann::json::parse(text);
    const std::int32_t s = gf_replyStatus(reply);
    if (s != g_rtStatusOk) {
        status = s;
        if (s == statusRateViolation) {
            gf_logWarning(fmt::format(" buffer traffic msg {}", gf_replyString(reply, "message", "")));
        }
        return false;
    }
    c.rrl = gf_replyInt(reply, "rrl", g_rtDefaultWaitMs);
    c.collectIds = true;
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    if (data == reply.end() || data->empty()) {
        return false;
    }
    if (!data->is_object()) {
        (void)data->at("data");  // raises the type error of a "data" that is no object
    }
    decoding = true;
    c.takeDecodeInputs();
    const std::int64_t acceptedBefore = c.acceptedTotal.load();
    int counter = 0;
    for (const char* slot : historySlots) {
        lf_decodeBufferSlot(*data, slot, counter);
    }
    gf_logIndented(fmt::format("Traffic history: {} live records accepted", c.acceptedTotal.load() - acceptedBefore));
    return true;
}

bool gf_takeLiveTrafficReply(const std::string& text, std::int32_t& status)
{
    RtTrafficClient& c = g_rtTrafficClient;
    nlohmann::json reply = nlohmann::json::parse(text);
    const std::int32_t s = gf_replyStatus(reply);
    if (s == g_rtStatusOk) {
        c.rrl = gf_replyInt(reply, "rrl", g_rtDefaultWaitMs);
        const auto data = reply.is_object() ? reply.find("data") : reply.end();
        if (data != reply.end()) {
            c.takeDecodeInputs();
            lf_decodeMembers(*data);
        }
        c.liveCount = static_cast<std::int64_t>(c.live.size());
        c.handBatch(g_livePollDelayS);
        return true;
    }
    if (s == statusRateViolation) {
        gf_logWarning(fmt::format("curl traffic msg {}", gf_replyString(reply, "message", "")));
        return true;
    }
    status = s;  // also a reply without an integer status (100)
    return false;
}
