#pragma once
// Filling the half hours of a stay on a stand that was last sighted a few
// half hours (gap, 1 to 5) before key: the gap - 1 half hours between are
// set, oldest first. Nothing happens when no stand has the number.
// Main-loop thread.

#include "foundation/time/week_slot.h"
#include "traffic/records/traffic_identity.h"

#include <cstdint>

// A stay within one day: the half hours between and then key itself go into
// the option with the aircraft's callsign; the first that fails ends it.
void gf_fillOptionGap(const WeekSlot& key, const TrafficIdentity& aircraft, std::int32_t gap,
                      std::int32_t standNumber, std::int32_t optionId);
// A stay across midnight: the previous day's half hours go into optionId
// without a callsign; with switchAtMidnight the key's day's half hours go
// into newOptionId with the aircraft's callsign. key itself is not set. The
// first half hour that fails ends it.
void gf_fillOptionGapAcrossMidnight(const WeekSlot& key, const TrafficIdentity& aircraft, bool switchAtMidnight,
                                    std::int32_t newOptionId, std::int32_t gap, std::int32_t standNumber,
                                    std::int32_t optionId);
