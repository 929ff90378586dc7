#include "shell/window/window_procedure.h"

#include "foundation/time/clock.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "foundation/program_paths.h"
#include "foundation/time/utc_time.h"
#include "platform/os/stop_signals.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"
#include "shell/startup/start_up_thread.h"
#include "window_state/status_line.h"
#include "shell/window/window_commands.h"
#include "shell/window/window_controls.h"
#include "shell/window/window_creation.h"
#include "shell/window/window_painting.h"

#include <fmt/format.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

constexpr std::int64_t colourMessageHandled = 1;  // a non-zero answer: use the background set on the canvas

// Holds the start-up thread only while it is being started; it is detached at once.
std::jthread g_startUpThread;
std::atomic<StartUpBody> g_startUpBodyForTest{nullptr};

void lf_startStartUpThread()
{
    if (g_startUpThread.joinable()) {
        g_startUpThread.request_stop();
        g_startUpThread.join();
    }
    const StartUpBody testBody = g_startUpBodyForTest;
    g_startUpThread = std::jthread(testBody != nullptr ? testBody : &gf_startUpZavik);
    // The GUI thread never waits for it: the thread ends by itself.
    g_startUpThread.detach();
}

void lf_finalClose()
{
    gf_saveMainWindowPosition();
    gf_logLine(gf_utcTimeString(gf_nowUnixSeconds()));
    g_log.close();
    ui::postQuit(0);
}

// A settings folder that cannot be made is shown on the window: every save of a
// setting would fail without it, and the user can still read it and close.
void lf_createSettingsFolder()
{
    const std::filesystem::path folder = g_appDataDir();
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        return;
    }
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        gf_showError(fmt::format("The settings folder {} could not be created: {}", folder.string(),
                                 ec ? ec.message() : std::string("not a folder")));
    }
}

}  // namespace

std::int64_t gf_mainWndProc(const ui::Message& message)
{
    switch (message.id) {
    case ui::MessageId::create:
        gf_createControls();
        return 0;
    case ui::MessageId::paint:
        if (message.canvas != nullptr) {
            gf_paint(*message.canvas);
        }
        return 0;
    case ui::MessageId::command:
        if (gf_onCommand(message.wParam)) {
            return 0;
        }
        return ui::defaultWindowProcedure(message);
    case ui::MessageId::close:
        gf_showStatus(fmt::format("Close window button clicked, closing {} ...", g_programName), false);
        gf_requestExit(ExitReason::userClosedSim, 0);
        return 0;
    case ui::MessageId::destroy:
        ui::postQuit(0);
        return 0;
    case ui::MessageId::ctlColorEdit:
    case ui::MessageId::ctlColorStatic:
        if (message.canvas == nullptr) {
            return ui::defaultWindowProcedure(message);
        }
        message.canvas->setBackgroundMode(ui::BackgroundMode::opaque);
        message.canvas->setBackgroundColour(g_colourLightBlue);
        return colourMessageHandled;
    case ui::MessageId::app1:
        lf_startStartUpThread();
        return 0;
    case ui::MessageId::app2:
        lf_finalClose();
        return 0;
    }
    return ui::defaultWindowProcedure(message);
}

bool gf_openMainWindow()
{
    if (!gf_createMainWindow(g_programName, &gf_mainWndProc)) {
        gf_logLine("initInstance failed");
        return false;
    }
    lf_createSettingsFolder();
    if (g_window.hwnd) {
        ui::postMessage(ui::MessageId::app1);
    }
    return true;
}

int initInstance()
{
    if (!gf_openMainWindow()) {
        return 0;
    }
    // Ctrl-C, SIGTERM and SIGHUP take the close box's path.
    ui::watchCloseRequests(os::stopSignalFd(), &os::takeStopSignals);
    return ui::runMessageLoop();
}

void gf_setStartUpBodyForTest(StartUpBody body)
{
    g_startUpBodyForTest = body;
}
