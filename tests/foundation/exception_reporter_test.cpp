/*
 * Exceptions of different kinds are thrown and passed to the common handler, and the tests read
 * the log and the global exit reason to see which branch took them. Each round resets the exit
 * reason, opens a fresh log, throws, handles and closes the log before reading it. A second group
 * checks the texts that the exception classes build from code and message.
 */
#include "window_state/exception_reporter.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/exit/exit_request.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <functional>
#include <new>

class ExceptionReporterTest : public ztest::WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        // The exit reason is global, so a value from an earlier test would look like an exit
        // requested here.
        g_exitReason = ExitReason::notYetSet;
    }
    void TearDown() override
    {
        g_log.close();
        WorkDirTest::TearDown();
    }
};

TEST_F(ExceptionReporterTest, EachKindReachesItsBranch)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string shown;
        bool exitRequested;
    };
    // In this table the place name "mainLoop" appears exactly in the cases that request an exit.
    // User errors show only their own text, and code 99 drops its number: "New version 10.5.0
    // available." has no "99: " in front, while code 150 keeps its own.
    const Case cases[] = {
        {"user error", [] { throw zvk::UserErrorException(150, "No install path detected, type full path to your Community folder above, and press Enter"); },
         "150: No install path detected, type full path to your Community folder above, and press Enter", false},
        {"user error 99", [] { throw zvk::UserErrorException(99, "New version 10.5.0 available."); },
         "New version 10.5.0 available.", false},
        {"format error", [] { (void)fmt::format(fmt::runtime("{:d}"), "text"); },
         "std::format error: ", false},
        {"sys error", [] { throw zvk::SysErrorException(400, "RT API parameter fault"); },
         "mainLoop: sys error 400: RT API parameter fault", true},
        {"conversion", [] { throw win32::Utf8ConversionException("Invalid UTF-8 sequence found in input string.", 1113, 0); },
         "mainLoop: Invalid UTF-8 sequence found in input string.", true},
        {"bad alloc", [] { throw std::bad_alloc(); }, "mainLoop: std::bad_alloc", true},
        {"out of range", [] { throw std::out_of_range("index 7"); }, "mainLoop: index 7", true},
        {"logic error", [] { throw std::logic_error("broken"); }, "mainLoop: broken", true},
        {"not a std exception", [] { throw 42; }, "Unknown exception", false},
    };
    for (const auto& c : cases) {
        g_exitReason = ExitReason::notYetSet;
        // Opening rotates the previous log away, so Log.txt holds only this round's lines.
        gf_openLog();
        try {
            c.raise();
            ADD_FAILURE() << c.name << ": nothing thrown";
        } catch (...) {
            // The handler gets the place name but not the exception, so it has to be called inside
            // the catch block, where the exception is still the current one.
            gf_handleException("mainLoop");
        }
        g_log.close();
        const auto lines = ztest::readLines("Log.txt");
        ASSERT_GE(lines.size(), 2u) << c.name;
        // rfind with position 0 tests for a prefix. The format error needs that, since the
        // library's own wording follows "std::format error: " and may change.
        EXPECT_EQ(lines[1].rfind("Error " + c.shown, 0), 0u) << c.name << ": " << lines[1];
        // Both directions are checked: the serious kinds must request the exit, and the others
        // must leave the reason alone.
        EXPECT_EQ(g_exitReason.load() == ExitReason::systemError, c.exitRequested) << c.name;
        if (c.exitRequested) {
            EXPECT_EQ(g_exitDelaySeconds.load(), 0) << c.name;
        }
    }
}

TEST(ExceptionClasses, MessagesCarryTheirCodes)
{
    EXPECT_STREQ(zvk::UserErrorException(41, "Zavik must be run from the Zavik folder!").what(),
                 "41: Zavik must be run from the Zavik folder!");
    EXPECT_STREQ(zvk::UserErrorException(99, "only text").what(), "only text");
    EXPECT_STREQ(zvk::SysErrorException(40, "Failed to write file Log.txt").what(),
                 "sys error 40: Failed to write file Log.txt");
    const win32::Utf8ConversionException e("m", 1113, 1);
    // Throwing may copy an exception, so the error code and the conversion direction have to
    // survive a copy.
    const win32::Utf8ConversionException copy = e;
    EXPECT_EQ(copy.errorCode, 1113);
    EXPECT_EQ(copy.conversion, 1);
    EXPECT_STREQ(gf_makeInputTooLongError().what(), "Input string too long: size_t-length doesn't fit into int.");
}
