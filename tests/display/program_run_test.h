#pragma once
// Fixture of the tests that run the whole program beside its stand-ins: the
// working folder of a complete start-up, the RealTraffic stand-in on a port of
// its own knowing the working folder's licence, parameters.xml pointing at both
// servers and at the simulator's packages folder, and the free-running
// simulator's scenario: the user's aircraft parked at Schiphol from the start,
// followed by the steps a test adds, with a trace of the AI aircraft.

// The servers first: the X headers behind the display fixture define names httplib uses.
#include "rt_endpoints.h"
#include "standin_server.h"

#include "program_display_test.h"
#include "support/fixture_texts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ztest::x {

inline constexpr const char* g_runLicenceKey = "abcdefgh-1234-5678";  // StartUpWorkingFolder's RealTraffic.lic
inline constexpr std::int32_t g_runWaitMs = 500;                       // the service's rrl and wrrl
// The simulator's trace beside its scenario: every AI aircraft once a second.
inline constexpr const char* g_runTraceFile = "traffic-trace.csv";

class ProgramRunTest : public ProgramDisplayTest {
protected:
    void SetUp() override
    {
        ProgramDisplayTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        standin::RtScenario scenario = standin::gf_defaultRtScenario();
        scenario.licenses = {{g_runLicenceKey, 2, 30}};
        scenario.rrlMs = g_runWaitMs;
        scenario.wrrlMs = g_runWaitMs;
        rt = std::make_unique<standin::RtEndpoints>(rtServer, scenario);
        rtServer.start();
        storedSettings = {{"PROGRAM_VERSION", "10.4.3"},
                          {"DOWNLOAD_BASE_URL", folder->server.downloadBaseUrl()},
                          {"MSFS_INSTALL_PATH", (root() / "msfs" / "Packages").string()},
                          {"RT_BASE_URL", rtServer.baseUrl()}};
        std::string entries;
        for (const auto& [name, value] : storedSettings) {
            entries += parameterEntry(name, value);
        }
        writeFile(settingsFile(), parametersXml(entries));
        writeFile(localAppData() / "Packages" / "Microsoft.FlightSimulator_8wekyb3d8bbwe" / "LocalCache" /
                      "SimulatorStandin.json",
                  R"({"simulator": {"name": "KittyHawk"},
                       "trace": {"file": ")" + std::string(g_runTraceFile) + R"(", "format": "csv"}, "steps": [
                       {"at": 0, "do": "startFlight", "lat": 52.3086, "lon": 4.7639, "headingDeg": 240,
                        "onGround": true, "title": "Standin Airliner", "atcModel": "ATCCOM.AC_MODEL_B738.0.text"})" +
                      simulatorSteps() + "]}");
    }
    void TearDown() override
    {
        program.kill();
        if (hasDisplay()) {
            rtServer.stop();
        }
        ProgramDisplayTest::TearDown();
    }

    // More steps of the simulator's timeline, each led by ", ".
    virtual std::string simulatorSteps() const { return {}; }

    std::filesystem::path settingsFile() const { return roamingAppData() / "Zavik" / "parameters.xml"; }
    std::vector<std::string> log() const { return readLines(work() / "Log.txt"); }

    standin::StandinServer rtServer;
    std::unique_ptr<standin::RtEndpoints> rt;
    // What parameters.xml held at the start, in its order.
    std::vector<std::pair<std::string, std::string>> storedSettings;
};

}  // namespace ztest::x
