#include "airports/learning/option_gap_fill.h"

#include "airports/files/stand_list.h"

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
        // The switch goes by the half hour's day: a stay sighted last at 47
        // has no previous half hour at 47, and its first half hours of the
        // new day must not go into the previous day's option (the update
        // does not look at days).
        if (switchAtMidnight && previous.day == key.day) {
            currentId = newOptionId;
            callsign = aircraft.callsign;
        }
        if (!stand->updateOption(previous, currentId, callsign)) {
            return;
        }
    }
}
