#include "airports/stands/stand_candidates.h"

#include "airports/files/stand_list.h"
#include "airports/learning/option_tests.h"
#include "airports/park/park_airport_state.h"
#include "airports/stands/stand_fit.h"
#include "foundation/thread_rng.h"
#include "liveries/aircraft_types.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

enum class StandClass {
    heli,        // every stand with heli
    ramp,        // every stand with ramp
    rampClass,   // ramp, neither cargo nor heli
    gateClass,   // neither ramp, cargo nor heli
    cargo,       // cargo without heli
    anyButHeli,  // every stand without heli
};

struct Pass {
    StandClass standClass;
    bool fitTest;      // the aircraft must fit the stand
    bool fittingRank;  // size rank in size steps; else the loose rank
    bool freeNow;      // no enabled option holds the key's half hour
};

constexpr std::int32_t lf_startRank = 100;
constexpr std::string_view lf_privateAirline = "PVT";

constexpr Pass lf_fitting(StandClass c)
{
    return Pass{c, true, true, true};
}
constexpr Pass lf_loose(StandClass c)
{
    return Pass{c, false, false, true};
}
// Any time: the fit test of a fitting pass, the size rank of a loose one.
constexpr Pass lf_anyTime(StandClass c)
{
    return Pass{c, true, false, false};
}

bool lf_inClass(const Stand& s, StandClass c)
{
    switch (c) {
    case StandClass::heli: return s.heli;
    case StandClass::ramp: return s.ramp;
    case StandClass::rampClass: return s.ramp && !s.cargo && !s.heli;
    case StandClass::gateClass: return !s.ramp && !s.cargo && !s.heli;
    case StandClass::cargo: return s.cargo && !s.heli;
    case StandClass::anyButHeli: return !s.heli;
    }
    return false;
}

bool lf_freeAt(const Stand& s, const WeekSlot& key)
{
    return std::none_of(s.options.begin(), s.options.end(), [&key](const StandOption& o) {
        return o.id != 0 && o.day == key.day && o.halfHours.test(static_cast<std::size_t>(key.slot));
    });
}

// The gates first at airports whose code begins with "K"; elsewhere mostly.
bool lf_gatesFirst()
{
    if (g_parkAirport.code.starts_with('K')) {
        return true;
    }
    return g_threadRng() % 100 >= g_rampFirstPercent;
}

std::vector<Pass> lf_passesFor(const AircraftRecord& aircraft)
{
    if (aircraft.category == g_categoryRotorcraft) {
        return {lf_fitting(StandClass::heli), lf_fitting(StandClass::ramp), lf_anyTime(StandClass::heli),
                lf_anyTime(StandClass::ramp)};
    }
    if (aircraft.cargo) {
        return {lf_fitting(StandClass::cargo), lf_loose(StandClass::cargo), lf_fitting(StandClass::anyButHeli),
                lf_loose(StandClass::anyButHeli)};
    }
    if (aircraft.category == g_categoryLight || aircraft.category == g_categoryBuzjet ||
        aircraft.airline == lf_privateAirline) {
        return {lf_fitting(StandClass::rampClass), lf_loose(StandClass::rampClass)};
    }
    const bool gatesFirst = lf_gatesFirst();
    const StandClass first = gatesFirst ? StandClass::gateClass : StandClass::rampClass;
    const StandClass other = gatesFirst ? StandClass::rampClass : StandClass::gateClass;
    return {lf_fitting(first), lf_loose(first), lf_fitting(other), lf_loose(other)};
}

struct Candidate {
    std::vector<Stand>::iterator stand;
    std::int32_t sizeRank = 0;
    std::int32_t match = 0;
};

void lf_runPass(const Pass& pass, const WeekSlot& key, const AircraftRecord& aircraft,
                std::vector<Candidate>& candidates)
{
    std::int32_t bestRank = lf_startRank;
    std::int32_t bestMatch = 0;
    for (auto it = g_stands.begin(); it != g_stands.end(); ++it) {
        if (!lf_inClass(*it, pass.standClass) || (pass.fitTest && !gf_fitsStand(aircraft.halfSpan, *it)) ||
            (pass.freeNow && !lf_freeAt(*it, key))) {
            continue;
        }
        const std::int32_t rank = pass.fittingRank ? gf_fittingSizeRank(aircraft.halfSpan, it->radius)
                                                   : gf_looseSizeRank(aircraft.halfSpan, it->radius);
        const std::int32_t match = gf_hasMatchingOption(it->options, aircraft.callsign, aircraft) ? 1 : 0;
        // The bar rises as the walk goes: a stand later in the list must be as good as the best before it.
        if (rank <= bestRank && match >= bestMatch) {
            candidates.push_back(Candidate{it, rank, match});
            bestRank = rank;
            bestMatch = match;
        }
    }
}

// One of the best candidates, each with the same chance.
std::vector<Stand>::iterator lf_drawBest(const std::vector<Candidate>& candidates)
{
    const auto better = [](const Candidate& a, const Candidate& b) {
        return a.match != b.match ? a.match > b.match : a.sizeRank < b.sizeRank;
    };
    const Candidate& top = *std::min_element(candidates.begin(), candidates.end(), better);
    std::vector<std::vector<Stand>::iterator> best;
    for (const Candidate& c : candidates) {
        if (c.match == top.match && c.sizeRank == top.sizeRank) {
            best.push_back(c.stand);
        }
    }
    if (best.size() == 1) {
        return best.front();
    }
    return best[g_threadRng() % best.size()];
}

}  // namespace

std::vector<Stand>::iterator gf_standCandidates(const WeekSlot& key, const AircraftRecord& aircraft, bool soft)
{
    std::vector<Candidate> candidates;
    for (const Pass& pass : lf_passesFor(aircraft)) {
        lf_runPass(pass, key, aircraft, candidates);
        if (!candidates.empty()) {
            return lf_drawBest(candidates);
        }
    }
    if (soft && g_stands.size() <= g_smallAirportStands) {
        return gf_standCandidates(gf_halfHourAfter(key), aircraft, false);
    }
    return g_stands.end();
}
