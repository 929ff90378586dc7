/*
 * Drives the main window through the headless ui layer and checks where it opens, which position
 * the final close stores, how the log ends and which fields a restart clears. A position travels
 * from parameters.xml into the window and back to the file, and a coordinate at plus or minus
 * 30000 or beyond is refused on both ways. The opening and closing tests run from tables, and
 * since the ui state, the parameters and the window are globals that outlive a row, each row sets
 * them up again before it opens the window.
 */
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "shell/window_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class MainWindowTest : public ztest::WindowTest {};

// X and Y are judged separately, so one can revert while the other holds. storedX and storedY must
// be both set or both empty: the loop tests storedX alone before it dereferences storedY.
struct OpenCase {
    std::optional<std::string> storedX;  // nullopt: no parameters.xml at all
    std::optional<std::string> storedY;
    int expectedX;
    int expectedY;
    std::optional<std::string> fileXAfter;  // what parameters.xml holds for MAIN_WINDOW_X afterwards
};

TEST_F(MainWindowTest, OpensAtTheStoredPositionAndRevertsOneAtALimitToItsDefault)
{
    const OpenCase cases[] = {
        {std::nullopt, std::nullopt, 400, 20, std::nullopt},
        {"123", "456", 123, 456, "123"},
        {"30000", "20", 400, 20, "400"},
        {"-30000", "-29999", 400, -29999, "400"},
        {"99999", "30000", 400, 20, "400"},  // clamped to the limit, so reverted too
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.storedX.value_or("no file"));
        ui::headless::reset();
        std::filesystem::remove(parametersFile());
        // The globals keep what the previous row left in them, so both start from 400 and 20
        // again.
        g_parMainWindowX.value = 400;
        g_parMainWindowY.value = 20;
        if (c.storedX) {
            writeParameters(entry("MAIN_WINDOW_X", *c.storedX) + entry("MAIN_WINDOW_Y", *c.storedY));
        }
        openWindow();
        const ui::headless::WindowRecord w = ui::headless::window();
        EXPECT_TRUE(w.shown);
        EXPECT_EQ(w.title, "Zavik");
        EXPECT_EQ(w.rect.left, c.expectedX);
        EXPECT_EQ(w.rect.top, c.expectedY);
        EXPECT_EQ(w.rect.right - w.rect.left, 880);
        EXPECT_EQ(w.rect.bottom - w.rect.top, 476);
        // A revert reaches the file too: a stored 30000 reads 400 after the opening, while a row
        // without a file still finds no value.
        EXPECT_EQ(storedValue("MAIN_WINDOW_X"), c.fileXAfter);
    }
    // The creation never appends a missing key.
    std::filesystem::remove(parametersFile());
    writeParameters(entry("LOG", "true"));
    ui::headless::reset();
    openWindow();
    EXPECT_EQ(storedValue("MAIN_WINDOW_X"), std::nullopt);
}

struct CloseCase {
    int movedX;
    int movedY;
    std::string savedX;
    std::string savedY;
};

TEST_F(MainWindowTest, FinalCloseSavesThePositionButNeverOneAtALimit)
{
    const CloseCase cases[] = {
        {250, 300, "250", "300"},
        {-30000, 300, "123", "300"},   // dragged off to the left: the previous X stays
        {-45000, 40000, "123", "456"}, // beyond both limits: clamped there, so both revert
        {29999, -29999, "29999", "-29999"},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.movedX);
        ui::headless::reset();
        restartLog();
        // A refused coordinate falls back to these values: after a move to (-30000, 300) X is
        // still 123 but Y becomes 300.
        writeParameters(entry("MAIN_WINDOW_X", "123") + entry("MAIN_WINDOW_Y", "456"));
        openWindow();
        ui::moveWindow(c.movedX, c.movedY);
        ui::postMessage(ui::MessageId::app2);
        // The posted message is handled while the queue is pumped, so the saved values and the
        // quit code can be checked only after this.
        ui::headless::pumpMessages();
        EXPECT_EQ(storedValue("MAIN_WINDOW_X"), c.savedX);
        EXPECT_EQ(storedValue("MAIN_WINDOW_Y"), c.savedY);
        EXPECT_EQ(ui::headless::quitCode(), std::optional<int>(0));
    }
}

TEST_F(MainWindowTest, FinalCloseEndsTheLogWithTheUtcTimeAndClosesIt)
{
    gf_setTestClock(std::chrono::system_clock::from_time_t(1797313626));  // Tue Dec 15 05:47:06 2026
    openWindow();
    ui::postMessage(ui::MessageId::app2);
    ui::headless::pumpMessages();
    gf_logLine("after the close");
    const std::vector<std::string> lines = logLines();
    // An assertion that ends the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Tue Dec 15 05:47:06 2026") << "nothing is written once the log is closed";
}

TEST_F(MainWindowTest, ARestartResetKeepsWhatOutlivesARun)
{
    // The fields that a restart clears start from values unlike their cleared ones, such as 1
    // against 3 for the traffic light, so a reset that skips one is noticed.
    g_window.setText(&MainWindow::statusText, "s");
    g_window.setText(&MainWindow::simName, "MSFS 2020");
    g_window.setText(&MainWindow::objectIdText, "KLM123 = 42");
    g_window.liveryCount = 812;
    g_window.simaddonCount = 3;
    g_window.minutesToRenewal = 7;
    g_window.reservedStandFound = true;
    g_window.liveCount = 9;
    g_window.meanStaticHours = 2.5F;
    g_window.rtNotStarted = false;
    g_window.rtAuthenticated = true;
    g_window.timeShiftControlsEnabled = false;
    g_window.trafficLight = 1;

    g_window.resetForRestart();

    EXPECT_EQ(g_window.text(&MainWindow::statusText), "");
    EXPECT_EQ(g_window.text(&MainWindow::simName), "");
    EXPECT_EQ(g_window.text(&MainWindow::objectIdText), "KLM123 = 42");
    EXPECT_EQ(g_window.liveryCount, 812);
    EXPECT_EQ(g_window.simaddonCount, 3);
    EXPECT_EQ(g_window.minutesToRenewal, 7);
    EXPECT_TRUE(g_window.reservedStandFound);
    EXPECT_EQ(g_window.liveCount, 0);
    // Cleared does not mean zero throughout: the mean goes to -1, and two of the flags below go
    // back to true.
    EXPECT_EQ(g_window.meanStaticHours, -1.0F);
    EXPECT_TRUE(g_window.rtNotStarted);
    EXPECT_FALSE(g_window.rtAuthenticated);
    EXPECT_TRUE(g_window.timeShiftControlsEnabled);
    EXPECT_EQ(g_window.trafficLight, 3);
}

}  // namespace
