#include "shell/window/window_creation.h"

#include "foundation/settings/settings_catalogue.h"
#include "foundation/settings/window_position.h"
#include "window_state/gui_hand_over.h"
#include "window_state/main_window.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr int readyWaitsMax = 18;  // the record is given at most 18 waits of 50 ms
constexpr std::chrono::milliseconds readyWait{50};

bool lf_waitUntilReady()
{
    for (int waits = 0; !g_window.ready.load(); ++waits) {
        if (waits == readyWaitsMax) {
            return false;
        }
        std::this_thread::sleep_for(readyWait);
    }
    return true;
}

}  // namespace

bool gf_createMainWindow(std::string_view title, ui::WindowProcedure procedure)
{
    // The record is built before main here, so this never waits; kept for the
    // order of construction it guards against.
    if (!lf_waitUntilReady()) {
        return false;
    }
    gf_readWindowPosition();
    gf_markGuiThread();
    if (!ui::createMainWindow(title, g_parMainWindowX.value, g_parMainWindowY.value, g_clientWidthPx,
                              g_clientHeightPx, std::move(procedure))) {
        return false;
    }
    g_window.hwnd = true;
    ui::showMainWindow();
    return true;
}

void gf_saveMainWindowPosition()
{
    const ui::Rect r = ui::windowRect();
    gf_saveWindowPosition(r.left, r.top);
}
