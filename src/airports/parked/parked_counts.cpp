/*
 * One pass over an aircraft list gathers both the count and the summed parking time of the
 * aircraft that a predicate accepts. The count goes back to the caller, and the mean goes to the
 * window only on request.
 */
#include "airports/parked/parked_counts.h"

#include "airports/parked/parked_aircraft.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/week_slot.h"
#include "window_state/main_window.h"
#include "traffic/tick/traffic_state.h"

#include <atomic>
#include <vector>

namespace {

// Keeps the sum in whole half hours and converts to hours only when asked, so no rounding builds
// up while adding.
class MeanHours {
public:
    void add(const WeekSlot& parkedSlot, const WeekSlot& now)
    {
        sum_ += gf_weekSlotDistance(now, parkedSlot);
        ++count_;
    }
    float hours() const { return gf_meanParkedHours(sum_, count_); }
    std::int32_t count() const { return count_; }

private:
    std::int64_t sum_ = 0;
    std::int32_t count_ = 0;
};

// The counted aircraft of a list, parked from their parked slots to the traffic clock's half hour.
template <class Aircraft, class Counted>
MeanHours lf_meanOf(const std::vector<Aircraft>& list, Counted counted)
{
    const WeekSlot now = WeekSlot::fromPacked(g_weekSlotNow.load());
    MeanHours mean;
    for (const Aircraft& a : list) {
        if (counted(a)) {
            mean.add(a.parkedSlot, now);
        }
    }
    return mean;
}

// Written only when it changed; then the park panel is repainted.
void lf_show(std::atomic<float>& shown, float hours)
{
    // The exact comparison is enough here: the same sum and count give the same float, so an
    // unchanged mean causes no repaint.
    if (shown.load() != hours) {
        shown = hours;
        gf_repaintArea(WindowArea::ParkPanel);
    }
}

}  // namespace

float gf_meanParkedHours(std::int64_t sumHalfHours, std::int32_t count)
{
    if (count <= 0) {
        return 0.0F;
    }
    // Three aircraft with 12 half hours in all give 12 / 6 + 0.5 = 2.5 hours.
    return static_cast<float>(sumHalfHours) / (2.0F * static_cast<float>(count)) + 0.5F;
}

std::int32_t gf_countStatics(bool showMean)
{
    const MeanHours mean = lf_meanOf(g_staticAircraft, gf_isPresentStatic);
    // With WEEK on the shown mean keeps its previous value, while the count is still returned.
    if (showMean && !g_parWeek.value) {
        lf_show(g_window.meanStaticHours, mean.hours());
    }
    return mean.count();
}

std::int32_t gf_countParkedLive(bool showMean)
{
    const MeanHours mean = lf_meanOf(g_liveAircraft, gf_isParkedLive);
    if (showMean) {
        lf_show(g_window.meanLiveParkHours, mean.hours());
    }
    return mean.count();
}
