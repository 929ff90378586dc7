/*
 * Turns one entry of parkedReply, with the hex id given as the key, into parkedWork and appends a
 * copy to parkedFetched. The type and callsign are first tidied by the helper functions, then a
 * registration lookup may replace or fill them, and only the resulting type is tested against the
 * known types and the category settings. parkedWork is reused between records, so its fields are
 * rewritten or cleared on the way.
 */
#include "traffic/decoding/parked_record_decoder.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/week_slot.h"
#include "liveries/aircraft_types.h"
#include "liveries/regcode_lookup.h"
#include "traffic/decoding/hex_id.h"
#include "traffic/decoding/record_fields.h"
#include "traffic/decoding/record_position.h"
#include "traffic/realtraffic/rt_client.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr std::size_t maxRegistrationLength = 12;
constexpr std::size_t maxCallsignLength = 8;
// Keeps a wild observation time inside the 64-bit seconds.
constexpr double observedLimitS = 1e15;

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> typeSubstitutions = {{
    {"A380", "A388"},
    {"B767", "B763"},
    {"B747", "B744"},
    {"B757", "B752"},
}};

}  // namespace

void gf_substituteParkedType(std::string& type)
{
    for (const auto& [from, to] : typeSubstitutions) {
        if (type == from) {
            type = to;
            return;
        }
    }
}

void gf_cleanParkedCallsign(std::string& callsign)
{
    // The length is tested before the dot is removed: ".ABC1234" has 8 characters and becomes
    // "ABC1234", while ".ABCD1234" has 9 and is cleared.
    if (callsign == "null" || callsign.find('@') != std::string::npos ||
        callsign.find("00000") != std::string::npos || callsign.size() > maxCallsignLength) {
        callsign.clear();
    } else if (callsign.starts_with('.')) {
        callsign.erase(0, 1);
    }
}

bool gf_parkedCategoryAllowed(int category)
{
    // The first three categories are always allowed, the next three follow their settings, and a
    // category not named here is refused.
    switch (category) {
    case g_categoryBuzjet:
    case g_categoryLarge:
    case g_categoryHeavy: return true;
    case g_categoryLight: return g_parLightAircraft.value;
    case g_categoryRotorcraft: return g_parHelicopters.value;
    case g_categoryHighPerf: return g_parHighPerfAircraft.value;
    default: return false;
    }
}

void RtTrafficClient::processLine(std::string_view key)
{
    try {
        RtParkedRecord& w = parkedWork;
        const std::optional<std::uint32_t> hexid = gf_parseHexId(key);
        if (!gf_isLiveHexId(hexid)) {
            return;
        }
        w.hexid = *hexid;
        // Any number, a float truncated to whole seconds; anything else raises
        // the parser's error, logged below.
        const double observed = parkedReply.at(parkedidx::observed).get<double>();
        // The clamp must come before the cast, since converting a double outside the 64-bit range
        // is undefined. The fraction is dropped towards zero, so 1000.9 becomes 1000.
        w.observedUnix = static_cast<std::int64_t>(std::trunc(std::clamp(observed, -observedLimitS, observedLimitS)));
        w.slot = static_cast<std::uint32_t>(gf_halfHourOf(w.observedUnix));

        gf_recordTextInto(parkedReply, parkedidx::registration, w.registration);
        if (w.registration.size() > maxRegistrationLength || w.registration == "null") {
            w.registration.clear();
        }
        gf_recordTextInto(parkedReply, parkedidx::type, w.type);
        if (w.type == "0" || w.type == "ZZZZ") {
            w.type.clear();
        }
        // Runs before the lookup, so a type taken from the registration data is not substituted.
        gf_substituteParkedType(w.type);
        w.lat = gf_recordNumberOr(parkedReply, parkedidx::lat, 0);
        w.lon = gf_recordNumberOr(parkedReply, parkedidx::lon, 0);
        if (gf_isImpossiblePosition(w.lat, w.lon)) {
            return;
        }
        gf_recordTextInto(parkedReply, parkedidx::callsign, w.callsign);
        gf_cleanParkedCallsign(w.callsign);
        w.airline.clear();
        if (!w.registration.empty()) {
            std::optional<RegcodeRecord> found;
            // The variants are tried in the order given and the first one found ends the search.
            for (const std::string& variant : gf_regcodeVariants(w.registration)) {
                if (gf_findRegcodeRecord(found, variant)) {
                    break;
                }
            }
            if (found) {
                w.airline = found->airline;
                // The looked-up type replaces the record's own, even when that one was usable.
                w.type = found->type;
                // A known operator code takes precedence over the airline just set.
                if (!found->operatorCode.empty()) {
                    w.airline = found->operatorCode;
                }
                // The registration serves as callsign only when the lookup succeeded; otherwise
                // the callsign stays empty.
                if (w.callsign.empty()) {
                    w.callsign = w.registration;
                }
            }
        }
        // Must follow the lookup, which can supply the type of a record that came without one.
        if (!gf_isKnownType(w.type) || !gf_parkedCategoryAllowed(gf_typeCategory(w.type))) {
            return;
        }
        w.coupledSearched = false;
        const std::string* stand = gf_recordText(parkedReply, parkedidx::stand);
        // Only a missing or non-text stand is refused here; an empty text passes.
        if (stand == nullptr) {
            return;
        }
        w.stand = *stand;
        parkedFetched.push_back(w);
    } catch (const std::exception& e) {
        gf_logLine(fmt::format("exception in processLine: {}", e.what()));
    }
}
