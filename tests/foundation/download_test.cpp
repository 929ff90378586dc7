/*
 * These tests run real downloads over HTTP against a server inside the test process, and check the
 * file on disk, the result and the log line. The fixture writes the served files to a folder,
 * starts the server and makes one curl handle, which a test may use for several downloads in turn.
 * Tests plant a fault in the server's knobs before the request, so the order is clear, add,
 * download. Small limits keep stalled or endless replies short. The later tests build on the plain
 * download: reading an online version, and fetching and unpacking an archive.
 */
#include "foundation/files/download.h"
#include "foundation/program_paths.h"
#include "foundation/files/zip_archive.h"
#include "foundation/exit/exit_request.h"
#include "shell/exit/exit_sequence_start.h"
#include "standin_server.h"
#include "support/logged_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DownloadTest : public ztest::LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        serverRoot = root() / "server";
        // The two version files differ in form on purpose: this one is JSON with three numbers,
        // the next is plain dotted text, and both end in CR LF. OnlineVersion reads both.
        ztest::writeFile(serverRoot / "release" / "version.json", "{\"major\": 10, \"minor\": 5, \"patch\": 1}\r\n");
        ztest::writeFile(serverRoot / "mysimaddon24" / "version.json", "10.4.7\r\n");
        ztest::writeFile(serverRoot / "MSFS" / "archive" / "stock" / "EHAM.xml", "<airport/>\r\n<x/>");
        server.serveDownloads(serverRoot);
        server.start();
        handle = gf_newCurlHandle();
        // A fatal failure in SetUp keeps the test body from running, so the tests can pass
        // handle.get() on without a check of their own.
        ASSERT_TRUE(handle);
    }
    void TearDown() override
    {
        // The handle goes first because releasing a curl handle closes the connections it keeps;
        // the server is then stopped without a client still attached.
        handle.reset();
        server.stop();
        LoggedTest::TearDown();
    }

    std::string url(const std::string& path) const { return server.downloadBaseUrl() + path; }

    // Short limits, so a stalled server fails the test's download in about a second.
    static constexpr DownloadLimits quick{.connectTimeoutMs = 1000,
                                          .lowSpeedBytesPerSecond = 1,
                                          .lowSpeedTimeSeconds = 1,
                                          .maxBytes = 1 << 20,
                                          .totalTimeoutMs = 5000};

    fs::path serverRoot;
    standin::StandinServer server;
    CurlHandle handle;
};

