/*
 * Copies values from their owners into the window's record and asks for a repaint of the area that
 * shows them. Texts go through setText, numbers and flags are stored directly. The store comes
 * before the repaint request, so the painting that follows finds the new value.
 */
#include "window_state/window_display.h"

#include "window_state/main_window.h"

#include <utility>

void gf_showParkAirport(std::string displayName)
{
    g_window.setText(&MainWindow::parkAirportDisplayName, std::move(displayName));
    gf_repaintArea(WindowArea::ParkPanel);
}

void gf_showReservedStand(std::string stand)
{
    g_window.setText(&MainWindow::reservedStand, std::move(stand));
    gf_repaintArea(WindowArea::ParkPanel);
}

void gf_showTrafficWeek(std::int32_t week)
{
    g_window.trafficWeek = week;
    gf_repaintArea(WindowArea::ParkPanel);
}

void gf_showStandCount(std::int32_t count)
{
    g_window.standCount = count;
    gf_repaintArea(WindowArea::ParkPanel);
}

void gf_showParkFilePublisher(std::string publisher, bool handmade)
{
    g_window.setText(&MainWindow::parkAirportPublisher, std::move(publisher));
    g_window.handmadeFile = handmade;
    gf_repaintArea(WindowArea::ParkPanel);
}

void gf_showQualityText(std::string text)
{
    g_window.setText(&MainWindow::qualityText, std::move(text));
    gf_repaintArea(WindowArea::ParkPanel);
}

void gf_showLearnUpdates(std::int32_t count)
{
    g_window.learnUpdates = count;
    gf_repaintArea(WindowArea::ParkPanel);
}

void gf_showTbloAirports(std::int32_t count, std::string folder)
{
    g_window.setText(&MainWindow::tbloFolder, std::move(folder));
    g_window.tbloAirportCount = count;
    gf_repaintArea(WindowArea::Middle);
}

void gf_showLiveryCount(std::int64_t count)
{
    g_window.liveryCount = count;
    gf_repaintArea(WindowArea::Top);
}

void gf_showAirportFileCounts(std::int32_t simaddonCount, std::int32_t thirdpartyCount)
{
    g_window.simaddonCount = simaddonCount;
    g_window.thirdpartyCount = thirdpartyCount;
    gf_repaintArea(WindowArea::Top);
}

void gf_showAircraftCounts(std::int32_t liveCount, std::int32_t parkedLiveCount, std::int32_t parkedStaticCount)
{
    if (g_window.liveCount.exchange(liveCount) != liveCount) {
        gf_repaintArea(WindowArea::Top);
    }
    // This exchange stands outside the condition below because || would skip it whenever the
    // parked live count had changed, and the static count would keep its old value. With parked
    // live going from 3 to 4 and static from 7 to 9, both are stored and the panel gets one
    // repaint request.
    const bool parkedChanged = g_window.parkedStaticCount.exchange(parkedStaticCount) != parkedStaticCount;
    if (g_window.parkedLiveCount.exchange(parkedLiveCount) != parkedLiveCount || parkedChanged) {
        gf_repaintArea(WindowArea::ParkPanel);
    }
}
