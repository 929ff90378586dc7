/*
 * Supplies the program's file and folder names through functions. The fixed ones keep a
 * function-local static path, built on the first call and returned by reference from then on; C++
 * makes that first construction thread-safe. Nested paths are put together by calling the function
 * of their parent, so the parent is ready whatever the order of calls, and a changed parent name
 * carries through to everything below it. The paths in the roaming application-data folder are
 * built anew on every call and returned by value. Nothing here creates a folder or checks that a
 * file exists.
 */
#include "foundation/program_paths.h"

namespace fs = std::filesystem;

const fs::path& g_docsDir()
{
    static const fs::path p = fs::path("docs");
    return p;
}

// Has to stay a bare file name, because gf_rtAppLicenceFile appends it to another folder as well.
const fs::path& g_rtLicenceFile()
{
    static const fs::path p = fs::path("RealTraffic.lic");
    return p;
}

const fs::path& g_callsign2ObjectIdFile()
{
    static const fs::path p = fs::path("Callsign2ObjectId.txt");
    return p;
}

const fs::path& g_installerFile()
{
    static const fs::path p = fs::path("install_new_version.exe");
    return p;
}

const fs::path& g_versionJsonFile()
{
    static const fs::path p = fs::path("version.json");
    return p;
}

const fs::path& g_dbaseZip()
{
    static const fs::path p = fs::path("dbase.zip");
    return p;
}

const fs::path& g_aigRegcodesZip()
{
    static const fs::path p = fs::path("AIG-regcodes.zip");
    return p;
}

const fs::path& g_mySimaddon2024Zip()
{
    static const fs::path p = fs::path("my_simaddon2024.zip");
    return p;
}

// Shares its stem with the archive of g_aigRegcodesZip; only the extension tells the two apart.
const fs::path& g_oldAigRegcodesFile()
{
    static const fs::path p = fs::path("AIG-regcodes.xml");
    return p;
}

// Parent of the my_regcodes folder and of temp.xml, which both move along when this name changes.
const fs::path& g_inputDir()
{
    static const fs::path p = fs::path("input");
    return p;
}

const fs::path& g_myRegcodesDir()
{
    static const fs::path p = g_inputDir() / "my_regcodes";
    return p;
}

const fs::path& g_regcodesTempFile()
{
    static const fs::path p = g_inputDir() / "temp.xml";
    return p;
}

// Carries no folder, so it has to be joined to one; used alone it would point into the working
// folder.
const fs::path& g_airportsMsfsXmlName()
{
    static const fs::path p = fs::path("airports_msfs.xml");
    return p;
}

// Root of the reports: the info and errors folders hang below it, and their files below those.
const fs::path& g_outputDir()
{
    static const fs::path p = fs::path("output");
    return p;
}

// Lies directly in the output folder, not in info or errors.
const fs::path& g_liveriesScannedFile()
{
    static const fs::path p = g_outputDir() / "LiveriesScanned.xml";
    return p;
}

const fs::path& g_outputInfoDir()
{
    static const fs::path p = g_outputDir() / "info";
    return p;
}

const fs::path& g_outputErrorsDir()
{
    static const fs::path p = g_outputDir() / "errors";
    return p;
}

// Root of the airport tree. The my_ folders, both learned trees, the archive and two of the park
// airport files are built from it, so a change here moves them all together.
const fs::path& g_airportsDir()
{
    static const fs::path p = fs::path("airports");
    return p;
}

const fs::path& g_mySimaddonDir()
{
    static const fs::path p = g_airportsDir() / "my_simaddon";
    return p;
}

const fs::path& g_mySimaddon2024Dir()
{
    static const fs::path p = g_airportsDir() / "my_simaddon2024";
    return p;
}

const fs::path& g_myThirdpartyDir()
{
    static const fs::path p = g_airportsDir() / "my_thirdparty";
    return p;
}

const fs::path& g_myThirdparty2024Dir()
{
    static const fs::path p = g_airportsDir() / "my_thirdparty2024";
    return p;
}

// Only the folder's name, kept apart from g_learnedDir, which places it under the airports folder.
const fs::path& g_learnedName()
{
    static const fs::path p = fs::path("learned");
    return p;
}

const fs::path& g_learned2024Name()
{
    static const fs::path p = fs::path("learned2024");
    return p;
}

// Gives airports/learned; both parts come from their own functions, so the name is written in one
// place only.
const fs::path& g_learnedDir()
{
    static const fs::path p = g_airportsDir() / g_learnedName();
    return p;
}

const fs::path& g_learned2024Dir()
{
    static const fs::path p = g_airportsDir() / g_learned2024Name();
    return p;
}

// The first call sets off a chain: g_learnedDir calls g_airportsDir and g_learnedName, and the
// result is airports/learned/stock.
const fs::path& g_learnedStockDir()
{
    static const fs::path p = g_learnedDir() / "stock";
    return p;
}

const fs::path& g_learnedSimaddonDir()
{
    static const fs::path p = g_learnedDir() / "simaddon";
    return p;
}

const fs::path& g_learnedThirdpartyDir()
{
    static const fs::path p = g_learnedDir() / "thirdparty";
    return p;
}

// The 2024 tree repeats the subfolder names of the other learned tree and differs only in its
// parent, here airports/learned2024/stock.
const fs::path& g_learned2024StockDir()
{
    static const fs::path p = g_learned2024Dir() / "stock";
    return p;
}

