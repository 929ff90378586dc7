/*
 * The tests write through the log functions and read the files back, mostly to see what is on disk
 * and when. Opening rotates the older logs, writes a header and starts a periodic flush; closing
 * ends the run. Warnings, errors and banners must be on disk at once, while plain lines may wait
 * for the flusher. One global log is shared by the tests, so each closes it at the end. The banner
 * text is built without the log and has its own table.
 */
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <thread>

namespace fs = std::filesystem;
using ztest::readLines;

class LogTest : public ztest::WorkDirTest {
protected:
    void TearDown() override
    {
        // The log is global and must let go of its file before the work folder is cleaned up and
        // the next test opens its own.
        g_log.close();
        WorkDirTest::TearDown();
    }

    // One program start: rotate, open, write a marker, close.
    static void startRun(const std::string& marker)
    {
        gf_openLog();
        gf_logLine(marker);
        g_log.close();
    }
};

TEST_F(LogTest, ThreeStartsKeepThreeGenerations)
{
    startRun("run 1");
    // With no earlier log there is nothing to rotate, and no empty Log0.txt is made.
    EXPECT_FALSE(fs::exists("Log0.txt"));
    startRun("run 2");
    startRun("run 3");
    EXPECT_EQ(readLines("Log.txt").at(1), "run 3");
    EXPECT_EQ(readLines("Log0.txt").at(1), "run 2");
    EXPECT_EQ(readLines("Log00.txt").at(1), "run 1");
    startRun("run 4");
    // Each start moves Log0.txt to Log00.txt and Log.txt to Log0.txt, so the fourth start pushes
    // "run 1" out for good.
    EXPECT_EQ(readLines("Log00.txt").at(1), "run 2");
}

TEST_F(LogTest, HeaderLineNamesTimeProgramVersionAndSimulators)
{
    gf_openLog();
    g_log.close();
    const auto lines = readLines("Log.txt");
    ASSERT_EQ(lines.size(), 1u);
    // The day of the month may begin with a blank, as in "Jan  5", so the pattern allows one
    // there.
    static const std::regex header(
        R"(^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] )"
        R"([0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4} \(utc\) Zavik version 10\.4\.3 for MSFS 2020/2024$)");
    EXPECT_TRUE(std::regex_match(lines[0], header)) << lines[0];
}

TEST_F(LogTest, WritersAddTheirPrefixesAndNothingIsWrittenWhileClosed)
{
    // Lines written before opening or after closing are dropped without an error, so code that
    // runs very early or late may still call the log.
    gf_logLine("before open");
    gf_openLog();
    gf_logLine("plain");
    gf_logString(std::string("owned"));
    gf_logWarning("careful");
    gf_logIndented("inner");
    gf_logLine("two\nlines");
    g_log.close();
    gf_logLine("after close");
    gf_logWarning("after close");
    const auto lines = readLines("Log.txt");
    const std::vector<std::string> expected{"plain", "owned", "===> careful", "          inner", "two", "lines"};
    // The header is skipped, since it holds the time. The text "two\nlines" takes up two lines,
    // and the prefix of a warning or an indented line is part of the file.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);
}

TEST_F(LogTest, WarningReachesTheDiskAtOnce)
{
    gf_openLog();
    gf_logWarning("flushed now");
    // Reading through a second stream while the log is open sees only what has really been
    // flushed; closing first would hide a missing flush.
    const auto lines = readLines("Log.txt");  // still open
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "===> flushed now");
}

TEST_F(LogTest, WarningsErrorsAndBannersReachTheDiskAtOnce)
{
    gf_openLog();
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* line;
    };
    const Case cases[] = {
        {"a warning line built by its caller", [] { gf_logLine(std::string(g_warningPrefix) + "built"); },
         "===> built"},
        {"a flushed line", [] { gf_logLineFlushed("Error 899: no licence"); }, "Error 899: no licence"},
        {"a banner", [] { gf_logBanner(6, 0, false, false, ""); }, "******"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        const auto lines = readLines("Log.txt");  // still open, nothing flushed by hand
        ASSERT_FALSE(lines.empty());
        // The log stays open over the three cases and keeps growing, so the line just written is
        // the last one. The banner is 6 stars wide and has no title.
        EXPECT_EQ(lines.back(), c.line);
    }
}

