#pragma once
// The request frame every RealTraffic request goes through: one form POST to
// the service's base address plus a path, the reply collected into a string.
// Each request has its own libcurl handle, a connect time-out and a total
// time-out; a reader's request also ends early when its stop flag is set.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::int32_t g_rtConnectTimeoutMsDefault = 10000;  // ms
// Long enough for a history reply over a slow line; short enough that the exit
// thread's wait for the readers outlasts it.
inline constexpr std::int32_t g_rtTotalTimeoutMsDefault = 20000;  // ms

struct RtRequestTimeouts {
    std::int32_t connectMs = g_rtConnectTimeoutMsDefault;
    std::int32_t totalMs = g_rtTotalTimeoutMsDefault;
};
RtRequestTimeouts gf_rtRequestTimeouts();
// Test seam: shorter time-outs, so a stalled server costs a second, not twenty.
void gf_setRtRequestTimeouts(RtRequestTimeouts timeouts);

enum class RtTransfer {
    noHandle,  // no libcurl handle: nothing was sent
    failed,    // transport error (errorText is libcurl's text)
    stopped,   // ended early by the caller's stop flag
    done,      // a reply arrived; its text is in the reply string
};

struct RtTransferResult {
    RtTransfer outcome = RtTransfer::noHandle;
    std::string errorText;
};

// The most a reply may hold: a history buffer of a busy region stays far below
// it, and a server that sends more (or without end) cannot fill the memory.
inline constexpr std::size_t g_rtReplyLimitBytes = std::size_t{64} << 20;
// The same for the small replies: login, logout, nearest station, weather.
inline constexpr std::size_t g_rtShortReplyLimitBytes = std::size_t{1} << 20;

// POSTs body to the RealTraffic base address + path into reply (emptied
// first). The body is sent as it is: callers encode text values with
// gf_rtFormValue. stop, when given, ends the transfer early once it is set.
// A reply longer than limitBytes fails the transfer ("reply larger than N
// bytes") and is emptied. An address that is not https is refused before any
// connection unless it names this machine (the stand-in), so the licence never
// travels in clear (gf_restrictTransferProtocols).
RtTransferResult gf_rtPost(std::string_view path, const std::string& body, std::string& reply,
                           const std::atomic<bool>* stop = nullptr, std::size_t limitBytes = g_rtReplyLimitBytes);

// A form value percent-encoded (RFC 3986 unreserved characters kept), so a
// "&", "=", "+" or "%" in a key, session id or station stays inside its field.
std::string gf_rtFormValue(std::string_view value);

// Where libcurl's write callback puts a reply: the text, and what it may grow to.
struct RtReplySink {
    std::string* text = nullptr;
    std::size_t limitBytes = g_rtReplyLimitBytes;
    bool tooLarge = false;  // set when a piece would have passed the limit
};
// libcurl's write callback: appends size * count bytes to the RtReplySink given
// as write data; returns 0 (failing the transfer) when none was given or the
// text would pass its limit.
std::size_t lf_curlWriteToString(char* data, std::size_t size, std::size_t count, void* sink);

// Waits ms milliseconds (the service's rrl or wrrl); returns early once stop,
// when given, is set, so a reader ends soon after its stop request.
void gf_rtWait(std::int32_t ms, const std::atomic<bool>* stop = nullptr);
