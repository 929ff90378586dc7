/*
 * Checks the queue that carries work from the GUI thread to the main loop. The fixture marks the
 * test's own thread as the GUI thread, and short-lived threads play the main loop side. Work is
 * named, waits in order, and runs when gf_runHandedOverWork is called; the fixture's ran list
 * shows what ran and when. The queue outlives a single test, so the fixture empties it at the end.
 */
#include "window_state/gui_hand_over.h"
#include "support/logged_test.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class GuiHandOverTest : public ztest::LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        gf_markGuiThread();
    }
    void TearDown() override
    {
        // Work left waiting refers to this fixture: it must not reach the next test.
        gf_dropHandedOverWork();
        LoggedTest::TearDown();
    }
    // Written from other threads without a lock, so a test joins its thread before reading it.
    std::vector<std::string> ran;
    // The returned work holds its own copy of the text but only a pointer to the fixture.
    std::function<void()> record(std::string what)
    {
        return [this, what] { ran.push_back(what); };
    }
};

TEST_F(GuiHandOverTest, TheMainLoopRunsHandedOverWorkInOrderAtItsNextCycle)
{
    gf_handToMainLoop("a", record("a"));
    gf_handToMainLoop("b", [this] {
        ran.push_back("b");
        // Handed over while the cycle runs it: next cycle.
        gf_handToMainLoop("c", record("c"));
    });
    EXPECT_TRUE(ran.empty()) << "the GUI thread never runs it itself";
    EXPECT_EQ(gf_handedOverWorkNames(), (std::vector<std::string>{"a", "b"}));

    std::size_t first = 0;
    std::thread([&] { first = gf_runHandedOverWork(); }).join();
    // A cycle takes only the work that was waiting when it began: "c", added while "b" ran, is not
    // among the 2 and forms the next cycle alone.
    EXPECT_EQ(first, 2U);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(gf_runHandedOverWork(), 1U);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(gf_runHandedOverWork(), 0U);
}

TEST_F(GuiHandOverTest, WorkRunsAtOnceOffTheGuiThreadAndIsHandedOverOnIt)
{
    gf_runOnMainLoopSide("on gui", record("on gui"));
    EXPECT_TRUE(ran.empty());
    std::thread([&] { gf_runOnMainLoopSide("elsewhere", record("elsewhere")); }).join();
    EXPECT_EQ(ran, (std::vector<std::string>{"elsewhere"}));
    EXPECT_EQ(gf_handedOverWorkNames(), (std::vector<std::string>{"on gui"}));
}

// The exception reaches the caller and ends the cycle. "a" has run and the failing work is gone,
// so it is not tried again, while "b" keeps its place ahead of the newly added "c".
TEST_F(GuiHandOverTest, WorkAfterOneThatThrowsWaitsForTheNextCycle)
{
    gf_handToMainLoop("a", record("a"));
    gf_handToMainLoop("fails", [] { throw std::runtime_error("boom"); });
    gf_handToMainLoop("b", record("b"));
    EXPECT_THROW(gf_runHandedOverWork(), std::runtime_error);
    gf_handToMainLoop("c", record("c"));
    EXPECT_EQ(gf_handedOverWorkNames(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(gf_dropHandedOverWork(), 2U);
    EXPECT_EQ(gf_runHandedOverWork(), 0U);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
}

}  // namespace
