/*
 * Turns each client's state into its window light once the login is authenticated. The lightOn
 * flag remembers the state seen by the previous call, so a call that finds the same state neither
 * writes the light nor repaints.
 */
#include "traffic/realtraffic/rt_lights.h"

#include "traffic/realtraffic/rt_client.h"
#include "window_state/main_window.h"

namespace {
void lf_updateLight(bool running, bool& lightOn, std::atomic<std::int32_t>& light)
{
    if (running) {
        if (!lightOn) {
            lightOn = true;
            light = g_lightRunning;
            gf_repaintArea(WindowArea::Top);
        }
        return;
    }
    if (lightOn) {
        light = g_lightIdle;
        gf_repaintArea(WindowArea::Top);
    }
    lightOn = false;
}
}  // namespace

void gf_updateRtLights()
{
    if (!g_window.rtAuthenticated) {
        return;
    }
    lf_updateLight(g_rtWeatherClient.weatherOk, g_rtWeatherClient.lightOn, g_window.weatherLight);
    lf_updateLight(g_rtTrafficClient.liveCount > 0, g_rtTrafficClient.lightOn, g_window.trafficLight);
}
