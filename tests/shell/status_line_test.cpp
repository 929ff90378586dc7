/*
 * Runs scripted steps against the status line and compares the status and error texts after each
 * step, so a wrong rule shows up at the step that broke it. The steps of a case build on each
 * other, with ticks of the status clock among them, while a reset of g_window separates the cases.
 * Two further tests pin down which texts reach the log and that a change made on another thread
 * leads to a repaint by the thread that pumps messages.
 */
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "support/logged_test.h"
#include "shell/window_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

struct Step {
    enum class Op { status, statusLogged, error, clearStatus, clearError, age };
    Op op;
    std::string text;  // status / error: the text; age: unused
    int times = 1;     // age: how many ticks
    std::string statusAfter;
    std::string errorAfter;
};
using Op = Step::Op;

struct StatusCase {
    const char* name;
    std::vector<Step> steps;
};

void lf_run(const Step& s)
{
    switch (s.op) {
    case Op::status:
        gf_showStatus(s.text, false);
        break;
    case Op::statusLogged:
        gf_showStatus(s.text, true);
        break;
    case Op::error:
        gf_showError(s.text);
        break;
    case Op::clearStatus:
        gf_clearStatus();
        break;
    case Op::clearError:
        gf_clearError();
        break;
    case Op::age:
        for (int i = 0; i < s.times; ++i) {
            gf_ageStatus();
        }
        break;
    }
}

// Counting the ticks: "hello", set at clock 0, survives 25 and goes at the 26th. "first" is set at
// clock 3 and replaced at 27, with one tick left; "second" then lives until 52, so a replacement
// does not inherit the remaining time.
const StatusCase g_cases[] = {
    {"a status set at clock 0 is stamped 1 and goes at tick 26",
     {{Op::status, "hello", 1, "hello", ""},
      {Op::age, "", 25, "hello", ""},
      {Op::age, "", 1, "", ""}}},
    {"a status replacing one 24 ticks later gets its own 25",
     {{Op::age, "", 3, "", ""},
      {Op::status, "first", 1, "first", ""},
      {Op::age, "", 24, "first", ""},
      {Op::status, "second", 1, "second", ""},
      {Op::age, "", 24, "second", ""},
      {Op::age, "", 1, "", ""}}},
    {"an error wins: it empties the status, drops new ones and never ages",
     {{Op::status, "working", 1, "working", ""},
      {Op::error, "41: wrong folder", 1, "", "41: wrong folder"},
      {Op::status, "ignored", 1, "", "41: wrong folder"},
      {Op::clearStatus, "", 1, "", "41: wrong folder"},
      {Op::age, "", 100, "", "41: wrong folder"},
      {Op::clearError, "", 1, "", ""},
      {Op::status, "back", 1, "back", ""}}},
    {"a cleared status leaves nothing to age",
     {{Op::status, "short", 1, "short", ""},
      {Op::clearStatus, "", 1, "", ""},
      {Op::age, "", 30, "", ""},
      {Op::status, "later", 1, "later", ""},
      {Op::age, "", 24, "later", ""}}},
};

class StatusLineTest : public ztest::LoggedTest {};

TEST_F(StatusLineTest, StatusAndErrorRulesWithTheStatusClock)
{
    for (const StatusCase& c : g_cases) {
        SCOPED_TRACE(c.name);
        // The third case ends with "back" still showing; without the reset such leftovers would
        // run into the next case.
        g_window.resetForRestart();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& s = c.steps[i];
            lf_run(s);
            EXPECT_EQ(g_window.text(&MainWindow::statusText), s.statusAfter);
            EXPECT_EQ(g_window.text(&MainWindow::errorText), s.errorAfter);
        }
    }
}

// An error in force keeps a status out of the log too: "dropped" asks for logging but leaves no
// line. Errors are logged without a flag, with "Error " in front, and neither clear call logs.
TEST_F(StatusLineTest, WhatIsLogged)
{
    gf_showStatus("quiet", false);
    gf_showStatus("loud", true);
    gf_clearStatus();
    gf_showError("bad thing");
    gf_showStatus("dropped", true);
    gf_clearError();
    EXPECT_EQ(logLines(), (std::vector<std::string>{"loud", "Error bad thing"}));
}

class StatusLineWindowTest : public ztest::WindowTest {};

TEST_F(StatusLineWindowTest, ChangesFromAnyThreadAskForARepaintOfTheStatusLine)
{
    openWindow();
    // Uses up whatever opening the window left to paint, so the single area counted below is the
    // one this status change asked for.
    ui::headless::paint();
    ASSERT_FALSE(ui::headless::paintPending());
    // join() ends the thread before the checks; nothing has been pumped yet, so the request is
    // still pending.
    std::thread([] { gf_showStatus("from the main loop", false); }).join();
    const ui::Rect line = gf_windowAreaRect(WindowArea::StatusLine);
    ASSERT_EQ(ui::headless::invalidatedAreas().size(), 1U);
    const ui::Rect asked = ui::headless::invalidatedAreas().front();
    EXPECT_EQ(std::tie(asked.left, asked.top, asked.right, asked.bottom),
              std::tie(line.left, line.top, line.right, line.bottom));
    // The paint happens on the pumping (GUI) thread and shows the text.
    ui::headless::pumpMessages();
    EXPECT_NE(ui::headless::findText(ui::headless::lastPaint(), "from the main loop"), nullptr);
}

}  // namespace