TEST_F(LogTest, PlainLinesReachTheDiskWithinASecondWhileTheLogIsOpen)
{
    gf_openLog();
    gf_logLine("plain, no flush");
    // The flusher's period is one second; the deadline leaves room for a slow machine.
    const auto deadline = std::chrono::steady_clock::now() + 10 * g_logFlushInterval;
    // The loop ends as soon as the line is on disk, so the long deadline costs time only when the
    // test is about to fail.
    while (readLines("Log.txt").size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto lines = readLines("Log.txt");
    ASSERT_EQ(lines.size(), 2u) << "the header and the line are on disk before any flush or close";
    EXPECT_EQ(lines[1], "plain, no flush");

    // Closed and opened again, the flusher runs again.
    g_log.close();
    gf_openLog();
    gf_logLine("second run");
    // Opening again has rotated the first run away, so two lines mean header and "second run". The
    // limit counts on from the first deadline, which leaves at least ten more intervals.
    while (readLines("Log.txt").size() < 2 && std::chrono::steady_clock::now() < deadline + 10 * g_logFlushInterval) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(readLines("Log.txt").back(), "second run");
}

TEST_F(LogTest, UncreatableLogRaisesSysError40AfterRotating)
{
    ztest::writeFile("Log0.txt", "previous\n");
    fs::create_directory("Log.txt");  // a folder where the file should be: root cannot be locked out otherwise
    // Either error is accepted, and the more specific class has to be caught first or the general
    // handler would take it.
    try {
        gf_openLog();
        FAIL() << "no exception";
    } catch (const zvk::SysErrorException& e) {
        EXPECT_STREQ(e.what(), "sys error 40: Failed to write file Log.txt");
    } catch (const std::exception& e) {
        // Copying the folder over Log0.txt fails first: a file-system error, which also ends the process.
        EXPECT_NE(std::string(e.what()).find("Log"), std::string::npos) << e.what();
    }
    // Log0.txt is moved on before Log.txt is touched, so the older log survives although opening
    // failed.
    EXPECT_EQ(readLines("Log00.txt"), std::vector<std::string>{"previous"});
}

TEST_F(LogTest, LinesOfTwoThreadsNeverInterleave)
{
    gf_openLog();
    const std::string a(200, 'a');
    const std::string b(200, 'b');
    // The two threads use different writers, one plain and one indented, so both must hold the
    // same lock for the whole line.
    std::thread t1([&] { for (int i = 0; i < 500; ++i) gf_logLine(a); });
    std::thread t2([&] { for (int i = 0; i < 500; ++i) gf_logIndented(b); });
    t1.join();
    t2.join();
    g_log.close();
    const auto lines = readLines("Log.txt");
    // Two threads with 500 lines each and the header make 1001, so no line is lost or split.
    ASSERT_EQ(lines.size(), 1001u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i] == a || lines[i] == std::string(g_logIndent) + b) << "line " << i;
    }
}

TEST(Banner, Table)
{
    struct Case {
        std::int64_t width, extra;
        bool leading, trailing;
        std::string title, expected;
    };
    const std::string stars34(34, '*');
    const std::string title68(68, 't');
    // A width of 70 gives 34 stars and a blank on each side; the title is added on top, so
    // "parameters" makes 80 characters. Odd widths round up: 3 gives four stars, and 71 gives 35
    // on each side. The extra width counts as more stars when there is no title, and a title of 68
    // leaves no room for stars or blanks.
    const Case cases[] = {
        {70, 0, false, false, "parameters", stars34 + " parameters " + stars34},
        {70, 0, true, false, "parameters", "\n" + stars34 + " parameters " + stars34},
        {70, 10, false, true, "", std::string(80, '*') + "\n"},
        {3, 0, false, false, "", "****"},
        {70, 0, false, false, title68, title68},
        {71, 0, false, false, "ab", std::string(35, '*') + " ab " + std::string(35, '*')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gf_banner(c.width, c.extra, c.leading, c.trailing, c.title), c.expected)
            << c.width << "/" << c.extra << "/" << c.title;
    }
    EXPECT_EQ(gf_banner(70, 0, false, false, "parameters").size(), 80u);
}
