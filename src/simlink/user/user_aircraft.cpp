#include "simlink/user/user_aircraft.h"

#include "foundation/time/time_shift.h"

UserAircraftData g_userAircraft;
std::mutex g_userAircraftMutex;
LatLon g_userPreviousFix;
std::optional<double> g_userHalfWingspan;
UserAircraftData g_userSnapshot;
std::atomic<bool> g_userOnGround{false};
std::atomic<bool> g_userGroundKnown{false};
std::atomic<bool> g_secondTick{false};
std::atomic<std::int64_t> g_simTimeUnix{0};
std::string g_lastUserTitle;
std::string g_lastUserStand;

namespace {
// The time shift follows the simulator's clock through this source (SIM_TIME).
// Installed with the variable it reads, so no binary has one without the other.
[[maybe_unused]] const bool lf_simTimeSourceInstalled = (gf_setSimTimeSource(+[] { return g_simTimeUnix.load(); }), true);
}  // namespace

UserAircraftData gf_userAircraftCopy()
{
    std::lock_guard lock(g_userAircraftMutex);
    return g_userAircraft;
}

LatLon gf_userPosition(const UserAircraftData& data)
{
    return LatLon{data.latitude, data.longitude};
}

namespace {
constexpr std::int64_t lf_secondsPerDay = 86400;

// Leap years from year 1 up to and including the year (year >= 0).
std::int64_t lf_leapYearsThrough(std::int64_t year)
{
    return year / 4 - year / 100 + year / 400;
}
}  // namespace

std::int64_t gf_simTimeUnixOf(std::int64_t zuluYear, std::int64_t zuluDayOfYear, std::int64_t zuluTime)
{
    // 365 days a year since 1970, one more per leap year from 1970 to the year before.
    const std::int64_t leapDays = lf_leapYearsThrough(zuluYear - 1) - lf_leapYearsThrough(1969);
    const std::int64_t days = 365 * (zuluYear - 1970) + leapDays + zuluDayOfYear - 1;
    return days * lf_secondsPerDay + zuluTime;
}
