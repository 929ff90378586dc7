#pragma once
// Fixture for loading the park airport's parking file: the parking-file
// fixture with the main window open (the park panel and the parking
// controls), the download server's stand-in serving a folder of the test,
// the airport folders, EHAM as the park airport, and the park airport's state
// and the parking settings at known values. Files are written as text here.

#include "airports/airport_list.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "parking_file_fixture.h"
#include "window_state/window_requests.h"
#include "shell/window_fixture.h"
#include "standin_server.h"
#include "traffic/realtraffic/rt_client.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>

namespace ztest {

class ParkLoadTest : public ParkingFileTestOn<WindowTest> {
protected:
    void SetUp() override
    {
        ParkingFileTestOn::SetUp();
        openWindow();
        std::filesystem::create_directories(serverRoot());
        server.serveDownloads(serverRoot());
        server.start();
        g_parDownloadBaseUrl.assign(server.downloadBaseUrl());
        g_parMsfs2020.value = true;
        for (const char* folder : {"my_thirdparty", "my_simaddon", "learned/stock", "learned/simaddon"}) {
            std::filesystem::create_directories(std::filesystem::path("airports") / folder);
        }
        resetParkAirport();
    }
    void TearDown() override
    {
        server.stop();
        g_parDownloadBaseUrl.assign("");
        gf_resetParkAirportState();
        g_apfLoaded = false;
        g_parkParamsChanged = false;
        g_rtTrafficWeek = 0;
        g_rtTrafficClient.parkElevation.reset();
        ParkingFileTestOn::TearDown();
    }

    // EHAM is the park airport; nothing is loaded; parking_percentage is 60 with its box enabled.
    static void resetParkAirport()
    {
        gf_resetParkAirportState();
        g_parkAirport = AirportInfo{"EHAM", "AMS", 52.308601, 4.763889, -11.0};
        g_apfLoaded = false;
        g_apfHandmade = false;
        g_parkParamsChanged = true;
        g_rtTrafficWeek = 0;
        g_parkQualityFactors = QualityFactors{};
        g_rtTrafficClient.parkElevation.reset();
        g_parParkingPercentage.value = 60;
        g_parParkingPercentage.setEnabled(true);
        g_parFlushStatic.setEnabled(false);
    }

public:
    // Pieces of parking files, for tables built outside a test's body too.
    static std::string parameter(const std::string& name, const std::string& value)
    {
        return "<parameter name=\"" + name + "\" value=\"" + value + "\"/>";
    }
    // A stand with a radius in metres; options as "opt" elements.
    static std::string parkpos(const std::string& id, double lat, double lon, double radiusM,
                               const std::string& options = "")
    {
        return fmt::format(R"(<parkpos id="{}" latitude="{}" longitude="{}" heading="90" radius="{}" cargo="false" )"
                           R"(ramp="true">{}</parkpos>)",
                           id, lat, lon, radiusM, options);
    }
    // An airport parking file; without meta its meta block is left out.
    static std::string apfText(const std::string& parameters, const std::string& parkpositions, bool meta = true)
    {
        const std::string metaBlock =
            R"(<meta><info name="author" value="Zavik"/><info name="version" value="10.4.3"/>)"
            R"(<info name="date" value="Dec 15, 2026"/></meta>)";
        return std::string("<?xml version=\"1.0\"?>\n") + (meta ? metaBlock : "") + "\n<parameters>" + parameters +
               "</parameters>\n<parkpositions>" + parkpositions + "</parkpositions>\n";
    }

    // Schiphol alone in the airport list, with a parking file of one stand among
    // the third-party files: the smallest park airport for the shell's tests.
    static void useOneStandSchiphol()
    {
        gf_resetAirportList();
        g_airports = {{"EHAM", "AMS", 52.308601, 4.763889, -11}};
        writeFile("airports/my_thirdparty/EHAM.xml",
                  apfText(parameter("airport_name", "Amsterdam Schiphol") + parameter("publisher", "Northwind Scenery") +
                              parameter("altitude", "-11"),
                          parkpos("S1", 52.3100, 4.7600, 37.04)));
    }

protected:
    std::filesystem::path serverRoot() const { return this->root() / "server"; }
    // A file on the server, at its path below the download folder.
    void serve(const std::string& path, const std::string& content) const { writeFile(serverRoot() / path, content); }

    standin::StandinServer server;
};

}  // namespace ztest
