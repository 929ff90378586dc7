/*
 * Compares the version stored in the settings with the running program's and brings files and
 * settings forward. The result picks one of three paths: first run, update, or neither, where just
 * a missing licence file is replaced by the template. The new version is stored before the update
 * steps run, so they work from the old version handed to them.
 */
#include "shell/startup/settings_migration.h"

#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "foundation/settings/parameters_file.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/version.h"
#include "window_state/text_box_display.h"
#include "traffic/realtraffic/rt_license.h"

#include <fmt/format.h>

#include <array>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Keys of older releases, removed from parameters.xml in this order.
constexpr std::array<const char*, 17> lf_obsoleteKeys{
    "AFG_AUTOMATIC",
    "afolder0",
    "afolder1",
    "afolder2",
    "afolder3",
    "afolder4",
    "afolder5",
    "afolder6",
    "afolder7",
    "afolder8",
    "afolder9",
    "ARCHIVE_VERSION",
    "AIG_VERSION",
    "DBASE_VERSION",
    "DATA_CHECKED_AT_DATE",
    "AUTO_RANGE_FLIGHT_LEVEL",
    "DEFAULT_PARKING_PERCENTAGR",  // spelled so
};

// Releases before this one kept other MSFS 2024 links and scan results.
constexpr Version lf_linksAndScansRelease{10, 0, 0};
// MAX_LIVE's default before -1 (no limit) replaced it.
constexpr std::int32_t lf_oldMaxLiveDefault = 300;
constexpr std::int32_t lf_newMaxLiveDefault = -1;

void lf_switchOnAndSave(CheckBoxParameter& box)
{
    // Value, file and check mark change together, so a forced scan already runs in this start and
    // shows as ticked.
    box.value = true;
    box.save();
    box.setCheckMark();
}

// A first run: the user's own RealTraffic.lic in the working folder stays (a
// lost parameters.xml also looks like a first run); otherwise the app's file is
// copied here, or the template written.
void lf_provideRtLicence()
{
    const fs::path& local = g_rtLicenceFile();
    if (fs::exists(local)) {
        return;
    }
    const fs::path app = gf_rtAppLicenceFile();
    if (!fs::exists(app)) {
        gf_writeRtLicenseTemplate();
        return;
    }
    // A copy that fails raises filesystem_error; the template is the answer only when copy_file
    // returns false without raising.
    if (!fs::copy_file(app, local, fs::copy_options::overwrite_existing)) {
        gf_writeRtLicenseTemplate();
        return;
    }
    gf_logLine(fmt::format("copied your \"{}\" to here", app.string()));
}

void lf_updateFrom(const Version& stored)
{
    gf_logLine(fmt::format("This is a version update from {} -> {}", stored.toString(), g_programVersion.toString()));
    if (fs::exists(g_installerFile())) {
        fs::remove(g_installerFile());
    }
    // With 9.5.0 stored the links go and both scans are forced; with 10.0.0 stored this block is
    // skipped.
    if (stored < lf_linksAndScansRelease) {
        if (fs::exists(g_mySimaddon2024Dir())) {
            // Emptied first, because fs::remove deletes a folder only when nothing is left in it.
            gf_removeFilesInFolder(g_mySimaddon2024Dir());
            fs::remove(g_mySimaddon2024Dir());
        }
        lf_switchOnAndSave(g_parScanLiveries);
        lf_switchOnAndSave(g_parScanAirports);
    }
    for (const char* key : lf_obsoleteKeys) {
        gf_removeParameterEntry(key);
    }
    // Only the exact old default is replaced: a 250 stays, while a 300 typed on purpose looks like
    // the default and changes too.
    if (g_parMaxLive.value == lf_oldMaxLiveDefault) {
        g_parMaxLive.value = g_parMaxLive.clamped(lf_newMaxLiveDefault);
        g_parMaxLive.save();
        gf_showIntParameter(g_parMaxLive);
        gf_logLine("Changed the old default Max Live value 300 into the new default value of -1");
    }
}

}  // namespace

void gf_applyVersionUpdate()
{
    // A copy, so the old version text survives the set calls below.
    const std::string storedText = g_parProgramVersion.valueCopy();
    if (storedText == g_parProgramVersion.defaultValue) {
        g_parProgramVersion.set(g_programVersion.toString());
        lf_provideRtLicence();
        return;
    }
    const Version stored = Version::parse(storedText);
    // Any difference is stored, so an older program writes its lower version back, and a newer one
    // started later counts as an update again.
    if (stored != g_programVersion) {
        g_parProgramVersion.set(g_programVersion.toString());
    }
    // With equal versions or an older program no clean-up runs.
    if (g_programVersion > stored) {
        lf_updateFrom(stored);
    } else if (!fs::exists(g_rtLicenceFile())) {
        gf_writeRtLicenseTemplate();
    }
}
