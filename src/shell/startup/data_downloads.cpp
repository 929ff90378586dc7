#include "shell/startup/data_downloads.h"

#include "foundation/files/download.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/settings/server_addresses.h"
#include "foundation/files/text_files.h"
#include "foundation/files/zip_archive.h"

#include <string>

namespace fs = std::filesystem;

namespace {

struct DataArchive {
    const char* serverPath;
    const fs::path& localArchive;
    const char* downloadFailedText;
    const char* unzipFailedText;
};

// Writes the text of every file entry to target, so the last one stays. False
// when the archive cannot be opened, has no file entry or an entry cannot be
// read or written: a target that is not the archive's content must not be
// taken for it.
bool lf_unpackLastEntry(const fs::path& archivePath, const fs::path& target)
{
    ZipArchive archive(archivePath);
    if (!archive.open()) {
        return false;
    }
    bool written = false;
    for (const ZipEntry& entry : archive.entries()) {
        if (entry.isFolder()) {
            continue;
        }
        const auto text = archive.readAsText(entry);
        if (!text || !gf_writeTextFile(*text, target, false)) {
            return false;
        }
        written = true;
    }
    archive.close();
    return written;
}

bool lf_updateDataArchive(const DataArchive& data, const fs::path& target)
{
    const std::string url = gf_downloadBaseUrl() + data.serverPath;
    {
        const CurlHandle handle = gf_newCurlHandle();
        if (!handle || !gf_downloadToFile(handle.get(), url, data.localArchive, true)) {
            gf_logWarning(data.downloadFailedText);
            return false;
        }
    }
    const bool unpacked = lf_unpackLastEntry(data.localArchive, target);
    if (!unpacked) {
        if (fs::exists(target)) {
            fs::remove(target);
        }
        gf_logWarning(data.unzipFailedText);
    }
    if (fs::exists(data.localArchive)) {
        fs::remove(data.localArchive);
    }
    return unpacked;
}

}  // namespace

bool gf_updateDbase(const fs::path& target)
{
    return lf_updateDataArchive({"dbase/dbase.zip", g_dbaseZip(), "downloading dbase failed?", "unzipping dbase failed?"},
                                target);
}

bool gf_updateAigRegcodes(const fs::path& target)
{
    return lf_updateDataArchive({"aig/AIG-regcodes.zip", g_aigRegcodesZip(), "downloading AIG-regcodes failed?",
                                 "unzipping AIG-regcodes failed?"},
                                target);
}
