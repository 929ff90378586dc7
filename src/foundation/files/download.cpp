#include "foundation/files/download.h"

#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/files/text_files.h"
#include "foundation/files/transfer_protocols.h"

#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* lf_partialSuffix = ".part";

// Returns the bytes really written, so a full disk fails the transfer.
std::size_t lf_writeToFile(char* data, std::size_t size, std::size_t count, void* file)
{
    if (file == nullptr) {
        return 0;
    }
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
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

}  // namespace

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
    fs::path partial = path;
    partial += lf_partialSuffix;
    std::FILE* file = nullptr;
    try {
        gf_curlGlobalInitOnce();
        file = std::fopen(partial.c_str(), binary ? "wb" : "w");
        if (file == nullptr) {
            gf_logLine(fmt::format("could not open output file: {}", path.string()));
            return false;
        }
        const std::string address(url);
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
        gf_restrictTransferProtocols(handle, address);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, lf_writeToFile);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
        curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedTimeSeconds);
        // Time-outs by signal are unsafe with threads.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        const CURLcode result = curl_easy_perform(handle);
        // The file is closed now; a handle used again must not write into it.
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
        const bool closed = std::fclose(file) == 0;
        file = nullptr;

        if (result == CURLE_OK && closed) {
            std::error_code ec;
            fs::rename(partial, path, ec);
            if (!ec) {
                return true;
            }
            gf_logLine(fmt::format("could not rename {} to {}: {}", partial.string(), path.string(), ec.message()));
        }
    } catch (const std::exception& e) {
        gf_logLine(fmt::format("downloader exception: {}, {} => {}", e.what(), url, path.string()));
    }
    if (file != nullptr) {
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
        std::fclose(file);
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
