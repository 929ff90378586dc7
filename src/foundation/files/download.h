#pragma once
// Fetches from the maker's download server: one HTTP GET into one local file
// through a libcurl easy handle the caller owns (one handle per operation).

#include "foundation/version.h"

#include <chrono>
#include <cstdint>
#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <string_view>

// A server that accepts and then stalls must not hang the start-up thread.
inline constexpr long g_downloadConnectTimeoutMs = 15000;
inline constexpr long g_downloadLowSpeedBytesPerSecond = 64;  // slower than this ...
inline constexpr long g_downloadLowSpeedTimeSeconds = 30;     // ... for this long aborts

// What a download may take. Every kind of file has its own (gf_downloadLimits):
// a server that keeps sending, slowly or without end, must neither hold the
// thread that waits (the main loop fetches airport files) nor fill the disk.
struct DownloadLimits {
    long connectTimeoutMs = g_downloadConnectTimeoutMs;
    long lowSpeedBytesPerSecond = g_downloadLowSpeedBytesPerSecond;
    long lowSpeedTimeSeconds = g_downloadLowSpeedTimeSeconds;
    // The smallest kind's (a version file), so a limit left out never means none.
    std::int64_t maxBytes = std::int64_t{64} << 10;  // a reply larger than this is refused
    long totalTimeoutMs = 30000;  // the whole transfer, connection included, or it is refused
};

enum class DownloadKind {
    versionFile,        // the program's and the MSFS 2024 links' version.json
    installer,          // setup_{}_v{}.zip
    addonAirportLinks,  // my_simaddon2024.zip
    registrationCodes,  // AIG-regcodes.zip
    dataBase,           // dbase.zip
    airportFile,        // an airport parking file (the park airport's, a neighbour's, the stock probe)
};
// The size cap and the time limit of a kind (download.cpp lists them).
DownloadLimits gf_downloadLimits(DownloadKind kind);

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
// slower than the limits. A reply larger than the limits' size, or not done
// within their time, is refused with the warning "download of {} refused: ...".
// The program's exit ends a transfer at once (and none starts while it runs),
// logged as "download of {} ended: the program is exiting": no failure of the
// server, which a caller tells by gf_exitOrStopPending(). The reply goes to
// a temporary file beside path that replaces path only when the whole reply
// arrived, so a failure leaves no file at path (an older one is removed, as a
// truncating open would have). Logs "could not open output file: {}" when path
// cannot be written and "downloader exception: {}, {} => {}" on an exception;
// TLS checks stay on. An address that gf_transferAllowed refuses (plain http
// to another host, any other scheme) is refused before anything is opened or
// connected.
bool gf_downloadToFile(CURL* handle, std::string_view url, const std::filesystem::path& path, bool binary,
                       const DownloadLimits& limits);

// Downloads a version file to g_versionJsonFile(), parses its first line and
// removes it; 0.0.0 on any failure ("downloading \"{}\" failed" is logged when
// the download fails).
Version gf_getOnlineVersion(CURL* handle, std::string_view url,
                            const DownloadLimits& limits = gf_downloadLimits(DownloadKind::versionFile));
// The version a downloaded version file names on its first line; 0.0.0 when
// the file cannot be read or is empty.
Version gf_readVersionFile(const std::filesystem::path& file);
