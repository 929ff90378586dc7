/*
 * Tries one source of liveries after another and stops at the first that sets a title. The
 * look-ups and the random pick happen in matchAirlineType and matchType of the aircraft; the code
 * here decides only their order and which of them the depth allows. The number returned names the
 * kind of match, not its place in the order.
 */
#include "liveries/matching/matching_rules.h"

#include "liveries/aircraft_types.h"
#include "liveries/regcode_lookup.h"
#include "liveries/stats/similar_types.h"

#include <string>

namespace {

constexpr int lf_registrationAirlineStep = 2;
constexpr int lf_similarTypeStep = 3;
constexpr int lf_genericStep = 4;
constexpr int lf_anyAirlineStep = 5;
constexpr int lf_anySimilarTypeStep = 6;

// Light aircraft, business jets and helicopters may fly any airline's livery.
bool lf_mayFlyAnyLivery(int category)
{
    return category == g_categoryLight || category == g_categoryBuzjet || category == g_categoryRotorcraft;
}

}  // namespace

int gf_matchByRules(AircraftRecord& a, int depth, bool emptyAirline)
{
    const std::string_view airline = a.airline;
    const std::string_view type = a.type;
    // A private aircraft takes a generic livery before one listed under its own code, at whatever
    // depth, and reports step 4 although this is tried first.
    if (airline == g_privateAirline && a.matchAirlineType({g_genericAirline, type})) {
        return lf_genericStep;
    }
    // The registration's data-base record names an operator: its airline owns the aircraft.
    const bool operated = !gf_operatorOfReg(a.registration).empty();
    // owner stays empty without an operator, so each use of it below is guarded by operated.
    const std::string owner = operated ? gf_airlineOfReg(a.registration) : std::string();
    if (!airline.empty() || emptyAirline) {
        if (a.matchAirlineType({airline, type}) || (operated && a.matchAirlineType({owner, type}))) {
            return lf_registrationAirlineStep;
        }
        if (depth >= 3) {
            // With similar types X and Y the order is airline X, airline Y, owner X, owner Y: the
            // aircraft's own airline is exhausted before the owner gets a turn.
            for (const std::string& similar : gf_similarTypesOfAirline({airline, type})) {
                if (a.matchAirlineType({airline, similar})) {
                    return lf_similarTypeStep;
                }
            }
            // The owner is tried with the similar types of the aircraft's own airline.
            if (operated) {
                for (const std::string& similar : gf_similarTypesOfAirline({airline, type})) {
                    if (a.matchAirlineType({owner, similar})) {
                        return lf_similarTypeStep;
                    }
                }
            }
        }
    }
    if (depth == 4 && a.matchAirlineType({g_genericAirline, type})) {
        return lf_genericStep;
    }
    if (depth >= 3 && lf_mayFlyAnyLivery(a.category)) {
        // At depth 3 this is the first generic try for an aircraft that is not private; a private
        // one had its try at the top.
        if (airline != g_privateAirline && a.matchAirlineType({g_genericAirline, type})) {
            return lf_genericStep;
        }
        if (a.matchType(type)) {
            return lf_anyAirlineStep;
        }
        for (const std::string& similar : gf_similarTypes(type)) {
            if (a.matchType(similar)) {
                return lf_anySimilarTypeStep;
            }
        }
    }
    return 0;
}
