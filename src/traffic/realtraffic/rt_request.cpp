/*
 * Posts one request body to the service and gathers the reply in a string, under a size limit, two
 * time-outs and an optional stop flag. During the transfer libcurl calls back twice over: one
 * callback appends data to the sink, the other polls the flag, and either can end the transfer.
 * The result then separates a stop, an oversized reply and other failures. gf_rtFormValue encodes
 * values for such a body, and gf_rtWait is a pause that a stop flag can cut short.
 */
#include "traffic/realtraffic/rt_request.h"

#include "foundation/files/download.h"
#include "foundation/files/transfer_protocols.h"
#include "foundation/settings/server_addresses.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

std::atomic<std::int32_t> g_connectTimeoutMs{g_rtConnectTimeoutMsDefault};
std::atomic<std::int32_t> g_totalTimeoutMs{g_rtTotalTimeoutMsDefault};

// libcurl's progress callback: a non-zero result ends the transfer.
int lf_stopRequested(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

RtRequestTimeouts gf_rtRequestTimeouts()
{
    return {g_connectTimeoutMs.load(), g_totalTimeoutMs.load()};
}

void gf_setRtRequestTimeouts(RtRequestTimeouts timeouts)
{
    g_connectTimeoutMs = timeouts.connectMs;
    g_totalTimeoutMs = timeouts.totalMs;
}

std::size_t lf_curlWriteToString(char* data, std::size_t size, std::size_t count, void* sink)
{
    auto* s = static_cast<RtReplySink*>(sink);
    if (s == nullptr || s->text == nullptr) {
        return 0;
    }
    const std::size_t bytes = size * count;
    // Comparing with the room left avoids an overflowing sum, and std::min keeps that room from
    // going below zero. With a limit of 100 and 90 bytes held, 10 more fit and 11 are refused. The
    // 0 returned then makes libcurl end the transfer with a write error.
    if (bytes > s->limitBytes - std::min(s->limitBytes, s->text->size())) {
        s->tooLarge = true;
        return 0;
    }
    s->text->append(data, bytes);
    return bytes;
}

std::string gf_rtFormValue(std::string_view value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // A plain char may be negative, and its shifted value would index outside the hex table.
        // As unsigned, byte 0xC3 gives "%C3"; a space becomes "%20", not "+".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

RtTransferResult gf_rtPost(std::string_view path, const std::string& body, std::string& reply,
                           const std::atomic<bool>* stop, std::size_t limitBytes)
{
    reply.clear();
    const std::string url = gf_rtBaseUrl() + std::string(path);
    const CurlHandle handle = gf_newCurlHandle();
    if (!handle) {
        return {RtTransfer::noHandle, {}};
    }
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "deflate,gzip");
    // libcurl keeps only the pointer, so body must stay unchanged until the transfer ends. The
    // explicit size lets it contain zero bytes.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    RtReplySink sink{&reply, limitBytes};
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &lf_curlWriteToString);
    gf_restrictTransferProtocols(h, url);
    // Readers run on threads of their own: time-outs must not use signals.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(g_connectTimeoutMs.load()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(g_totalTimeoutMs.load()));
    if (stop != nullptr) {
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &lf_stopRequested);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stop));
    }
    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK) {
        return {RtTransfer::done, {}};
    }
    if (code == CURLE_ABORTED_BY_CALLBACK && stop != nullptr && stop->load()) {
        return {RtTransfer::stopped, {}};
    }
    if (sink.tooLarge) {
        // The part received before the limit is dropped, so a caller finds no truncated text in
        // reply.
        reply.clear();
        reply.shrink_to_fit();
        return {RtTransfer::failed, fmt::format("reply larger than {} bytes", limitBytes)};
    }
    return {RtTransfer::failed, curl_easy_strerror(code)};
}

void gf_rtWait(std::int32_t ms, const std::atomic<bool>* stop)
{
    constexpr auto slice = std::chrono::milliseconds(20);
    // A negative wait counts as zero, and the steady clock keeps the end unaffected by changes of
    // the system time. Sleeping in slices bounds the delay in noticing a stop: 50 ms is slept as
    // roughly 20, 20 and 10.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<std::int32_t>(ms, 0));
    while (true) {
        if (stop != nullptr && stop->load()) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) {
            return;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(slice, end - now));
    }
}
