#pragma once
// Fixture for the window tests: a fresh home with the settings folder, Log.txt
// open, a forgotten headless window layer, and the main window opened by the
// program's own code (its procedure, its controls). The start-up thread that
// WM_APP+1 starts is a no-op here, and an accepted exit request ends as the
// exit thread does, with the final close (WM_APP+2) posted; the exit counts as
// running until the test ends.

#include "foundation/settings/parameter.h"
#include "platform/ui/headless/headless_ui.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"
#include "shell/window/window_procedure.h"

#include "foundation/settings_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace ztest {

// Exit requests accepted in this test.
inline std::atomic<int> g_acceptedExits{0};

class WindowTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        ui::headless::reset();
        gf_setStartUpBodyForTest(+[](std::stop_token) {});
        g_acceptedExits = 0;
        gf_setExitRequestHookForTest(+[](ExitReason, int) {
            ++g_acceptedExits;
            ui::postMessage(ui::MessageId::app2);
        });
    }
    void TearDown() override
    {
        ui::headless::reset();
        SettingsTest::TearDown();
    }

    static void openWindow() { ASSERT_TRUE(gf_openMainWindow()); }

    static std::string statusText() { return g_window.text(&MainWindow::statusText); }
    static std::string errorText() { return g_window.text(&MainWindow::errorText); }
    static std::string boxText(const Control& c) { return ui::getText(c.controlId, 2046); }

    // Types into an edit box (enabled first, as the start-up does) and presses Enter.
    static void enter(const Control& box, const std::string& text)
    {
        ui::setEnabled(box.controlId, true);
        ASSERT_TRUE(ui::headless::typeText(box.controlId, text));
        ASSERT_EQ(ui::headless::pressEnter(box.controlId), std::optional<bool>(true));
    }
    static bool click(const Control& c)
    {
        ui::setEnabled(c.controlId, true);
        return ui::headless::click(c.controlId);
    }
    // The number of log lines equal to the text.
    int logCount(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : logLines()) {
            n += l == line ? 1 : 0;
        }
        return n;
    }
};

}  // namespace ztest
