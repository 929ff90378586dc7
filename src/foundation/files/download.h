#pragma once
// Fetches from the maker's download server: one HTTP GET into one local file
// through a libcurl easy handle the caller owns (one handle per operation).

#include "foundation/version.h"

#include <chrono>
#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <string_view>

// A server that accepts and then stalls must not hang the start-up thread.
inline constexpr long g_downloadConnectTimeoutMs = 15000;
inline constexpr long g_downloadLowSpeedBytesPerSecond = 64;  // slower than this ...
inline constexpr long g_downloadLowSpeedTimeSeconds = 30;     // ... for this long aborts

struct DownloadLimits {
    long connectTimeoutMs = g_downloadConnectTimeoutMs;
    long lowSpeedBytesPerSecond = g_downloadLowSpeedBytesPerSecond;
    long lowSpeedTimeSeconds = g_downloadLowSpeedTimeSeconds;
};

// libcurl's process-wide set-up, done once however many threads ask (a
// function-local static); never undone before the process ends. The program's
// own set-up at start-up may run as well: libcurl counts them.
void gf_curlGlobalInitOnce();

struct CurlEasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
// An easy handle released when it goes out of scope.
using CurlHandle = std::unique_ptr<CURL, CurlEasyCleanup>;
// A new easy handle (after gf_curlGlobalInitOnce); empty when libcurl has none.
CurlHandle gf_newCurlHandle();

// Downloads url into path (text or binary mode), failing on an HTTP status of
// 400 or more, on a connection that does not open in time and on a transfer
// slower than the limits. The reply goes to a temporary file beside path that
// replaces path only when the whole reply arrived, so a failure leaves no file
// at path (an older one is removed, as a truncating open would have). Logs
// "could not open output file: {}" when path cannot be written and
// "downloader exception: {}, {} => {}" on an exception; TLS checks stay on.
// An address that gf_transferAllowed refuses (plain http to another host, any
// other scheme) is refused before anything is opened or connected.
bool gf_downloadToFile(CURL* handle, std::string_view url, const std::filesystem::path& path, bool binary,
                       const DownloadLimits& limits = {});

// Downloads a version file to g_versionJsonFile(), parses its first line and
// removes it; 0.0.0 on any failure ("downloading \"{}\" failed" is logged when
// the download fails).
Version gf_getOnlineVersion(CURL* handle, std::string_view url, const DownloadLimits& limits = {});
// The version a downloaded version file names on its first line; 0.0.0 when
// the file cannot be read or is empty.
Version gf_readVersionFile(const std::filesystem::path& file);
