/*
 * Chooses between the present time and the RealTraffic data time, and derives the clock text and
 * the slots from that choice. The readers go through gf_trafficClockSeconds, which asks the
 * installed source anew at each call; without a source the default state selects the present.
 */
#include "foundation/time/traffic_clock.h"

#include "foundation/time/clock.h"
#include "foundation/log.h"
#include "foundation/time/utc_time.h"

#include <atomic>
#include <cmath>
#include <string_view>

std::atomic<bool> g_timeShiftActive{false};

namespace {

std::atomic<RtClockSource> g_rtClockSource{nullptr};

// The positions rely on gf_utcTimeString putting the weekday in the first three characters and the
// time at 11 to 18.
constexpr std::size_t clockTextPos = 11;  // "hh:mm:ss" in the UTC time text
constexpr std::size_t clockTextLength = 8;
constexpr std::size_t weekdayLength = 3;

std::int32_t lf_decodeDay(std::string_view day)
{
    static constexpr std::string_view days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Monday gives 1 and Sunday 7; 0 is left for a text that is no weekday, which is logged.
    for (std::int32_t i = 0; i < 7; ++i) {
        if (day == days[i]) {
            return i + 1;
        }
    }
    gf_logLine(std::string("lf_decodeDay") + " ?  " + std::string(day));
    return 0;
}

}  // namespace

void gf_setRtClockSource(RtClockSource source)
{
    g_rtClockSource = source;
}

bool gf_isReadableDataTime(double seconds)
{
    // NaN fails both comparisons, so it counts as unreadable.
    return seconds >= 0 && seconds <= g_latestDataTimeS;
}

std::int64_t gf_trafficClockSeconds(bool* shifted)
{
    const RtClockSource source = g_rtClockSource;
    const RtClockState rt = source != nullptr ? source() : RtClockState{};
    const bool useDataTime =
        rt.professional && g_timeShiftActive && rt.dataTime != 0 && gf_isReadableDataTime(rt.dataTime);
    if (shifted != nullptr) {
        *shifted = useDataTime;
    }
    // The range test above keeps this cast within 64 bits; a data time of 1.9 gives second 1.
    return useDataTime ? static_cast<std::int64_t>(std::trunc(rt.dataTime)) : gf_nowUnixSeconds();
}

std::string gf_clockText()
{
    bool shifted = false;
    const std::int64_t t = gf_trafficClockSeconds(&shifted);
    std::string text = gf_utcTimeString(t).substr(clockTextPos, clockTextLength);
    return shifted ? "<<< " + text : text;
}

std::int32_t gf_currentHalfHour()
{
    return gf_halfHourOf(gf_trafficClockSeconds());
}

WeekSlot gf_currentWeekSlot()
{
    // One reading of the clock for both halves, so they never straddle a boundary.
    const std::int64_t t = gf_trafficClockSeconds();
    const std::string text = gf_utcTimeString(t);
    return WeekSlot{lf_decodeDay(std::string_view(text).substr(0, weekdayLength)), gf_halfHourOf(t)};
}
