/*
 * Runs a small local HTTP server inside the test process and checks what a download client gets
 * from it. The fixture writes a version file into the served folder and a second file outside it,
 * starts the server, and hands out clients bound to its port. One group of tests covers which
 * paths resolve. The others add faults through knobs() before a request and look at status, body
 * and elapsed time. Requests meant to hang run on a second thread, so that the test thread can
 * stop the server under them. The last test runs the separate server program with arguments it
 * must refuse.
 */
#include "standin_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class StandinServerTest : public ztest::WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        ztest::writeFile(root() / "server" / "release" / "version.json", R"({"major": 10, "minor": 4, "patch": 3})");
        ztest::writeFile(root() / "secret.txt", "outside the folder");
        server.serveDownloads(root() / "server");
        server.start();
    }

    httplib::Client client() const
    {
        // The port is read from the running server, so a client can be made only after start().
        httplib::Client c(standin::g_loopbackHost, server.port());
        // A reply that never comes fails the test after 5 s; the stall tests raise this to 30 s.
        c.set_read_timeout(5s);
        return c;
    }

    standin::StandinServer server;
};

TEST_F(StandinServerTest, ServesFilesUnderTheDownloadPrefixOnly)
{
    EXPECT_GT(server.port(), 0);
    EXPECT_EQ(server.downloadBaseUrl(), "http://127.0.0.1:" + std::to_string(server.port()) + "/downloads/");
    auto c = client();
    const auto ok = c.Get("/downloads/release/version.json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, R"({"major": 10, "minor": 4, "patch": 3})");

    // A missing file, folders, paths outside the prefix, and climbs out of the folder, plain and
    // percent-encoded (%2E%2E is "..").
    for (const char* path : {"/downloads/release/missing.json", "/downloads/release", "/downloads/", "/other",
                             "/", "/release/version.json", "/downloads/../secret.txt",
                             "/downloads/%2E%2E/secret.txt"}) {
        const auto r = c.Get(path);
        // Without a reply there is no status to read, so this must stop the test before the next
        // line.
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
    }
    const auto posted = c.Post("/downloads/release/version.json", "x", "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 404);

    const auto seen = server.requests();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().method, "GET");
    EXPECT_EQ(seen.front().path, "/downloads/release/version.json");
}

TEST_F(StandinServerTest, ResolveStaysInsideTheFolder)
{
    // The link sits inside the served folder but points to its parent, so up/secret.txt has no
    // ".." in it and still leads outside. A check of the path text alone would let it through.
    fs::create_directory_symlink(root(), root() / "server" / "up");
    const standin::DownloadRoot& d = *server.downloads();
    EXPECT_EQ(d.resolve("release/version.json")->filename(), "version.json");
    for (const char* bad : {"../secret.txt", "release/../../secret.txt", "/etc/passwd", "up/secret.txt",
                            "release\\..\\..\\secret.txt", "", "release"}) {
        EXPECT_FALSE(d.resolve(bad)) << bad;
    }
}

TEST_F(StandinServerTest, KnobsDelayForceAndCount)
{
    // Both prefixes match the request. The first two replies are 503 and leave the delay unspent;
    // the third gets the delay, the fourth is plain.
    server.knobs().add({.pathPrefix = "/downloads/release/", .status = 503, .count = 2});
    server.knobs().add({.pathPrefix = "/downloads/", .delay = 300ms, .count = 1});
    auto c = client();
    EXPECT_EQ(c.Get("/downloads/release/version.json")->status, 503);
    EXPECT_EQ(c.Get("/downloads/release/version.json")->status, 503);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(c.Get("/downloads/release/version.json")->status, 200);  // the delay, used up now
    EXPECT_GE(std::chrono::steady_clock::now() - before, 300ms);
    EXPECT_EQ(c.Get("/downloads/release/version.json")->status, 200);
}

TEST_F(StandinServerTest, StalledRepliesEndWhenTheServerStops)
{
    server.knobs().add({.stall = true});
    auto pending = std::async(std::launch::async, [this] {
        auto c = client();
        // Longer than the 10 s wait below, so a request that ends in time was ended by stop() and
        // not by its own timeout.
        c.set_read_timeout(30s);
        return c.Get("/downloads/release/version.json");
    });
    EXPECT_EQ(pending.wait_for(300ms), std::future_status::timeout);  // stalled
    const auto before = std::chrono::steady_clock::now();
    server.stop();
    ASSERT_EQ(pending.wait_for(10s), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    server.stop();  // twice is harmless
}

TEST_F(StandinServerTest, StallAfterPartOfTheBody)
{
    // The file has 37 bytes, so 5 bytes leave the reply plainly unfinished.
    server.knobs().add({.stallAfterBodyBytes = 5});
    auto pending = std::async(std::launch::async, [this] {
        auto c = client();
        c.set_read_timeout(30s);
        return c.Get("/downloads/release/version.json");
    });
    EXPECT_EQ(pending.wait_for(300ms), std::future_status::timeout);
    server.stop();
    ASSERT_EQ(pending.wait_for(10s), std::future_status::ready);
    const auto result = pending.get();
    // A failed request, another status or a body of at most 5 bytes are all accepted; a longer
    // body with status 200 is not.
    EXPECT_FALSE(result && result->status == 200 && result->body.size() > 5);
}

// A body without end and a body sent slowly, as a download sees them: the
// proper body first, then blanks; a trickle no faster than its pieces and pace allow.
TEST_F(StandinServerTest, EndlessAndTrickledBodies)
{
    const std::string file = R"({"major": 10, "minor": 4, "patch": 3})";
    const struct {
        const char* name;
        standin::ReplyFault fault;
        std::size_t readUpTo;  // the client goes after this many bytes
        bool wholeFileOnly;    // the reply ends after the file
    } cases[] = {
        {"endless", {.endless = true}, std::size_t{4} << 20, false},
        {"trickled file", {.trickleBytes = 10, .trickleInterval = 30ms}, 1000, true},
        {"endless trickle", {.endless = true, .trickleBytes = 7, .trickleInterval = 10ms}, 70, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the fault of the case before, which would otherwise still be there for this
        // request.
        server.knobs().clear();
        server.knobs().add(c.fault);
        std::string received;
        const auto before = std::chrono::steady_clock::now();
        auto client = this->client();
        const auto result = client.Get("/downloads/release/version.json", [&](const char* data, std::size_t n) {
            received.append(data, n);
            // Returning false makes the client break off the transfer, the one way an endless body
            // ends here. The result is then an error, so it is checked only for the reply that
            // ends by itself.
            return received.size() < c.readUpTo;
        });
        const auto took = std::chrono::steady_clock::now() - before;
        EXPECT_TRUE(received.starts_with(file)) << received.substr(0, 80);
        if (c.wholeFileOnly) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200);
            EXPECT_EQ(received, file);
        } else {
            EXPECT_GE(received.size(), c.readUpTo) << "it did not end by itself";
            EXPECT_EQ(received.find_first_not_of(' ', file.size()), std::string::npos) << "blanks after the file";
        }
        // The count of pieces is rounded up: 37 bytes in tens are 4 pieces, so at 30 ms each the
        // reply takes at least 120 ms.
        if (c.fault.trickleBytes) {
            // Each piece waits its interval first.
            const std::size_t pieces = (received.size() + *c.fault.trickleBytes - 1) / *c.fault.trickleBytes;
            EXPECT_GE(took, c.fault.trickleInterval * static_cast<int>(pieces)) << received.size() << " bytes";
        }
    }
}

// No arguments, a folder that does not exist, a port that is no number, and one above 65535 each
// give exit code 2.
TEST(StandinServerProgram, RefusesBadArguments)
{
    const fs::path program = fs::path(ZAVIK_BIN_DIR) / "zavik-standin-server";
    ztest::TempDir dir;
    EXPECT_EQ(ztest::runProgram(program, {}, dir.path()), 2);
    EXPECT_EQ(ztest::runProgram(program, {"missing-folder", "0"}, dir.path()), 2);
    EXPECT_EQ(ztest::runProgram(program, {".", "port"}, dir.path()), 2);
    EXPECT_EQ(ztest::runProgram(program, {".", "70000"}, dir.path()), 2);
}
