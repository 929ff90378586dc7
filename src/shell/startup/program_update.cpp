/*
 * Compares the running version with the server's and, for a newer release, downloads a zip,
 * unpacks its single installer and reports the result by throwing. Control runs from
 * gf_checkProgramUpdate through gf_downloadInstaller and lf_unpackInstaller to
 * gf_extractInstallerEntry, and a failure comes back up as false after being logged or shown. The
 * archive and the installer use names relative to the current folder, so that folder must stay the
 * same from the download to the message that shows the full path.
 */
#include "shell/startup/program_update.h"

#include "foundation/files/download.h"
#include "foundation/files/file_replace.h"
#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "foundation/program_paths.h"
#include "foundation/settings/server_addresses.h"
#include "foundation/files/zip_archive.h"
#include "window_state/status_line.h"
#include "shell/startup/zip_entry_names.h"

#include <fmt/format.h>

#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* lf_releasePath = "release/";
constexpr const char* lf_versionFileName = "version.json";
constexpr std::string_view lf_installerSuffix = ".exe";  // lower case

// Only text is lowered, so suffix must be passed in lower case. "Setup.EXE" against ".exe"
// compares the tail ".EXE" letter by letter and matches. Only A to Z are converted, independent of
// the locale.
bool lf_endsWithIcase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != suffix[i]) {
            return false;
        }
    }
    return true;
}

// The installer entries of an open archive.
std::vector<ZipEntry> lf_installerEntries(const ZipArchive& archive)
{
    std::vector<ZipEntry> found;
    for (const ZipEntry& entry : archive.entries()) {
        if (!entry.isFolder() && gf_isInstallerEntryName(entry.name)) {
            found.push_back(entry);
        }
    }
    return found;
}

// Unpacks the one installer entry; any other count is a failure: written over
// each other, a read-me would end up as the "installer".
bool lf_unpackInstaller(const fs::path& archivePath)
{
    ZipArchive archive(archivePath);
    if (!archive.open()) {
        gf_logWarning(fmt::format("could not open {}", archivePath.string()));
        return false;
    }
    const std::vector<ZipEntry> installers = lf_installerEntries(archive);
    // A read-me beside the installer is not counted, so it does no harm; two .exe entries, or
    // none, end here before anything is extracted.
    if (installers.size() != 1) {
        gf_logWarning(fmt::format("{} holds {} installer entries, not one", archivePath.string(), installers.size()));
        return false;
    }
    return gf_extractInstallerEntry(archive, installers.front(), archivePath);
}

}  // namespace

// The folders are cut off first, so "tools.exe/readme.txt" is judged by "readme.txt" and does not
// match.
bool gf_isInstallerEntryName(std::string_view name)
{
    return lf_endsWithIcase(gf_zipEntryFileName(name), lf_installerSuffix);
}

fs::path gf_installerFullPath()
{
    // The folder it was written to, which a moved program folder may no longer
    // share with an earlier start's PROGRAM_INSTALL_PATH.
    return fs::current_path() / g_installerFile();
}

Version gf_getProgramVersionOnline()
{
    const std::string url = gf_downloadBaseUrl() + lf_releasePath + lf_versionFileName;
    const CurlHandle handle = gf_newCurlHandle();
    return gf_getOnlineVersion(handle.get(), url);
}

void gf_checkProgramUpdate()
{
    const Version online = gf_getProgramVersionOnline();
    // Tested before the comparison: 0.0.0 would otherwise count as an older release and return
    // without the warning.
    if (online == Version{}) {
        gf_logWarning("Program Version file not found?");
        return;
    }
    if (g_programVersion >= online) {
        return;
    }
    if (!gf_downloadInstaller(online)) {
        gf_showStatus("download/extract of the new version failed? Try manually via Brenvald website", true);
        return;
    }
    // Success leaves by this throw, so the caller's next steps are skipped unless it catches the
    // error. fmt::runtime moves the check of the text to run time: its placeholders must fit these
    // two strings, or formatting itself throws.
    throw zvk::UserErrorException(errc::newVersionAvailable,
                                  fmt::format(fmt::runtime(errc::newVersionAvailableText), online.toString(),
                                              gf_installerFullPath().string()));
}

bool gf_downloadInstaller(const Version& version)
{
    // One name serves as the local file and as the end of the address; version 1.2.3 gives a name
    // ending in "_v1.2.3.zip".
    const fs::path archivePath = fmt::format("setup_{}_v{}.zip", g_programName, version.toString());
    const std::string url = gf_downloadBaseUrl() + lf_releasePath + archivePath.string();
    {
        const CurlHandle handle = gf_newCurlHandle();
        if (!gf_downloadToFile(handle.get(), url, archivePath, true, gf_downloadLimits(DownloadKind::installer))) {
            gf_showStatus(fmt::format("Downloading program installer file version {} failed", version.toString()),
                          true);
            return false;
        }
    }
    gf_logLine(fmt::format("downloaded {}", archivePath.string()));
    const bool unpacked = lf_unpackInstaller(archivePath);
    // The ZipArchive object lived only inside lf_unpackInstaller, so it is gone before its file is
    // removed.
    if (fs::exists(archivePath)) {
        fs::remove(archivePath);
    }
    return unpacked;
}

bool gf_extractInstallerEntry(const ZipArchive& archive, const ZipEntry& entry, const fs::path& archivePath)
{
    const fs::path& installer = g_installerFile();
    // The earlier installer goes first, so after a failed extraction no older release is left
    // under the name the user is told to run.
    if (fs::exists(installer)) {
        fs::remove(installer);
    }
    int result = 0;
    std::string error;
    const bool written = gf_replaceFileFrom(
        installer,
        [&](std::ostream& out) {
            // The writer returns nothing, so the read error travels two ways: result keeps the
            // code for the log, and failbit marks the stream as failed for gf_replaceFileFrom.
            result = archive.readContent(entry, out, ZipArchive::defaultChunkBytes);
            if (result != 0) {
                out.setstate(std::ios::failbit);
            }
        },
        &error);
    // Checked before written, because a failed read also spoils the write; this order logs the
    // cause instead of its consequence.
    if (result != 0) {
        gf_logWarning(fmt::format("extracting error code : {}", result));
        return false;
    }
    if (!written) {
        gf_logWarning(fmt::format("could not write {}: {}", installer.string(), error));
        return false;
    }
    gf_logLine(fmt::format("{} extracted to {}", archivePath.string(), installer.string()));
    return true;
}
