// The window closed while the main loop waits in a download of an airport
// file from a server that keeps sending slowly: the download ends at once, so
// the main loop ends, and the exit does all it does after the main loop, the
// park airport's learned file saved among it.

#include "airports/files/airport_file_download.h"
#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/exit/exit_request.h"
#include "shell/run/main_loop_end.h"
#include "shell/shell_run_fixture.h"
#include "window_state/window_requests.h"
#include "standin_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ui::MessageId;

class CloseDuringDownloadTest : public ztest::ShellRunTest {};

TEST_F(CloseDuringDownloadTest, TheMainLoopsDownloadEndsAndTheExitSavesTheLearnedFile)
{
    standin::StandinServer downloads;
    ztest::writeFile(root() / "server" / "MSFS" / "archive" / "stock" / "EHAM.xml", "<parkpositions/>");
    downloads.serveDownloads(root() / "server");
    // 2000 bytes a second, without end: never too slow, never done.
    downloads.knobs().add({.pathPrefix = "/downloads/MSFS/", .endless = true, .trickleBytes = 100,
                           .trickleInterval = std::chrono::milliseconds(50)});
    downloads.start();
    g_parDownloadBaseUrl.assign(downloads.downloadBaseUrl());

    const fs::path learned = "airports/learned/stock/EHAM.xml";
loadSchipholWithALearnedStand(learned);

    fs::create_directories(g_parkAirportDownloadFile().parent_path());
    std::string loaded = "not yet";
    std::atomic<bool> returned{false};
    std::thread mainLoop([&] {
        const MainLoopSide side;
        loaded = gf_downloadApf("archive/stock/EHAM.xml", g_parkAirportDownloadFile());
        returned = true;
    });
    while (downloads.requests().empty() && !returned) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(returned) << "the download was asked for";
    gf_requestExit(ExitReason::userClosedSim, 0);
    waitForExitThreads();
    downloads.stop();  // ends the reply for a download that did not end
    mainLoop.join();

    EXPECT_EQ(loaded, g_apfDownloadErrorText);
    const std::string address = downloads.downloadBaseUrl() + "MSFS/archive/stock/EHAM.xml";
    EXPECT_TRUE(logHas("download of " + address + " ended: the program is exiting"));
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "===> The main loop did not end: the AI aircraft are left as they are"),
              0);
    EXPECT_TRUE(fs::exists(learned)) << "the learned file was saved";
    EXPECT_TRUE(g_parkAirport.code.empty()) << "the park airport was left";
    EXPECT_EQ(posted(), std::vector<MessageId>{MessageId::app2});
    g_parDownloadBaseUrl.assign("");
}

}  // namespace
