/*
 * Turns a traffic identity into a full aircraft record and formats the record's texts. The longer
 * texts are put together from the shorter ones, so a changed width in one carries through to the
 * report line and the no-match key. The builder copies the identity first, because span and motion
 * values are then looked up by its type.
 */
#include "traffic/records/aircraft_record.h"

#include "foundation/geo.h"
#include "liveries/aircraft_types.h"
#include "traffic/records/category_values.h"

#include <fmt/format.h>

namespace {

constexpr std::string_view unusableCallsign = "@@@@@@@@";
constexpr std::size_t callsignMaxChars = 8;
constexpr std::size_t airlineChars = 3;
constexpr std::int32_t builtCategory = 2;
constexpr double rotationPitchJitterPercent = 2.5;
constexpr double climbPitchJitterPercent = 5.0;

bool lf_isUpper(char c)
{
    // A plain range test accepts ASCII letters only, whatever the locale, and is well defined for
    // negative char values.
    return c >= 'A' && c <= 'Z';
}

bool lf_isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::string AircraftRecord::airlineTypeText() const
{
    return fmt::format("{:3} {:4}", airline, type);
}

std::string AircraftRecord::routeText() const
{
    if (origin.empty() && destination.empty()) {
        // Eight blanks match the width of two three-letter codes with the arrow, 3 + 2 + 3, so
        // columns stay aligned.
        return std::string(8, ' ');
    }
    return fmt::format("{:3}->{:3}", origin, destination);
}

std::string AircraftRecord::callsignText() const
{
    // Pads to eight characters but never cuts: a longer callsign comes out whole and shifts what
    // follows.
    return fmt::format("{:8}", callsign);
}

std::string AircraftRecord::callsignRegTypeText() const
{
    return callsignText() + fmt::format(" {} {}", registration, airlineTypeText());
}

std::string AircraftRecord::reportLine() const
{
    return fmt::format("{} {:8} {} {}", callsignText(), registration, routeText(), airlineTypeText());
}

std::string AircraftRecord::noMatchKey() const
{
    return airlineTypeText() + " " + registration;
}

bool AircraftRecord::hasUsableCallsign() const
{
    return !callsign.empty() && callsign != unusableCallsign && callsign.size() <= callsignMaxChars;
}

bool AircraftRecord::airlineFromCallsign()
{
    // The length test comes first so that index 3 exists: "ABC1" gives "ABC", while "ABC" and
    // "AB12" are rejected.
    if (callsign.size() <= airlineChars || !lf_isUpper(callsign[0]) || !lf_isUpper(callsign[1]) ||
        !lf_isUpper(callsign[2]) || !lf_isDigit(callsign[3])) {
        return false;
    }
    airline = callsign.substr(0, airlineChars);
    return true;
}

AircraftRecord gf_aircraftFromTraffic(const TrafficIdentity& source)
{
    AircraftRecord record;
    // Assigns only the identity part; the record's other fields keep their defaults until set
    // below.
    static_cast<TrafficIdentity&>(record) = source;
    record.category = builtCategory;
    record.halfSpan = gf_halfWingspanNm(record.type);
    // The type's category only chooses the values here; the caller stores the category.
    const CategoryValues& values = gf_categoryValues(gf_typeCategory(record.type));
    record.flareTicks = values.flareTicks;
    record.touchdownTicks = values.touchdownTicks;
    record.runTicks = values.runTicks;
    record.rotationTicks = values.rotationTicks;
    // The table holds degrees and the record radians; the jitter is applied to the degrees,
    // separately for each pitch.
    record.rotationPitch = gf_randomizePercent(values.rotationPitchDeg, rotationPitchJitterPercent) * g_degToRad;
    record.climbPitch = gf_randomizePercent(values.climbPitchDeg, climbPitchJitterPercent) * g_degToRad;
    return record;
}
