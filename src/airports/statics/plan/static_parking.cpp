/*
 * Builds a park airport's static parking plan from start to finish. It empties the lists and marks
 * of the former plan, places parked traffic, fills the remaining places from learned options
 * unless only parked traffic is wanted, trims and sorts the plan, and carries out the removals
 * noted on the way. The order matters, because the placement steps test their newcomers against
 * the live ids, the stand marks and the plan entries set before them.
 */
#include "airports/statics/plan/static_parking.h"

#include "airports/files/stand_list.h"
#include "airports/parked/parked_live_list.h"
#include "airports/statics/adjustments/static_stayers.h"
#include "airports/statics/placement/learned_fill.h"
#include "airports/statics/placement/parked_placement.h"
#include "airports/statics/plan/plan_preparation.h"
#include "airports/statics/plan/seen_live_ids.h"
#include "airports/statics/plan/static_plan.h"
#include "airports/statics/plan/static_removals.h"
#include "airports/statics/plan/wanted_static_count.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_format.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "window_state/control_groups.h"
#include "traffic/parked/parked_traffic.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::size_t parkedLiveRoom = 64;

void lf_forgetMeanHours(std::atomic<float>& shown)
{
    // -1 stands for no value; exchange stores it and returns the old one, so the panel is
    // repainted only when a value was showing.
    if (shown.exchange(-1.0F) != -1.0F) {
        gf_repaintArea(WindowArea::ParkPanel);
    }
}

}  // namespace

void gf_calculateStaticParking()
{
    const WeekSlot ws = gf_logTrafficDay();
    gf_showStatus(g_staticParkingStatus, false);
    g_staticPlan.clear();
    g_staticPlan.reserve(g_staticPlanRoom);
    g_staticStayers.clear();
    g_staticStayers.reserve(g_staticStayersRoom);
    g_parkedLiveList.clear();
    g_parkedLiveList.reserve(parkedLiveRoom);
    lf_forgetMeanHours(g_window.meanLiveParkHours);
    lf_forgetMeanHours(g_window.meanStaticHours);
    g_window.softOptionsUsed = false;
    gf_repaintArea(WindowArea::ParkPanel);
    gf_refreshSeenLiveIds();
    gf_clearStandMarks();
    gf_reserveUserStands();
    gf_enableParkingControls();

    // When the fetch reports false no parked traffic is placed, but the learned fill below can
    // still run.
    if (gf_fetchParkedTraffic()) {
        gf_placeAllParkedTraffic();
    }
    const bool parkTrafficOnly = g_parRtParktrafficOnly.value;
    if (parkTrafficOnly) {
        gf_sortPlanByOffset(false);
    } else {
        const auto fromPt = static_cast<std::int32_t>(g_staticPlan.size());
        gf_logLine(fmt::format("{} parking position{} from PT", fromPt, gf_plural(fromPt)));
        const std::int64_t wanted = gf_wantedStaticCount();
        // With 40 wanted and 15 from parked traffic, 25 places are left to fill; with 40 or more
        // placed already, the learned options are not searched.
        if (wanted - fromPt > 0) {
            gf_fillFromLearned(ws, wanted, fromPt);
        }
        // Smallest offsets first puts the longest parked at the back, where the loop takes the
        // surplus: 43 entries with 40 wanted lose the three with the largest offsets.
        gf_sortPlanByOffset(true);
        while (static_cast<std::int64_t>(g_staticPlan.size()) > wanted) {
            g_staticPlan.pop_back();
        }
    }
    // Done before the test for an empty plan, so that noted removals are carried out even when
    // nothing is to be created.
    gf_executeStaticRemovals();

    const auto count = static_cast<std::int64_t>(g_staticPlan.size());
    const auto stands = static_cast<std::int64_t>(g_stands.size());
    // 30 positions on 120 stands give 25; without stands the result is 0 instead of a division by
    // zero.
    const std::int64_t percent =
        stands > 0 ? std::llround(static_cast<double>(count * 100) / static_cast<double>(stands)) : 0;
    if (count == 0) {
        gf_logLine("no parking positions found");
        gf_unlockParkingControls();
        return;
    }
    if (parkTrafficOnly) {
        gf_logLine(fmt::format("{} positions from RT parktraffic only\n", count));
    } else {
        gf_logLine(fmt::format("{} positions ({}% vs wanted {}%, with Max fit={} hours)\n", count, percent,
                               g_parParkingPercentage.value.load(), gf_halfHourHoursText(g_parMaxFit.value)));
    }
    // Turns the ascending order used for trimming around, so that creation, which takes from the
    // back, begins with the smallest offset.
    gf_sortPlanByOffset(false);
    gf_lockParkingControls();
}
