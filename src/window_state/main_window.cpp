/*
 * Holds the window's shared record g_window and maps each area to its rectangle for repainting.
 * Texts go through setText and text under statusMutex, while numbers and flags are separate
 * atomics. resetForRestart returns the values of one run to their starting state.
 */
#include "window_state/main_window.h"

namespace {

// Each bottom edge is the next area's top, so the four areas meet without gap or overlap from 28
// down to 476.
constexpr int topBandBottomPx = 28;
constexpr int topAreaBottomPx = 112;
constexpr int middleAreaBottomPx = 392;
constexpr int parkPanelBottomPx = 448;

ui::Point lf_point(int x, int y)
{
    return ui::Point{x, y};
}

}  // namespace

MainWindow g_window;

ui::Rect gf_windowAreaRect(WindowArea area)
{
    switch (area) {
    case WindowArea::Top:
        return ui::Rect{0, topBandBottomPx, g_clientWidthPx, topAreaBottomPx};
    case WindowArea::Middle:
        return ui::Rect{0, topAreaBottomPx, g_clientWidthPx, middleAreaBottomPx};
    case WindowArea::ParkPanel:
        return ui::Rect{0, middleAreaBottomPx, g_clientWidthPx, parkPanelBottomPx};
    case WindowArea::StatusLine:
        return ui::Rect{0, parkPanelBottomPx, g_clientWidthPx, g_clientHeightPx};
    }
    // A value outside the enumeration gets the whole client area, so its repaint covers too much
    // rather than too little.
    return ui::Rect{0, 0, g_clientWidthPx, g_clientHeightPx};
}

void gf_repaintArea(WindowArea area)
{
    ui::invalidate(gf_windowAreaRect(area));
}

// The lines are const and so must be set in the initialiser list. They lie 28 px apart from 140 to
// 308; those at 140, 224 and 308 span the full 880 px, the others end at 642.
MainWindow::MainWindow()
    : separatorLines{{{lf_point(0, 140), lf_point(880, 140)},
                      {lf_point(0, 168), lf_point(642, 168)},
                      {lf_point(0, 196), lf_point(642, 196)},
                      {lf_point(0, 224), lf_point(880, 224)},
                      {lf_point(0, 252), lf_point(642, 252)},
                      {lf_point(0, 280), lf_point(642, 280)},
                      {lf_point(0, 308), lf_point(880, 308)}}}
{
    ready.exchange(true);
}

MainWindow::~MainWindow()
{
    hwnd = false;
}

void MainWindow::setText(std::string MainWindow::*field, std::string value)
{
    // The caller must not hold statusMutex, which is not recursive. After the swap the old text
    // sits in the parameter and is freed once the lock is gone.
    const std::lock_guard lock(statusMutex);
    (this->*field).swap(value);
}

std::string MainWindow::text(std::string MainWindow::*field) const
{
    const std::lock_guard lock(statusMutex);
    // The copy is made before the lock is released.
    return this->*field;
}

void MainWindow::resetForRestart()
{
    {
        const std::lock_guard lock(statusMutex);
        // objectIdText, parkAirportDisplayName, reservedStand and tbloFolder are not in this list
        // and keep their contents.
        for (std::string* t : {&statusText, &errorText, &qualityText, &userStand, &parkAirportName,
                               &parkAirportPublisher, &simName, &rtLicenseText, &userTitle}) {
            t->clear();
        }
        statusSeconds = 0;
        // Stamp 0 keeps gf_ageStatus from ageing a status that is gone.
        statusStamp = 0;
    }
    for (std::atomic<std::int32_t>* n :
         {&maxPark, &parkedStaticCount, &qnhShown, &learnUpdates, &liveCount, &parkedLiveCount, &standCount}) {
        *n = 0;
    }
    // The atomics are set one by one outside the lock, so another thread may briefly see old and
    // new values mixed.
    meanStaticHours = -1.0F;
    meanLiveParkHours = -1.0F;
    rtNotStarted = true;
    for (std::atomic<bool>* b : {&rtAuthenticated, &parkFileValid, &simConnected, &simRunning, &handmadeFile,
                                 &softOptionsUsed}) {
        *b = false;
    }
    userTypeKnown = true;
    timeShiftControlsEnabled = true;
    // 3 is g_lightStopped, the value both lights start with.
    trafficLight = 3;
    weatherLight = 3;
}
