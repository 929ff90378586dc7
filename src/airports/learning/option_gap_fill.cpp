#include "airports/learning/option_gap_fill.h"

#include "airports/files/stand_list.h"

namespace {

constexpr std::int32_t lf_lastSlotOfDay = g_halfHoursPerDay - 1;

}  // namespace

void gf_fillOptionGap(const WeekSlot& key, const TrafficIdentity& aircraft, std::int32_t gap,
                      std::int32_t standNumber, std::int32_t optionId)
{
    Stand* stand = gf_standByNumber(standNumber);
    if (stand == nullptr) {
        return;
    }
    for (std::int32_t back = gap - 1; back >= 1; --back) {
        if (!stand->updateOption(gf_halfHoursBefore(key, back), optionId, aircraft.callsign)) {
            break;
        }
    }
    stand->updateOption(key, optionId, aircraft.callsign);
}

void gf_fillOptionGapAcrossMidnight(const WeekSlot& key, const TrafficIdentity& aircraft, bool switchAtMidnight,
                                    std::int32_t newOptionId, std::int32_t gap, std::int32_t standNumber,
                                    std::int32_t optionId)
{
    Stand* stand = gf_standByNumber(standNumber);
    if (stand == nullptr) {
        return;
    }
    std::int32_t currentId = optionId;
    std::string callsign;
    for (std::int32_t back = gap - 1; back >= 1; --back) {
        const WeekSlot previous = gf_halfHoursBefore(key, back);
        if (!stand->updateOption(previous, currentId, callsign)) {
            return;
        }
        if (previous.slot == lf_lastSlotOfDay && switchAtMidnight) {
            currentId = newOptionId;
            callsign = aircraft.callsign;
        }
    }
}
