#include "foundation/files/download.h"

#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/files/text_files.h"
#include "foundation/files/transfer_protocols.h"
#include "foundation/exit/exit_request.h"

#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* lf_partialSuffix = ".part";
// How often a transfer looks whether the program is exiting, at the longest.
constexpr int lf_exitPollMs = 50;
constexpr std::int64_t lf_kib = 1024;
constexpr std::int64_t lf_mib = 1024 * lf_kib;
constexpr long lf_secondMs = 1000;
constexpr long lf_minuteMs = 60 * lf_secondMs;
constexpr auto lf_timerSlack = std::chrono::milliseconds(100);

// The open file and what the reply has put into it.
struct Sink {
    std::FILE* file = nullptr;
    std::int64_t written = 0;
    std::int64_t maxBytes = 0;
    bool tooLarge = false;
};

// Returns the bytes really written, so a full disk fails the transfer, and
// none once the reply grows beyond its size: that ends the transfer too.
std::size_t lf_writeToFile(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto* sink = static_cast<Sink*>(userData);
    if (sink == nullptr || sink->file == nullptr) {
        return 0;
    }
    const auto bytes = static_cast<std::int64_t>(size * count);
    if (bytes > sink->maxBytes - sink->written) {
        sink->tooLarge = true;
        return 0;
    }
    const std::size_t done = std::fwrite(data, size, count, sink->file) * size;
    sink->written += static_cast<std::int64_t>(done);
    return done;
}

// Removes a file, never a folder, and raises nothing.
void lf_removeFileQuietly(const fs::path& path)
{
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(path, ec))) {
        return;
    }
    fs::remove(path, ec);
}

enum class TransferEnd {
    done,     // libcurl's result says how it went
    exiting,  // the program's exit ended it
};

struct Transfer {
    TransferEnd end = TransferEnd::done;
    CURLcode result = CURLE_OK;
};

// Runs the transfer of the handle to its end, or until the program is exiting,
// which it looks at every lf_exitPollMs even while no byte arrives.
Transfer lf_perform(CURL* handle)
{
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) {
        return {TransferEnd::done, CURLE_OUT_OF_MEMORY};
    }
    Transfer transfer{TransferEnd::done, CURLE_FAILED_INIT};
    if (curl_multi_add_handle(multi, handle) == CURLM_OK) {
        int running = 1;
        while (running > 0) {
            if (gf_exitOrStopPending()) {
                transfer.end = TransferEnd::exiting;
                break;
            }
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                break;
            }
            if (running > 0 && curl_multi_poll(multi, nullptr, 0, lf_exitPollMs, nullptr) != CURLM_OK) {
                break;
            }
        }
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
                transfer.result = message->data.result;
            }
        }
        curl_multi_remove_handle(multi, handle);
    }
    curl_multi_cleanup(multi);
    return transfer;
}

// The refusals by the download's own limits, and the end by the exit, each with its line.
void lf_logEnd(std::string_view url, const Transfer& transfer, const Sink& sink, const DownloadLimits& limits,
               std::chrono::steady_clock::duration took)
{
    if (transfer.end == TransferEnd::exiting) {
        gf_logLine(fmt::format("download of {} ended: the program is exiting", url));
        return;
    }
    if (sink.tooLarge || transfer.result == CURLE_FILESIZE_EXCEEDED) {
        gf_logWarning(fmt::format("download of {} refused: larger than {} bytes", url, limits.maxBytes));
        return;
    }
    // libcurl's clock and ours differ by a little: a time-out near the limit is the limit's.
    if (transfer.result == CURLE_OPERATION_TIMEDOUT &&
        took + lf_timerSlack >= std::chrono::milliseconds(limits.totalTimeoutMs)) {
        gf_logWarning(fmt::format("download of {} refused: not done within {} s", url,
                                  static_cast<double>(limits.totalTimeoutMs) / lf_secondMs));
    }
}

}  // namespace

