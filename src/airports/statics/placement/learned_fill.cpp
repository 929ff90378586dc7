/*
 * Fills the plan in two stages, real options and then soft ones, both run by gf_fitSearch. Finds
 * travel through two lists: lastFinds for the offset being searched and keptFinds for those before
 * it, so that only the widest offset is thinned by chance. The plan receives the finds at the very
 * end. The real search must run first, since it resets the soft reach and the soft marker that a
 * soft search then sets.
 */
#include "airports/statics/placement/learned_fill.h"

#include "airports/learning/fit_reach.h"
#include "airports/statics/placement/stand_search.h"
#include "airports/statics/plan/plan_preparation.h"
#include "airports/statics/plan/random_order.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"

#include <fmt/format.h>

#include <string>

namespace {

void lf_logFound(const WeekSlot& ws, bool soft, std::int32_t found, std::int32_t offset)
{
    if (found <= 0) {
        return;
    }
    const std::string days = g_parWeek.value ? std::string(", week") : fmt::format(", day {}", ws.day);
    gf_logLine(fmt::format("{} {} position{} found, Max fit={} hours{}{} fit: {} hour", found, soft ? "soft" : "real",
                           found > 1 ? "s" : "", gf_halfHourHoursText(g_parMaxFit.value), days,
                           fmt::format(", hh:{} or {} hrs", ws.slot, gf_halfHourHoursText(ws.slot)), gf_halfHourHoursText(offset)));
}

void lf_showSoftMarker(bool on)
{
    // The exchange returns the old state, so the panel is repainted only when the marker changes.
    if (g_window.softOptionsUsed.exchange(on) != on) {
        gf_repaintArea(WindowArea::ParkPanel);
    }
}

void lf_appendAll(std::vector<StandCandidate>& to, std::vector<StandCandidate>& from)
{
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
}

// Every earlier offset's find stays; the last offset's are drawn to fill what is still wanted.
void lf_thin(std::int64_t wanted, std::int32_t count, std::vector<StandCandidate>& lastFinds,
             std::vector<StandCandidate>& keptFinds)
{
    // With 10 wanted, 4 counted already, 3 kept and 5 last finds, the surplus is 3 + 5 + 4 - 10 =
    // 2: two of the five go at random and the total is 10.
    const auto surplus = static_cast<std::int64_t>(keptFinds.size() + lastFinds.size()) + count - wanted;
    if (surplus > 0) {
        gf_dropRandomFinds(surplus, lastFinds);
    }
    lf_appendAll(keptFinds, lastFinds);
    // Takes effect when dropping all the last finds was not enough. Soft finds stand behind the
    // real ones in the list, so they are cut first.
    while (!keptFinds.empty() && static_cast<std::int64_t>(keptFinds.size()) + count > wanted) {
        keptFinds.pop_back();
    }
}

}  // namespace

bool gf_fitSearch(const WeekSlot& ws, bool soft, std::int64_t wanted, std::vector<StandCandidate>& lastFinds,
                  std::vector<StandCandidate>& keptFinds)
{
    const std::int32_t before = gf_countPlannedStands();
    const std::int32_t maxFit = g_parMaxFit.value;
    std::int32_t i = 0;
    bool reached = false;
    while (true) {
        gf_searchStands(ws, soft, i, lastFinds, keptFinds);
        // Tested before the finds are moved, so that on success lastFinds still holds this
        // offset's finds alone, ready for thinning.
        if (gf_countPlannedStands() >= wanted) {
            reached = true;
            break;
        }
        lf_appendAll(keptFinds, lastFinds);
        // The test follows the search, so the offset MAX_FIT itself is still searched, and with
        // MAX_FIT 0 one pass is made.
        if (i >= maxFit) {
            break;
        }
        ++i;
    }
    if (soft) {
        g_softFitReach = i;
    } else {
        g_realFitReach = i;
        g_softFitReach = -1;
    }
    // Only the stands this search added count, so a soft search after a real one does not report
    // or mark the real finds as its own.
    const std::int32_t found = gf_countPlannedStands() - before;
    lf_logFound(ws, soft, found, i);
    lf_showSoftMarker(soft && found > 0);
    return reached;
}

void gf_dropRandomFinds(std::int64_t n, std::vector<StandCandidate>& finds)
{
    // Shuffling first makes cutting from the end a random draw; n larger than the list just
    // empties it.
    gf_shuffleWithThreadRng(finds);
    for (std::int64_t k = 0; k < n && !finds.empty(); ++k) {
        finds.pop_back();
    }
}

void gf_fillFromLearned(const WeekSlot& ws, std::int64_t wanted, std::int32_t count)
{
    std::vector<StandCandidate> lastFinds;
    std::vector<StandCandidate> keptFinds;
    lastFinds.reserve(g_findsRoom);
    keptFinds.reserve(g_findsRoom);
    if (gf_fitSearch(ws, false, wanted, lastFinds, keptFinds)) {
        lf_thin(wanted, count, lastFinds, keptFinds);
    }
    // lastFinds is empty here whether or not the real search reached its goal, and keptFinds holds
    // the real finds, to which the soft ones are added.
    if (static_cast<std::int64_t>(keptFinds.size()) + count < wanted &&
        (g_parParkSoft.value || g_parParkFake.value)) {
        if (gf_fitSearch(ws, true, wanted, lastFinds, keptFinds)) {
            lf_thin(wanted, count, lastFinds, keptFinds);
        }
    }
    for (const StandCandidate& f : keptFinds) {
        // The false marks the entry as not from parked traffic, so the static made from it goes
        // through the learned checks in later adjustments. Creation takes entries from the back,
        // so the plan still needs sorting after this.
        g_staticPlan.push_back(StaticPlanEntry{0, f.offset, f.airline, f.type, f.standNumber, f.cs, f.coupledCs, f.reg,
                                               false, f.useCs});
    }
}
