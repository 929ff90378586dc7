#pragma once
// Every file and folder the program reads or writes, named once. Names are
// built on first use (never in static initialisers) and relative to the working
// folder, except the settings folder in the roaming application-data folder.

#include "platform/os/known_folders.h"

#include <filesystem>
#include <string>

const std::filesystem::path& g_docsDir();  // must exist in the working folder
const std::filesystem::path& g_rtLicenceFile();  // also the file name in the RealTraffic app's folder
const std::filesystem::path& g_callsign2ObjectIdFile();
const std::filesystem::path& g_installerFile();  // unpacked installer of an update
const std::filesystem::path& g_versionJsonFile();  // temporary download of a version file
const std::filesystem::path& g_dbaseZip();
const std::filesystem::path& g_aigRegcodesZip();
const std::filesystem::path& g_mySimaddon2024Zip();
const std::filesystem::path& g_oldAigRegcodesFile();  // left by older releases
const std::filesystem::path& g_inputDir();
const std::filesystem::path& g_myRegcodesDir();  // the user's offline registration files
const std::filesystem::path& g_regcodesTempFile();  // the registration-code file while it is read
const std::filesystem::path& g_airportsMsfsXmlName();  // file name inside g_inputDir
const std::filesystem::path& g_outputDir();
const std::filesystem::path& g_liveriesScannedFile();
const std::filesystem::path& g_outputInfoDir();
const std::filesystem::path& g_outputErrorsDir();
const std::filesystem::path& g_airportsDir();
const std::filesystem::path& g_mySimaddonDir();
const std::filesystem::path& g_mySimaddon2024Dir();
const std::filesystem::path& g_myThirdpartyDir();
const std::filesystem::path& g_myThirdparty2024Dir();
const std::filesystem::path& g_learnedName();
const std::filesystem::path& g_learned2024Name();
const std::filesystem::path& g_learnedDir();
const std::filesystem::path& g_learned2024Dir();
const std::filesystem::path& g_learnedStockDir();
const std::filesystem::path& g_learnedSimaddonDir();
const std::filesystem::path& g_learnedThirdpartyDir();
const std::filesystem::path& g_learned2024StockDir();
const std::filesystem::path& g_learned2024SimaddonDir();
const std::filesystem::path& g_learned2024ThirdpartyDir();
const std::filesystem::path& g_archiveDir();
const std::filesystem::path& g_archiveStockDir();
const std::filesystem::path& g_archiveSimaddonDir();
const std::filesystem::path& g_archiveThirdpartyDir();
const std::filesystem::path& g_myParkAirportsFile();
const std::filesystem::path& g_parkAirportDownloadFile();  // the park airport's server file being loaded
const std::filesystem::path& g_closestStandDownloadFile();  // a server file read for its closest stand
const std::filesystem::path& g_tbloDirName();
const std::filesystem::path& g_tblo2024DirName();
const std::filesystem::path& g_airportsScanLogFile();
const std::filesystem::path& g_noFltsimSectionFile();
const std::filesystem::path& g_airlineModelConversionsFile();
const std::filesystem::path& g_liveriesSkippedOnPriorityFile();
const std::filesystem::path& g_offlineRegcodesFile();
const std::filesystem::path& g_inlineRegcodesFile();
const std::filesystem::path& g_invalidAirlineCodesFile();
const std::filesystem::path& g_invalidAircraftCodesFile();
const std::filesystem::path& g_fixesReportFile();
const std::filesystem::path& g_invalidAircraftCfgFilesFile();
const std::filesystem::path& g_incompleteFltsimSectionsFile();  // spelled so
const std::filesystem::path& g_communityDirName();  // folders inside the simulator's packages folder
const std::filesystem::path& g_officialDirName();
const std::filesystem::path& g_official2024DirName();
const std::filesystem::path& g_fsBaseName();  // skipped by the airport scan
const std::filesystem::path& g_insideSystemsDirName();  // the RealTraffic app's folder in roaming app data

// The current location of a known folder; empty when it cannot be found.
std::filesystem::path gf_knownFolderPath(os::KnownFolder folder);
// Roaming application data / "Zavik"; the relative "Zavik" when that folder is unknown.
std::filesystem::path g_appDataDir();
// g_appDataDir() / "orig_dest": the AI flight plans.
std::filesystem::path g_flightPlanDir();
// g_appDataDir() / "parameters.xml", as UTF-8 text.
std::string g_parametersXmlPath();
// Roaming application data / "InsideSystems" / "RealTraffic.lic".
std::filesystem::path gf_rtAppLicenceFile();
