/*
 * Computes the latitude and longitude limits sent with traffic requests. gf_updateTrafficBox
 * derives the live box from the user's position and range and stores it under
 * g_trafficBufferMutex, which the reader also takes to copy it. gf_clampQueryBox finishes a raw
 * box.
 */
#include "traffic/reader/traffic_box.h"

#include "foundation/settings/lateral_range.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/realtraffic/traffic_buffer_mutex.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr double kmPerNm = 1.852;
constexpr double kmPerDegree = 111.2;
constexpr double ftPerNm = 6076.11549;
constexpr double unchangedDeg = 0.00015;
constexpr double maxLat = 90;
constexpr double maxLon = 180;

}  // namespace

void gf_clampQueryBox(RtBox& box, const LatLon& centre)
{
    // Must test the raw edges, before they are cut to 90 below. A top of 90.03 means the box
    // reaches over the pole.
    if (box.top >= maxLat || box.bottom <= -maxLat) {
        box.left = -maxLon;
        box.right = maxLon;
    } else if (box.left > box.right) {
        // Left above right means the box crosses the 180th meridian: around 179.99, edges 179.9
        // and -179.9 become 179.9 and 180.
        if (centre.lon >= 0) {
            box.right = maxLon;
        } else {
            box.left = -maxLon;
        }
    }
    box.top = std::min(box.top, maxLat);
    box.bottom = std::max(box.bottom, -maxLat);
}

void gf_updateTrafficBox()
{
    const LatLon here = gf_userPosition(g_userSnapshot);
    if (!gf_isPositioned(here)) {
        return;
    }
    const double range = g_lateralRangeNm.load();
    RtTrafficClient& c = g_rtTrafficClient;
    std::lock_guard lock(g_trafficBufferMutex);
    // Compared with the centre of the stored box, not the previous call's position, so slow drift
    // adds up until it counts.
    if (std::abs(here.lat - c.boxCentre.lat) < unchangedDeg && std::abs(here.lon - c.boxCentre.lon) < unchangedDeg &&
        range == c.boxRange) {
        return;
    }
    c.boxRange = range;
    c.boxCentre = here;
    RtBox box;
    const double halfHeight = range * kmPerNm / kmPerDegree;
    box.top = here.lat + halfHeight;
    box.bottom = here.lat - halfHeight;
    box.left = gf_destinationPoint(here, -g_pi / 2, range * ftPerNm).lon;
    box.right = gf_destinationPoint(here, g_pi / 2, range * ftPerNm).lon;
    gf_clampQueryBox(box, here);
    c.liveBox = box;
}