const fs::path& g_learned2024SimaddonDir()
{
    static const fs::path p = g_learned2024Dir() / "simaddon";
    return p;
}

const fs::path& g_learned2024ThirdpartyDir()
{
    static const fs::path p = g_learned2024Dir() / "thirdparty";
    return p;
}

// Has the same three subfolders as a learned tree, but this file defines no separate 2024 archive.
const fs::path& g_archiveDir()
{
    static const fs::path p = g_airportsDir() / "archive";
    return p;
}

const fs::path& g_archiveStockDir()
{
    static const fs::path p = g_archiveDir() / "stock";
    return p;
}

const fs::path& g_archiveSimaddonDir()
{
    static const fs::path p = g_archiveDir() / "simaddon";
    return p;
}

const fs::path& g_archiveThirdpartyDir()
{
    static const fs::path p = g_archiveDir() / "thirdparty";
    return p;
}

const fs::path& g_myParkAirportsFile()
{
    static const fs::path p = g_airportsDir() / "my_park_airports.txt";
    return p;
}

const fs::path& g_parkAirportDownloadFile()
{
    static const fs::path p = g_airportsDir() / "park_airport.xml";
    return p;
}

// Lies in the working folder under another name than g_parkAirportDownloadFile, so neither file
// can overwrite the other.
const fs::path& g_closestStandDownloadFile()
{
    static const fs::path p = fs::path("airport.xml");
    return p;
}

// A bare name like the 2024 one below; the caller supplies the folder it belongs to.
const fs::path& g_tbloDirName()
{
    static const fs::path p = fs::path("TBLO");
    return p;
}

const fs::path& g_tblo2024DirName()
{
    static const fs::path p = fs::path("TBLO2024");
    return p;
}

// Gives output/info/AirportsScanLog.txt; the info folder must exist before a stream can create the
// file.
const fs::path& g_airportsScanLogFile()
{
    static const fs::path p = g_outputInfoDir() / "AirportsScanLog.txt";
    return p;
}

const fs::path& g_noFltsimSectionFile()
{
    static const fs::path p = g_outputInfoDir() / "AircraftCfgWithNoFltsimSection.txt";
    return p;
}

const fs::path& g_airlineModelConversionsFile()
{
    static const fs::path p = g_outputInfoDir() / "AirlineModelConversions.txt";
    return p;
}

const fs::path& g_liveriesSkippedOnPriorityFile()
{
    static const fs::path p = g_outputInfoDir() / "LiveriesSkippedOnPriority.txt";
    return p;
}

const fs::path& g_offlineRegcodesFile()
{
    static const fs::path p = g_outputInfoDir() / "OfflineRegcodes.txt";
    return p;
}

// Goes to the errors folder, while the similar OfflineRegcodes.txt goes to info.
const fs::path& g_inlineRegcodesFile()
{
    static const fs::path p = g_outputErrorsDir() / "InlineRegcodes.txt";
    return p;
}

const fs::path& g_invalidAirlineCodesFile()
{
    static const fs::path p = g_outputErrorsDir() / "InvalidAirlineCodes.txt";
    return p;
}

const fs::path& g_invalidAircraftCodesFile()
{
    static const fs::path p = g_outputErrorsDir() / "InvalidAircraftCodes.txt";
    return p;
}

const fs::path& g_fixesReportFile()
{
    static const fs::path p = g_outputErrorsDir() / "Fixes.txt";
    return p;
}

const fs::path& g_invalidAircraftCfgFilesFile()
{
    static const fs::path p = g_outputErrorsDir() / "InvalidAircraftCfgFiles.txt";
    return p;
}

const fs::path& g_incompleteFltsimSectionsFile()
{
    static const fs::path p = g_outputErrorsDir() / "IncompleFltsimSections.txt";
    return p;
}

// This and the Official names are single path components, to be joined to a packages folder or
// compared with a folder's name.
const fs::path& g_communityDirName()
{
    static const fs::path p = fs::path("Community");
    return p;
}

const fs::path& g_officialDirName()
{
    static const fs::path p = fs::path("Official");
    return p;
}

const fs::path& g_official2024DirName()
{
    static const fs::path p = fs::path("Official2024");
    return p;
}

const fs::path& g_fsBaseName()
{
    static const fs::path p = fs::path("fs-base");
    return p;
}

const fs::path& g_insideSystemsDirName()
{
    static const fs::path p = fs::path("InsideSystems");
    return p;
}

// The paths below ask for their root through this one function. It caches nothing itself, so each
// call asks the platform layer again.
fs::path gf_knownFolderPath(os::KnownFolder folder)
{
    return os::knownFolderPath(folder);
}

fs::path g_appDataDir()
{
    const fs::path root = gf_knownFolderPath(os::KnownFolder::roamingAppData);
    // With an unknown root the settings land in a Zavik folder below the working folder, and so do
    // the flight plans and parameters.xml, which are built on this path.
    return root.empty() ? fs::path("Zavik") : root / "Zavik";
}

fs::path g_flightPlanDir()
{
    return g_appDataDir() / "orig_dest";
}

std::string g_parametersXmlPath()
{
    return (g_appDataDir() / "parameters.xml").string();
}

// The root is not tested here: when it is empty, the result is the relative path
// InsideSystems/RealTraffic.lic.
fs::path gf_rtAppLicenceFile()
{
    return gf_knownFolderPath(os::KnownFolder::roamingAppData) / g_insideSystemsDirName() / g_rtLicenceFile();
}
