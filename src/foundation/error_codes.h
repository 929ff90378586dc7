#pragma once
// The program's error codes and their fixed texts, one place for all of them so
// that a code is never used twice. "{}" marks a value filled in at the raise site.

namespace errc {

// Foundation and shell.
inline constexpr int emptyFolderFailed = 5;          // user: what() of the file-system error
inline constexpr int clearThirdpartyArchiveFailed = 6;  // user: what() of the file-system error
inline constexpr int logCreateFailed = 40;           // sys
inline constexpr const char* logCreateFailedText = "Failed to write file ";
inline constexpr int notInProgramFolder = 41;        // user
inline constexpr const char* notInProgramFolderText = "{} must be run from the {} folder!";
inline constexpr int automaticScanFoundNothing = 43; // user
inline constexpr const char* automaticScanFoundNothingText =
    "Automatic scan has not found any liveries, switch off automatic and set lfolder parameter(-s), Manual 5.1";
inline constexpr int noLiveryFolders = 48;           // user
inline constexpr const char* noLiveryFoldersText =
    "Set lfolder parameter(-s) to your liveries first, see Manual 5.1 (or check Liveries automatic)";
inline constexpr int newVersionAvailable = 99;       // user, shown without its code
inline constexpr const char* newVersionAvailableText =
    "New version {} available. Exit here, and run as administrator:   \"{}\"";
inline constexpr int noInstallPath = 150;            // user
inline constexpr const char* noInstallPathText =
    "No install path detected, type full path to your Community folder above, and press Enter";
inline constexpr int noDownloadBaseUrl = 160;       // user
inline constexpr const char* noDownloadBaseUrlText =
    "No download server address set: fill in DOWNLOAD_BASE_URL in {} (an https address ending in /downloads/)";
inline constexpr int noRtBaseUrl = 161;             // user
inline constexpr const char* noRtBaseUrlText = "No RealTraffic service address set: fill in RT_BASE_URL in {}";

// Simulator link.
inline constexpr int wrongSimulatorRunning = 71;     // user
inline constexpr const char* msfs2020RunningText =
    "MSFS 2020 is running ..., switch Sim or toggle the Install path checkbox of {}";
inline constexpr const char* msfs2024RunningText =
    "MSFS 2024 is running ..., switch Sim or toggle the Install path checkbox of {}";
inline constexpr int noUserAircraft = 73;            // user
inline constexpr const char* noUserAircraftText = "It looks like you have not selected an aircraft as user vehicle";
inline constexpr int unknownSimulator = 77;          // user
inline constexpr const char* unknownSimulatorText = "\"{}\" not being MSFS 2020 or MSFS 2024 connects ... ? ";
inline constexpr int simConnectVersionMismatch = 95; // user
inline constexpr const char* simConnectVersionMismatchText = "Simconnect Version Mismatch, dwindex: {} ";

// Live traffic.
inline constexpr int rtParameterFault = 400;         // sys
inline constexpr const char* rtParameterFaultText = "RT API parameter fault";
inline constexpr int rtLicenseExpired = 402;         // user
inline constexpr const char* rtLicenseExpiredText = "Your RT license is expired";
inline constexpr int rtNoDataForLicense = 403;       // sys
inline constexpr const char* rtNoDataForLicenseText = "No data for this license type";
inline constexpr int rtLicenseUnknown = 404;         // user
inline constexpr const char* rtLicenseUnknownText = "RT did not recognize your license";
inline constexpr int rtTooManySessions = 405;        // user
inline constexpr const char* rtTooManySessionsText =
    "More than one RealTraffic session is not possible, do not run the RealTraffic app";
inline constexpr int rtNoDatabase = 500;             // sys
inline constexpr const char* rtNoDatabaseText = "No RT database connection";
inline constexpr int badPosition = 744;              // sys
inline constexpr const char* badPositionText = "lalo:{}";
inline constexpr int badTrueHeading = 746;           // sys
inline constexpr const char* badTrueHeadingText = "true heading:{:.2F}";
inline constexpr int noRtLicense = 899;              // user
inline constexpr const char* noRtLicenseText =
    "No RealTraffic license found, note that no license usage of {} has been discontinued ...";
inline constexpr int twoRtLicenses = 900;            // user
inline constexpr const char* twoRtLicensesText =
    "You have two different RT licenses? One from the RealTraffic app and one here, see the Log.txt.";
inline constexpr int unreadableRtLicense = 901;      // user
inline constexpr const char* unreadableRtLicenseText = "no license found in {} {}, problem:";

// Aircraft data, liveries, airports: 3, 23, 51 to 53, 60, 61, 65, 81, 87, 88, 94, 288, 299
// (defined beside their raise sites' owners as those are built).

}  // namespace errc
