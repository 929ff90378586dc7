#pragma once
// The traffic clock: the time the traffic belongs to. It is the present UTC
// time, or the RealTraffic data time while a time shift is in force with a
// professional session and a live record has been decoded.

#include "foundation/time/week_slot.h"

#include <atomic>
#include <cstdint>
#include <string>

// A time shift of more than 0 minutes is in force (set by gf_setTimeShift).
extern std::atomic<bool> g_timeShiftActive;

// What the traffic clock needs of the RealTraffic side.
struct RtClockState {
    bool professional = false;  // the session's licence is professional
    double dataTime = 0;        // service time (seconds) of the last decoded live record; 0 when none
};
using RtClockSource = RtClockState (*)();
// The last data time read as a time: 2100-01-01 00:00:00 UTC, in seconds.
inline constexpr double g_latestDataTimeS = 4102444800.0;
// A data time from outside that the clock can read: 0 (none) up to the year 2100.
bool gf_isReadableDataTime(double seconds);
// The RealTraffic client installs its source once; without one the clock is the present.
void gf_setRtClockSource(RtClockSource source);

// The traffic clock in seconds since 1970; shifted tells whether the data time was used.
std::int64_t gf_trafficClockSeconds(bool* shifted = nullptr);
// "hh:mm:ss" of the traffic clock, prefixed "<<< " when it is the data time.
std::string gf_clockText();
// The half-hour slot of the traffic clock.
std::int32_t gf_currentHalfHour();
// The week slot of the traffic clock.
WeekSlot gf_currentWeekSlot();
