/*
 * Builds download addresses for airport parking files and fetches them with libcurl. A server path
 * or airport code is checked before an address is made from it, so a refused one causes no
 * request. The question whether the server has a stock file is answered by downloading it and
 * deleting the copy.
 */
#include "airports/files/airport_file_download.h"

#include "airports/files/airport_file_names.h"
#include "airports/files/safe_path_names.h"
#include "foundation/files/download.h"
#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "foundation/settings/airport_files_url.h"

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace {

// The file name is appended directly, so the slash at the end is needed.
constexpr const char* lf_stockArchive = "archive/stock/";

// Text mode, failing on an error status; a handle of its own, released on every path.
bool lf_download(const std::string& url, const fs::path& target)
{
    // libcurl's global set-up has to come before the first handle is made.
    gf_curlGlobalInitOnce();
    const CurlHandle handle = gf_newCurlHandle();
    // Without a handle the result is false and no transfer is tried.
    return handle && gf_downloadToFile(handle.get(), url, target, false, gf_downloadLimits(DownloadKind::airportFile));
}

}  // namespace

std::string gf_airportFileUrl(std::string_view serverPath)
{
    // Looks for the words anywhere in the path: "archive/stock/ABCD.xml" gives true,
    // "archive/thirdparty/pub/ABCD.xml" gives false.
    const bool msfsFolder = serverPath.find("simaddon") != std::string_view::npos ||
                            serverPath.find("stock") != std::string_view::npos;
    return gf_airportFilesUrl(msfsFolder) + std::string(serverPath);
}

std::string gf_downloadApf(std::string_view serverPath, const fs::path& localPath)
{
    if (!gf_isSafeServerPath(serverPath)) {
        gf_logWarning(fmt::format("server path \"{}\" refused: it leads out of the server's folder", serverPath));
        return g_apfDownloadErrorText;
    }
    const std::string url = gf_airportFileUrl(serverPath);
    if (!lf_download(url, localPath)) {
        gf_logLine(fmt::format("gf_readApf, downloading \"{}\" failed", url));
        return g_apfDownloadErrorText;
    }
    // The empty text is the success value; callers compare with it instead of a flag.
    return "";
}

bool gf_downloadStockFile(std::string_view icao, const fs::path& target)
{
    const fs::path name = gf_apfFileName(icao);
    if (name.empty()) {
        return false;
    }
    // The stock archive lies in the 2020 folder only.
    return lf_download(gf_airportFilesUrl(true) + lf_stockArchive + name.string(), target);
}

bool gf_serverHasStockFile(std::string_view icao)
{
    const fs::path target = gf_apfFileName(icao);
    if (target.empty()) {
        return false;
    }
    // The result is kept in a variable because the file is deleted before the return. The deletion
    // also runs after a failure, when a partial file may be left.
    const bool found = gf_downloadStockFile(icao, target);
    gf_removeIfExists(target);
    return found;
}
