// An aircraft.cfg of an installed package, read by the livery scan's per-file
// tasks: a general AI package and an IVAO model package, in the encodings
// packages come in.

#include "fuzz_target.h"

#include "liveries/scan_fixture.h"

#include "liveries/scan/livery_workers.h"
#include "liveries/scan/scan_reports.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zfuzz {

namespace {

const std::string exampleCfg =
    "[VERSION]\nmajor = 1\n"
    "[fltsim.0]\ntitle = \"DLH A320 Test\"\ntexture = \"DLH\"\nicao_airline = \"DLH,EWG\"\n"
    "atc_id = \"D-AIPA;note\"\natc_parking_types = \"GATE\"\n\n"
    "[fltsim.1]\ntitle=Second A320 \xC3\xA9t\xC3\xA9\n"
    "[General]\nicao_type_designator = \"A320\"\n";
const std::string containerCfg =
    "[fltsim.0]\ntitle = B738 KLM\nicao_airline = KLM\natc_id = PH-BXA\n"
    "[fltsim.2]\ntitle = B38M XPV\nicao_airline = XPV\n"
    "[VARIATION]\nbase_container = \"..\\Asobo_B787_10\"\n";
const std::string ivaoCfg =
    "[fltsim.0]\ntitle = B738 DLH\ntexture = DLH\natc_id = D-ABCD\n"
    "[fltsim.1]\ntitle = \" b738KLM   \"\ntexture = KLM\n"
    "[fltsim.2]\ntitle = B738W DLH\ntexture = DLH\n"
    "[fltsim.3]\ntitle = B738 DLH\ntitle = y\ntexture = DLH\n";

// The two packages the input is read as, with the texture folders the IVAO rules look for.
const fs::path& lf_generalCfg()
{
    static const fs::path path = workFolder() / "Community" / "pkg" / "SimObjects" / "Airplanes" / "A320" / "aircraft.cfg";
    return path;
}
const fs::path& lf_ivaoCfg()
{
    static const fs::path path = [] {
        const fs::path folder = workFolder() / "root" / "IVAO_MTL" / "SimObjects" / "Airplanes" / "IVAO_B738";
        for (const char* texture : {"texture.DLH", "texture.KLM"}) {
            fs::create_directories(folder / texture);
        }
        return folder / "aircraft.cfg";
    }();
    return path;
}

}  // namespace

std::vector<Seed> seeds()
{
    using scantest::CfgEncoding;
    std::vector<Seed> out;
    const std::pair<const char*, const std::string*> texts[] = {
        {"example", &exampleCfg}, {"container", &containerCfg}, {"ivao", &ivaoCfg}};
    const std::pair<const char*, CfgEncoding> encodings[] = {{"plain", CfgEncoding::plain},
                                                             {"bom", CfgEncoding::utf8Bom},
                                                             {"le", CfgEncoding::utf16Le},
                                                             {"be", CfgEncoding::utf16Be}};
    for (const auto& [name, text] : texts) {
        for (const auto& [encodingName, encoding] : encodings) {
            out.push_back({std::string(name) + "-" + encodingName, scantest::encodedCfg(*text, encoding)});
        }
    }
    return out;
}

std::vector<std::string> dictionary()
{
    return {"[fltsim.", "[General]", "[VARIATION]", "title", "texture", "icao_airline", "atc_id", "atc_airline",
            "atc_parking_types", "icao_type_designator", "base_container", "ui_type", "ui_variation",
            "\"..\\Asobo_", "CARGO", "GATE", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF", "\r\n", " = ", "\""};
}

void readInput(std::string_view input)
{
    static const bool tables = (scantest::setScanTables(), true);
    (void)tables;
    writeInput(lf_generalCfg(), input);
    writeInput(lf_ivaoCfg(), input);
    // A base_container value too short for its prefix is the tasks' one failure, thrown on to the scan.
    try {
        (void)gf_searchLiveriesinFile(1, lf_generalCfg());
    } catch (const std::out_of_range&) {
    }
    try {
        (void)gf_searchIvaoLiveriesInFile(2, lf_ivaoCfg());
    } catch (const std::out_of_range&) {
    }
    gf_clearScanReports();  // and the titles, so each input starts afresh
}

}  // namespace zfuzz
