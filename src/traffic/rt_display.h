#pragma once
// What the RealTraffic side shows in the main window, kept here until the
// window's record exists. The window reads these values and paints them;
// each maps to one field of the window's record:
//   rtAuthenticated -> MainWindow::rtAuthenticated
//   licenseText     -> MainWindow::rtLicenseText
//   weatherLight    -> MainWindow::weatherLight
//   trafficLight    -> MainWindow::trafficLight
//   qnhShown        -> MainWindow::qnhShown
// gf_rtRepaintTop stands for the repaint of the window's top band
// ((0, 28) to (880, 112), background erased) after each change.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// Reader light values.
inline constexpr std::int32_t g_lightRunning = 1;
inline constexpr std::int32_t g_lightIdle = 2;
inline constexpr std::int32_t g_lightStopped = 3;

struct RtDisplay {
    std::atomic<bool> rtAuthenticated{false};
    std::atomic<std::int32_t> weatherLight{0};
    std::atomic<std::int32_t> trafficLight{0};
    std::atomic<std::int32_t> qnhShown{0};  // hPa; 0 until the first accepted QNH

    // "RT {standard|professional} license, {} day{} left".
    void setLicenseText(std::string text);
    std::string licenseTextCopy() const;

private:
    mutable std::mutex textMutex;
    std::string licenseText;
};

extern RtDisplay g_rtDisplay;

// Asks the window to repaint its top band; counted for tests.
void gf_rtRepaintTop();
std::int64_t gf_rtRepaintCount();