DownloadLimits gf_downloadLimits(DownloadKind kind)
{
    DownloadLimits limits;
    switch (kind) {
    case DownloadKind::versionFile:
        limits.maxBytes = 64 * lf_kib;
        limits.totalTimeoutMs = 30 * lf_secondMs;
        break;
    case DownloadKind::installer:
        limits.maxBytes = 512 * lf_mib;
        limits.totalTimeoutMs = 30 * lf_minuteMs;
        break;
    case DownloadKind::addonAirportLinks:
    case DownloadKind::registrationCodes:
        limits.maxBytes = 64 * lf_mib;
        limits.totalTimeoutMs = 10 * lf_minuteMs;
        break;
    case DownloadKind::dataBase:
        limits.maxBytes = 256 * lf_mib;
        limits.totalTimeoutMs = 15 * lf_minuteMs;
        break;
    case DownloadKind::airportFile:
        limits.maxBytes = 16 * lf_mib;
        limits.totalTimeoutMs = 30 * lf_secondMs;
        break;
    }
    return limits;
}

void gf_curlGlobalInitOnce()
{
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

CurlHandle gf_newCurlHandle()
{
    gf_curlGlobalInitOnce();
    return CurlHandle(curl_easy_init());
}

bool gf_downloadToFile(CURL* handle, std::string_view url, const fs::path& path, bool binary,
                       const DownloadLimits& limits)
{
    if (handle == nullptr) {
        return false;
    }
    // Refused before anything is opened or connected.
    if (!gf_transferAllowed(url)) {
        gf_logWarning(fmt::format("download refused: {} is neither https nor on this machine", url));
        return false;
    }
    if (gf_exitOrStopPending()) {
        gf_logLine(fmt::format("download of {} not started: the program is exiting", url));
        return false;
    }
    fs::path partial = path;
    partial += lf_partialSuffix;
    Sink sink;
    sink.maxBytes = limits.maxBytes;
    try {
        gf_curlGlobalInitOnce();
        sink.file = std::fopen(partial.c_str(), binary ? "wb" : "w");
        if (sink.file == nullptr) {
            gf_logLine(fmt::format("could not open output file: {}", path.string()));
            return false;
        }
        const std::string address(url);
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
        gf_restrictTransferProtocols(handle, address);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, lf_writeToFile);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedTimeSeconds);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        // A told length beyond the size is refused before the body comes.
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        // Time-outs by signal are unsafe with threads.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        const auto started = std::chrono::steady_clock::now();
        const Transfer transfer = lf_perform(handle);
        // The file is closed now; a handle used again must not write into it.
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
        const bool closed = std::fclose(sink.file) == 0;
        sink.file = nullptr;

        if (transfer.end == TransferEnd::done && transfer.result == CURLE_OK && closed) {
            std::error_code ec;
            fs::rename(partial, path, ec);
            if (!ec) {
                return true;
            }
            gf_logLine(fmt::format("could not rename {} to {}: {}", partial.string(), path.string(), ec.message()));
        } else {
            lf_logEnd(url, transfer, sink, limits, std::chrono::steady_clock::now() - started);
        }
    } catch (const std::exception& e) {
        gf_logLine(fmt::format("downloader exception: {}, {} => {}", e.what(), url, path.string()));
    }
    if (sink.file != nullptr) {
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
        std::fclose(sink.file);
    }
    lf_removeFileQuietly(partial);
    lf_removeFileQuietly(path);
    return false;
}

Version gf_getOnlineVersion(CURL* handle, std::string_view url, const DownloadLimits& limits)
{
    const fs::path& file = g_versionJsonFile();
    if (!gf_downloadToFile(handle, url, file, false, limits)) {
        gf_logWarning(fmt::format("downloading \"{}\" failed", url));
        return {};
    }
    const Version version = gf_readVersionFile(file);
    std::error_code ignored;
    fs::remove(file, ignored);
    return version;
}

Version gf_readVersionFile(const fs::path& file)
{
    std::vector<std::string> lines;
    TextFileReader reader;
    if (!reader.open(file)) {
        return {};
    }
    reader.readLines(lines);
    return lines.empty() ? Version{} : Version::parse(lines.front());
}