TEST_F(DownloadTest, WritesTheWholeReplyAndLeavesNoTemporaryFile)
{
    // The CR LF inside the file would show any line-end conversion, so equal bytes in both rounds
    // prove that the binary flag changes nothing here.
    for (const bool binary : {true, false}) {
        ASSERT_TRUE(gf_downloadToFile(handle.get(), url("MSFS/archive/stock/EHAM.xml"), "EHAM.xml", binary, quick));
        EXPECT_EQ(ztest::readFile("EHAM.xml"), "<airport/>\r\n<x/>");  // bytes as sent, in both modes here
    }
    // The same handle serves a second download, and a new file replaces an old one.
    ztest::writeFile("version.json", "old");
    ASSERT_TRUE(gf_downloadToFile(handle.get(), url("release/version.json"), "version.json", false, quick));
    EXPECT_EQ(ztest::readFile("version.json"), "{\"major\": 10, \"minor\": 5, \"patch\": 1}\r\n");
    for (const auto& entry : fs::directory_iterator(work())) {
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
}

TEST_F(DownloadTest, FailuresLeaveNoFileBehind)
{
    // The 404 case carries no fault: it comes from asking for KJFK.xml, which SetUp does not
    // write. The other cases ask for a file that exists and let the fault spoil the reply.
    const struct {
        const char* name;
        standin::ReplyFault fault;
    } cases[] = {
        {"404", {}},
        {"server error", {.status = 500}},
        {"stalled reply", {.stall = true}},
        {"stalled after part of the body", {.stallAfterBodyBytes = 4}},
    };
    for (const auto& c : cases) {
        // Knobs stay set until cleared, so without this a fault from the round before would still
        // be there for this one.
        server.knobs().clear();
        server.knobs().add(c.fault);
        // The older file is planted so that the check below shows more than a missing new file: a
        // failed download also removes what stood at the target before.
        ztest::writeFile("EHAM.xml", "an older download");
        const std::string path = std::string(c.name) == "404" ? "MSFS/archive/stock/KJFK.xml" : "MSFS/archive/stock/EHAM.xml";
        const auto before = std::chrono::steady_clock::now();
        EXPECT_FALSE(gf_downloadToFile(handle.get(), url(path), "EHAM.xml", false, quick)) << c.name;
        // The bound is loose on purpose: the limits in quick end a download after 5 s at the
        // latest, and the rest is room for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - before, 10s) << c.name;
        EXPECT_FALSE(fs::exists("EHAM.xml")) << c.name;
        EXPECT_FALSE(fs::exists("EHAM.xml.part")) << c.name;
    }
}

// A server that sends without end, or so slowly that a download never ends,
// is refused by the download's limits, each with its line; a file within them arrives.
TEST_F(DownloadTest, ADownloadBeyondItsSizeOrTimeIsRefusedAndLogged)
{
    // The slow-speed limit needs 30 s to act, far more than the 1.5 s allowed in total, so in the
    // slow cases it can't be the one that ends the download.
    const DownloadLimits limits{.connectTimeoutMs = 1000,
                                .lowSpeedBytesPerSecond = 64,
                                .lowSpeedTimeSeconds = 30,
                                .maxBytes = 100000,
                                .totalTimeoutMs = 1500};
    const std::string address = url("MSFS/archive/stock/EHAM.xml");
    // Both texts are compared with the log word for word. The size appears in bytes as given,
    // while the 1500 ms are written as 1.5 s.
    const std::string tooLarge = "===> download of " + address + " refused: larger than 100000 bytes";
    const std::string tooLong = "===> download of " + address + " refused: not done within 1.5 s";
    // The size limit is inclusive: 100000 bytes arrive, 100001 are refused. The slow endless body
    // sends about 3000 bytes in 1.5 s, so time runs out long before size. The slow file has 16
    // bytes, sent as four pieces 20 ms apart, and is done in roughly a tenth of a second.
    const struct {
        const char* name;
        standin::ReplyFault fault;
        const char* logged;  // nullptr: it arrives
    } cases[] = {
        {"a body without end", {.endless = true}, tooLarge.c_str()},
        {"a larger file, its length told", {.padToBytes = 100001}, tooLarge.c_str()},
        {"a file just within the size", {.padToBytes = 100000}, nullptr},
        // 2000 bytes a second: far above the slowest speed allowed, but never done.
        {"a body without end, slowly", {.endless = true, .trickleBytes = 100, .trickleInterval = 50ms},
         tooLong.c_str()},
        {"a file slowly but in time", {.trickleBytes = 4, .trickleInterval = 20ms}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.knobs().clear();
        server.knobs().add(c.fault);
        const auto before = std::chrono::steady_clock::now();
        const bool arrived = gf_downloadToFile(handle.get(), address, "EHAM.xml", true, limits);
        EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
        EXPECT_EQ(arrived, c.logged == nullptr);
        // The file exists exactly when the call reported success. An arrived file also stays for
        // the next round, where a refusal has to remove it.
        EXPECT_EQ(fs::exists("EHAM.xml"), arrived);
        EXPECT_FALSE(fs::exists("EHAM.xml.part"));
        if (c.logged != nullptr) {
            EXPECT_TRUE(logHas(c.logged)) << c.logged;
        } else {
            // Only the start is compared, because the padded case has filler after the real
            // content.
            EXPECT_TRUE(ztest::readFile("EHAM.xml").starts_with("<airport/>"));
        }
    }
}

// The program's exit ends a download at once, whatever its limits would allow,
// and says so; the exit is no failure of the server.
TEST_F(DownloadTest, AnExitEndsADownloadAtOnce)
{
    server.knobs().add({.stall = true});
    // The hook does nothing, so the request only sets the exit state that the download watches.
    // The plus sign turns the lambda into a plain function pointer.
    gf_setExitRequestHookForTest(+[](ExitReason, int) {});
    const std::string address = url("MSFS/archive/stock/EHAM.xml");
    const DownloadLimits patient{.maxBytes = 1 << 20, .totalTimeoutMs = 600000};  // stalls end after 30 s
    // The lambda borrows address, patient and the handle. The locals are declared before the
    // future, whose destructor waits for the thread, so they outlive the download even if the
    // assertion below leaves the test early. The main thread uses the handle again only after
    // get().
    auto download = std::async(std::launch::async, [&] {
        return gf_downloadToFile(handle.get(), address, "EHAM.xml", false, patient);
    });
    // The exit must come while a download is under way. Without this wait it could come first, and
    // the test would only see a download that is refused from the start.
    while (server.requests().empty()) {
        std::this_thread::yield();
    }
    const auto before = std::chrono::steady_clock::now();
    gf_requestExit(ExitReason::userClosedSim, 0);
    ASSERT_EQ(download.wait_for(5s), std::future_status::ready) << "the download goes on beside the exit";
    EXPECT_FALSE(download.get());
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_TRUE(logHas("download of " + address + " ended: the program is exiting"));
    EXPECT_FALSE(fs::exists("EHAM.xml"));
    EXPECT_FALSE(fs::exists("EHAM.xml.part"));
    // Nothing is asked any more while the exit runs.
    EXPECT_FALSE(gf_downloadToFile(handle.get(), url("release/version.json"), "version.json", false, patient));
    // Still one request: the second call gave up before it reached the server.
    EXPECT_EQ(server.requests().size(), 1U);
    // The exit state and the hook are global. Left set, they would make downloads in later tests
    // fail at once.
    gf_resetExitForTest();
    gf_setExitRequestHookForTest(nullptr);
}

TEST_F(DownloadTest, ATargetThatCannotBeWrittenIsLoggedAndFails)
{
    ztest::writeFile("file.txt", "x");
    // The first path has no folder, the second has a plain file where a folder is needed. Both
    // fail on opening the output, and the log names the target as it was passed in.
    for (const char* target : {"missing/EHAM.xml", "file.txt/EHAM.xml"}) {
        EXPECT_FALSE(gf_downloadToFile(handle.get(), url("MSFS/archive/stock/EHAM.xml"), target, false, quick));
        EXPECT_TRUE(logHas(std::string("could not open output file: ") + target)) << target;
    }
    // A folder in the place of the file: the download arrives but cannot replace it.
    fs::create_directories("EHAM.xml/inner");
    EXPECT_FALSE(gf_downloadToFile(handle.get(), url("MSFS/archive/stock/EHAM.xml"), "EHAM.xml", false, quick));
    EXPECT_TRUE(fs::is_directory("EHAM.xml/inner"));
    EXPECT_FALSE(fs::exists("EHAM.xml.part"));
    // A null handle is reported as an ordinary failure, so callers need not test the handle first.
    EXPECT_FALSE(gf_downloadToFile(nullptr, url("MSFS/archive/stock/EHAM.xml"), "EHAM.xml", false, quick));
}

TEST_F(DownloadTest, NoServerFailsWithinTheConnectTimeOut)
{
    // The address is built while the server runs and used after it has stopped, so nobody answers
    // there.
    const std::string address = url("release/version.json");
    server.stop();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(gf_downloadToFile(handle.get(), address, "version.json", false, quick));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}

TEST_F(DownloadTest, OnlineVersion)
{
    // Version{} stands for "no version known": the cases below expect it both for a failed
    // download and for a file that arrives empty. A caller can't tell the two apart by the value;
    // only the failed download is checked for a log line.
    EXPECT_EQ(gf_getOnlineVersion(handle.get(), url("release/version.json"), quick), (Version{10, 5, 1}));
    EXPECT_FALSE(fs::exists(g_versionJsonFile()));  // removed after reading
    EXPECT_EQ(gf_getOnlineVersion(handle.get(), url("mysimaddon24/version.json"), quick), (Version{10, 4, 7}));

    const std::string missing = url("missing/version.json");
    EXPECT_EQ(gf_getOnlineVersion(handle.get(), missing, quick), Version{});
    EXPECT_TRUE(logHas("===> downloading \"" + missing + "\" failed"));
    EXPECT_FALSE(fs::exists(g_versionJsonFile()));

    ztest::writeFile(serverRoot / "empty" / "version.json", "");
    EXPECT_EQ(gf_getOnlineVersion(handle.get(), url("empty/version.json"), quick), Version{});
}

TEST_F(DownloadTest, AnArchiveBuiltHereIsDownloadedAndUnpacked)
{
    fs::create_directories(serverRoot / "dbase");
    {
        // The writer lives in its own block and is closed there, so the archive is complete on
        // disk before the server hands it out.
        ZipWriter writer(serverRoot / "dbase" / "dbase.zip");
        ASSERT_TRUE(writer.create());
        ASSERT_TRUE(writer.addFolder("dbase"));
        ASSERT_TRUE(writer.addText("dbase/dbase.xml", "<dbase version=\"3\"/>"));
        ASSERT_TRUE(writer.close());
    }
    // Binary mode matters for an archive: a changed byte would spoil it, and opening it below
    // would fail.
    ASSERT_TRUE(gf_downloadToFile(handle.get(), url("dbase/dbase.zip"), g_dbaseZip(), true, quick));
    ZipArchive archive(g_dbaseZip());
    ASSERT_TRUE(archive.open());
    const auto entries = archive.entries();
    // Entries come back in the order they were added, the folder first and the text second, which
    // is why the indexes below are fixed.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].isFolder());
    EXPECT_EQ(archive.readAsText(entries[1]), "<dbase version=\"3\"/>");
}
