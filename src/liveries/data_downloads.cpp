#include "liveries/data_downloads.h"

#include "foundation/files/download.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/server_addresses.h"
#include "foundation/files/text_files.h"
#include "foundation/files/zip_archive.h"

#include <fmt/format.h>

#include <string>

namespace fs = std::filesystem;

namespace {

struct DataArchive {
    DownloadKind kind;
    const char* serverPath;
    const fs::path& localArchive;
    const char* downloadFailedText;
    const char* unzipFailedText;
};

enum class Unpacked {
    done,
    archiveFailed,  // the archive cannot be opened or read, or holds no file
    writeFailed,    // the target could not be written whole: the old one stays
};

// Writes the text of every file entry to target, so the last one stays. A
// target that is not the archive's content must not be taken for it.
Unpacked lf_unpackLastEntry(const fs::path& archivePath, const fs::path& target)
{
    ZipArchive archive(archivePath);
    if (!archive.open()) {
        return Unpacked::archiveFailed;
    }
    bool written = false;
    for (const ZipEntry& entry : archive.entries()) {
        if (entry.isFolder()) {
            continue;
        }
        const auto text = archive.readAsText(entry);
        if (!text) {
            return Unpacked::archiveFailed;
        }
        std::string error;
        if (!gf_writeTextFile(*text, target, false, &error)) {
            gf_logWarning(fmt::format("could not write {}: {}", target.string(), error));
            return Unpacked::writeFailed;
        }
        written = true;
    }
    archive.close();
    return written ? Unpacked::done : Unpacked::archiveFailed;
}

bool lf_updateDataArchive(const DataArchive& data, const fs::path& target)
{
    const std::string url = gf_downloadBaseUrl() + data.serverPath;
    {
        const CurlHandle handle = gf_newCurlHandle();
        if (!handle || !gf_downloadToFile(handle.get(), url, data.localArchive, true, gf_downloadLimits(data.kind))) {
            gf_logWarning(data.downloadFailedText);
            return false;
        }
    }
    const Unpacked unpacked = lf_unpackLastEntry(data.localArchive, target);
    if (unpacked != Unpacked::done) {
        // A damaged archive takes the old target with it; a failed write keeps
        // it whole, as the data last unpacked are still good.
        if (unpacked == Unpacked::archiveFailed && fs::exists(target)) {
            fs::remove(target);
        }
        gf_logWarning(data.unzipFailedText);
    }
    if (fs::exists(data.localArchive)) {
        fs::remove(data.localArchive);
    }
    return unpacked == Unpacked::done;
}

}  // namespace

bool gf_updateDbase(const fs::path& target)
{
    return lf_updateDataArchive({DownloadKind::dataBase, "dbase/dbase.zip", g_dbaseZip(), "downloading dbase failed?", "unzipping dbase failed?"},
                                target);
}

bool gf_updateAigRegcodes(const fs::path& target)
{
    return lf_updateDataArchive({DownloadKind::registrationCodes, "aig/AIG-regcodes.zip", g_aigRegcodesZip(), "downloading AIG-regcodes failed?",
                                 "unzipping AIG-regcodes failed?"},
                                target);
}
