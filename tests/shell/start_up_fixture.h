#pragma once
// Fixture for the start-up thread: a working folder as shipped (docs, the input
// files of the demo data), a RealTraffic licence, parameters.xml pointing at
// the local stand-in server and at a simulator packages folder (its Community
// folder holding the demo's AI packages), the server
// holding the demo data base, a release version and a set of MSFS 2024 links,
// and the main window open on the headless window layer. The test runs the
// start-up on its own thread and looks at the window and the folder afterwards.

#include "download_server_fixture.h"
#include "foundation/program_paths.h"
#include "platform/ui/headless/headless_ui.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"
#include "shell/exit/program_threads.h"
#include "shell/run/run_phase.h"
#include "window_state/status_line.h"
#include "shell/startup/start_up_thread.h"
#include "shell/window/window_procedure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ztest {

class StartUpTest : public DownloadServerTest {
protected:
    void SetUp() override
    {
        DownloadServerTest::SetUp();
        ui::headless::reset();
        // The window's own WM_APP+1 starts nothing: the test runs the start-up itself.
        gf_setStartUpBodyForTest(+[](std::stop_token) {});
        // The run phase only marks that the start-up handed over to it.
        gf_setRunPhaseForTest(+[] { gf_showStatus(doneText, true); });

        const std::filesystem::path demo = demoDir();
        ASSERT_TRUE(std::filesystem::exists(demo / "downloads" / "dbase" / "dbase.zip")) << demo;
        std::filesystem::create_directories("input");
        for (const char* name : {"fixes.xml", "airports_msfs.xml"}) {
            std::filesystem::copy_file(demo / "input" / name, g_inputDir() / name);
        }
        std::filesystem::create_directories(serverRoot() / "dbase");
        std::filesystem::copy_file(demo / "downloads" / "dbase" / "dbase.zip", serverRoot() / "dbase" / "dbase.zip");
        serveVersion("release", "10.4.3");
        serveLinks("1.2.0");
        writeFile(g_rtLicenceFile(), R"({"License":"abcdefgh-1234-5678","Name":"test"})");
        writeFile(g_liveriesScannedFile(), "<liveries/>");
        std::filesystem::create_directories(packagesFolder() / "Official");
        addDemoCommunity(packagesFolder());
    }
    void TearDown() override
    {
        ui::headless::reset();
        DownloadServerTest::TearDown();
    }

    static std::filesystem::path demoDir() { return std::filesystem::path(ZAVIK_BIN_DIR).parent_path() / "demo"; }
    std::filesystem::path packagesFolder() const { return root() / "msfs" / "Packages"; }

    // The demo's AI packages in the packages folder's Community folder: the start-up's livery scan finds liveries.
    static void addDemoCommunity(const std::filesystem::path& packages)
    {
        std::filesystem::create_directories(packages / "Community");
        std::filesystem::copy(demoDir() / "ai-packages", packages / "Community",
                              std::filesystem::copy_options::recursive);
    }

    void serveLinks(const std::string& version) const
    {
        serveVersion("mysimaddon24", version);
        serveZip("mysimaddon24/my_simaddon2024.zip", {{"links/", ""}, {"links/EGLL.xml", "<egll/>"}});
    }

    // parameters.xml of an earlier start of this release, with more entries.
    void writeSettings(const std::string& more = "") const
    {
        writeParameters(entry("PROGRAM_VERSION", "10.4.3") + entry("DOWNLOAD_BASE_URL", server.downloadBaseUrl()) +
                        entry("MSFS_INSTALL_PATH", packagesFolder().string()) + more);
    }

    // Opens the main window (its controls as WM_CREATE builds them) and runs the start-up.
    void startUp()
    {
        if (!g_window.hwnd) {
            ASSERT_TRUE(gf_openMainWindow());
        }
        gf_startUpZavik(std::stop_token());
        EXPECT_EQ(g_threadCount.load(), 0);
    }

    static std::string statusText() { return g_window.text(&MainWindow::statusText); }
    static std::string errorText() { return g_window.text(&MainWindow::errorText); }
    static std::string boxText(const Control& c) { return ui::getText(c.controlId, 2046); }
    static bool enabled(const Control& c) { return ui::isEnabled(c.controlId); }

    // The status the run phase stand-in of these tests shows.
    static constexpr const char* doneText = "(test) the run phase was entered";
};

}  // namespace ztest
