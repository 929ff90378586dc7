/*
 * Drives the main window's creation, messages and closing against a headless UI that records
 * calls, controls and queued messages in place of a real desktop. A typical test opens the window,
 * which leaves one start-up message queued, then pumps the queue or runs the message loop and
 * reads back texts, the exit reason and the quit code. Creation queues the message and pumping
 * acts on it, so a test that counts messages has to pump the start-up message away first. Exit
 * state and the start-up counter are globals shared with the code under test.
 */
#include "foundation/settings/settings_catalogue.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "shell/window_fixture.h"
#include "shell/window/window_procedure.h"

#include <gtest/gtest.h>

#include "platform/os/stop_signals.h"

#include <atomic>
#include <csignal>
#include <set>

namespace {

namespace headless = ui::headless;

class WindowProcedureTest : public ztest::WindowTest {};

// Sits at namespace scope because the start-up body is passed as a plain function pointer, so its
// lambda cannot capture a local counter.
std::atomic<int> g_startUps{0};

TEST_F(WindowProcedureTest, EachWmApp1StartsAStartUpThreadInTheSameWindow)
{
    gf_setStartUpBodyForTest(+[](std::stop_token) {
        ++g_startUps;
        g_startUps.notify_all();
    });
    openWindow();
    EXPECT_EQ(headless::callsNamed("postMessage").size(), 1U) << "initInstance posts WM_APP+1 once";
    headless::pumpMessages();
    // Blocks while the counter is still 0 and returns at once if the thread has already counted.
    // The body runs on its own thread, so checking the count without this wait would race with it.
    g_startUps.wait(0);
    // A restart is another WM_APP+1 to the same window.
    ASSERT_TRUE(ui::postMessage(ui::MessageId::app1));
    headless::pumpMessages();
    g_startUps.wait(1);
    EXPECT_EQ(g_startUps.load(), 2);
    EXPECT_EQ(headless::callsNamed("createMainWindow").size(), 1U);
    EXPECT_TRUE(headless::window().exists);
}

TEST_F(WindowProcedureTest, TheCloseBoxAsksForOneExitAndKeepsTheWindow)
{
    openWindow();
    // Takes the start-up message out of the queue, so that the single message counted further down
    // is the final close.
    headless::pumpMessages();
    ASSERT_TRUE(headless::clickCloseBox());
    EXPECT_EQ(statusText(), "Close window button clicked, closing Zavik ...");
    EXPECT_EQ(logCount("Close window button clicked, closing Zavik ..."), 0) << "not logged";
    EXPECT_EQ(g_exitReason.load(), ExitReason::userClosedSim);
    EXPECT_TRUE(headless::window().exists);

    // A second close while the exit runs: the status again, no second request.
    gf_showStatus("", false);
    ASSERT_TRUE(headless::clickCloseBox());
    EXPECT_EQ(statusText(), "Close window button clicked, closing Zavik ...");
    // Two clicks, still one accepted exit: the status line was cleared in between, so its text
    // shows that the second click was handled, while the count shows that it asked for nothing
    // new.
    EXPECT_EQ(ztest::g_acceptedExits.load(), 1);

    // The exit ends with the final close.
    EXPECT_EQ(headless::queuedMessages(), 1U);
    headless::pumpMessages();
    EXPECT_EQ(headless::quitCode(), std::optional<int>(0));
}

TEST_F(WindowProcedureTest, TheCreationBuildsEveryControlInItsState)
{
    openWindow();
    const std::vector<headless::ControlRecord> controls = headless::controls();
    // 26 check boxes, 16 edit boxes and 3 buttons make 45. Adding a setting with a control changes
    // this total, the count of its kind and the number of distinct ids.
    ASSERT_EQ(controls.size(), 45U);
    int checkBoxes = 0;
    int editBoxes = 0;
    int buttons = 0;
    // A set drops duplicates, so its size equals the number of controls only when no two of them
    // share an id.
    std::set<ui::ControlId> ids;
    for (const headless::ControlRecord& c : controls) {
        ids.insert(c.id);
        switch (c.kind) {
        case ui::ControlKind::checkBox:
            ++checkBoxes;
            EXPECT_TRUE(c.enabled) << c.id;
            EXPECT_EQ(c.rect.right - c.rect.left, 12);
            break;
        case ui::ControlKind::editBox:
            ++editBoxes;
            EXPECT_FALSE(c.enabled) << c.id;
            EXPECT_EQ(c.rect.bottom - c.rect.top, 16);
            break;
        case ui::ControlKind::pushButton:
            ++buttons;
            EXPECT_FALSE(c.enabled) << c.id;
            EXPECT_EQ(c.rect.bottom - c.rect.top, 20);
            break;
        }
    }
    EXPECT_EQ(checkBoxes, 26);
    EXPECT_EQ(editBoxes, 16);
    EXPECT_EQ(buttons, 3);
    EXPECT_EQ(ids.size(), 45U);
    EXPECT_FALSE(ids.contains(g_parMaxFit.controlId)) << "MAX_FIT is edited through MAX_FIT_FL";

    // A few places of the table: a check box 2 px below its row, checked as its value.
    const auto msfs = headless::control(g_parMsfs2020.controlId);
    ASSERT_TRUE(msfs);
    EXPECT_EQ(msfs->rect.left, 5);
    EXPECT_EQ(msfs->rect.top, 121);
    EXPECT_TRUE(msfs->checked);
    EXPECT_FALSE(headless::control(g_parAlwaysOnTop.controlId)->checked);
    const auto path = headless::control(g_parAllInstallPath.controlId);
    EXPECT_EQ(path->rect.left, 111);
    EXPECT_EQ(path->rect.right - path->rect.left, 1200);
    const auto unblock = headless::control(g_parUnblock.controlId);
    EXPECT_EQ(unblock->caption, "Unblock");
    EXPECT_EQ(unblock->rect.left, 323);
    EXPECT_EQ(unblock->rect.top, 257);
    EXPECT_EQ(headless::control(g_parFlushStatic.controlId)->caption, "Flush static");
    EXPECT_EQ(headless::control(g_parReRead.controlId)->caption, "Re-read");
}

TEST_F(WindowProcedureTest, EditAndCheckBoxesGetTheLightBlueBackground)
{
    openWindow();
    // The value is light blue with blue in the highest byte: FF blue, CC green, 99 red.
    EXPECT_EQ(headless::controlBackground(g_parLateralRange.controlId), std::optional<ui::Colour>(0xFFCC99));
    EXPECT_EQ(headless::controlBackground(g_parLog.controlId), std::optional<ui::Colour>(0xFFCC99));
}

TEST_F(WindowProcedureTest, AWindowThatCannotBeCreatedEndsTheProgramWithZero)
{
    // Has to come before initInstance, which creates the window during the call.
    headless::failNextWindowCreation();
    EXPECT_EQ(initInstance(), 0);
    EXPECT_TRUE(logHas("initInstance failed"));
    EXPECT_TRUE(headless::callsNamed("postMessage").empty());
}

TEST_F(WindowProcedureTest, ASettingsFolderThatCannotBeMadeIsShownOnTheWindow)
{
    // The folder must go first, since a file cannot be written under the name of an existing
    // directory. The file then blocks the creation of the folder when the window opens.
    std::filesystem::remove_all(settingsDir());
    ztest::writeFile(settingsDir(), "a file where the folder belongs");
    openWindow();
    EXPECT_NE(errorText().find("The settings folder"), std::string::npos) << errorText();
    EXPECT_EQ(headless::queuedMessages(), 1U) << "the program still starts";
}

TEST_F(WindowProcedureTest, TheMessageLoopRunsUntilTheFinalClose)
{
    openWindow();
    // Posted before the loop starts, because runMessageLoop gives control back to the test only
    // after the final close.
    headless::postAction([] { headless::clickCloseBox(); });
    EXPECT_EQ(ui::runMessageLoop(), 0);
    EXPECT_EQ(g_exitReason.load(), ExitReason::userClosedSim);
}

TEST_F(WindowProcedureTest, AStopSignalTakesTheCloseBoxsPath)
{
    // Ctrl-C in the terminal, SIGTERM or SIGHUP: the window closes as by its close box.
    ASSERT_TRUE(os::installStopSignals());
    // Waits in the queue until the loop inside initInstance runs it, so the signal arrives while
    // the window is up.
    headless::postAction([] { std::raise(SIGTERM); });
    EXPECT_EQ(initInstance(), 0) << "the final close ended the loop";
    EXPECT_EQ(headless::quitCode(), std::optional<int>(0));
    EXPECT_EQ(statusText(), "Close window button clicked, closing Zavik ...");
    EXPECT_EQ(g_exitReason.load(), ExitReason::userClosedSim);
    EXPECT_EQ(ztest::g_acceptedExits.load(), 1);
    EXPECT_EQ(os::takeStopSignals(), 0) << "the request was taken once";
}

}  // namespace
