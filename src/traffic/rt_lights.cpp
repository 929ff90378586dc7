/*
 * Turns the state of the weather and traffic clients into two window lights, repainting when one
 * goes on or off.
 */
#include "traffic/rt_lights.h"

#include "traffic/rt_client.h"
#include "traffic/rt_display.h"

namespace {
void lf_updateLight(bool running, bool& lightOn, std::atomic<std::int32_t>& light)
{
    if (running) {
        if (!lightOn) {
            lightOn = true;
            light = g_lightRunning;
            gf_rtRepaintTop();
        }
        return;
    }
    // Idle is set just once, after running; a light that was not on keeps the value it has.
    if (lightOn) {
        light = g_lightIdle;
        gf_rtRepaintTop();
    }
    lightOn = false;
}
}  // namespace

void gf_updateRtLights()
{
    if (!g_rtDisplay.rtAuthenticated) {
        return;
    }
    lf_updateLight(g_rtWeatherClient.weatherOk, g_rtWeatherClient.lightOn, g_rtDisplay.weatherLight);
    lf_updateLight(g_rtTrafficClient.liveCount > 0, g_rtTrafficClient.lightOn, g_rtDisplay.trafficLight);
}
