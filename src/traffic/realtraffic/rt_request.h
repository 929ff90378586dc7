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

// POSTs body to the RealTraffic base address + path into reply (emptied
// first). The body is sent as it is: callers encode text values with
// gf_rtFormValue. stop, when given, ends the transfer early once it is set.
// An address that is not https is refused before any connection unless it
// names this machine (the stand-in), so the licence never travels in clear
// (gf_restrictTransferProtocols).
RtTransferResult gf_rtPost(std::string_view path, const std::string& body, std::string& reply,
                           const std::atomic<bool>* stop = nullptr);

// A form value percent-encoded (RFC 3986 unreserved characters kept), so a
// "&", "=", "+" or "%" in a key, session id or station stays inside its field.
std::string gf_rtFormValue(std::string_view value);

// libcurl's write callback: appends size * count bytes to the std::string
// given as write data; returns 0 (failing the transfer) when none was given.
std::size_t lf_curlWriteToString(char* data, std::size_t size, std::size_t count, void* text);

// Waits ms milliseconds (the service's rrl or wrrl); returns early once stop,
// when given, is set, so a reader ends soon after its stop request.
void gf_rtWait(std::int32_t ms, const std::atomic<bool>* stop = nullptr);
