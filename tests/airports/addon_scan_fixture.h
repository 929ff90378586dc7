#pragma once
// Fixture for the add-on airport scan: a working folder with an open log and
// the download server stand-in, the data base's publisher and airport tables
// of a small made-up world, an empty scan log, and helpers that lay out
// simulator packages with scenery files and manifests.

#include "airports/addon/addon_links.h"
#include "airports/airport_names.h"
#include "airports/scan/scan_log.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_dbase.h"
#include "support/bgl_fixtures.h"
#include "shell/download_server_fixture.h"
#include "support/logged_test.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ztest {

class AddonScanTest : public DownloadServerTest {
protected:
    void SetUp() override
    {
        DownloadServerTest::SetUp();
        gf_clearDbaseTables();
        g_publishers = {{"Some Studio", "somestudio"}, {"Harbour Sim", "harboursim"}, {"TropicalSim", "tropicalsim"}};
        g_simaddonAirports = {"LFPG"};
        g_thirdPartyAirports2020 = {{"Harbour Sim", {"EDDF3"}}, {"Some Studio", {"EGLL5", "EGLL12", "EDDM"}},
                                    {"TropicalSim", {"KMCI4", "MDSD2"}}};
        g_thirdPartyAirports2024 = {{"Some Studio", {"EGLL7"}}};
        g_parMsfs2020.value = true;
        g_addonAirportsFound = false;
        g_scanLogLines.clear();
        g_airportNames.clear();
    }
    void TearDown() override
    {
        gf_clearDbaseTables();
        g_scanLogLines.clear();
        g_airportNames.clear();
        DownloadServerTest::TearDown();
    }

    // The names of the entries directly in the folder, sorted; none when it is missing.
    static std::vector<std::string> filesIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        if (std::filesystem::exists(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool scanLogHas(const std::string& line)
    {
        return std::find(g_scanLogLines.begin(), g_scanLogLines.end(), line) != g_scanLogLines.end();
    }

    // A package folder with a manifest.json of the given text (none when empty).
    static std::filesystem::path makePackage(const std::filesystem::path& folder, const std::string& manifest = "")
    {
        std::filesystem::create_directories(folder / "scenery");
        if (!manifest.empty()) {
            writeFile(folder / "manifest.json", manifest);
        }
        return folder;
    }

    static std::string manifestOf(const std::string& manufacturer, const std::string& creator)
    {
        return "{\n  \"title\": \"an airport\",\n  \"manufacturer\": " + manufacturer + ",\n  \"creator\": " + creator +
               "\n}\n";
    }

    // A scenery file holding the airports.
    static std::filesystem::path writeBgl(const std::filesystem::path& path, std::vector<datagen::BglAirport> airports)
    {
        std::filesystem::create_directories(path.parent_path());
        datagen::gf_writeBytes(datagen::gf_bglBytes(bglFileOf(std::move(airports))), path.string());
        return path;
    }

    // An airport with stands stands (numbered 1, 2, ...), the first helipads of them helipads.
    static datagen::BglAirport airportWithStands(const std::string& icao, int stands, int helipads = 0)
    {
        std::vector<datagen::BglHelipad> pads;
        std::vector<datagen::BglSpot> spots;
        for (int i = 0; i < stands; ++i) {
            const double lat = 50.0 + 0.0005 * i;
            if (i < helipads) {
                pads.push_back({lat, 8.6, 20.0f});
            } else {
                spots.push_back(bglSpot(0, i + 1, 1, 20.0f, lat, 8.5, 90.0f));
            }
        }
        return bglAirport(icao, pads, spots);
    }
};

}  // namespace ztest
