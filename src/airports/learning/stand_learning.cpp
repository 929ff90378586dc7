// The learning methods of Stand (declared in airports/files/stand.h).
#include "airports/files/stand.h"

#include "airports/files/parking_file_reader.h"
#include "foundation/log.h"
#include "traffic/lists/ghosts.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <tuple>

// The half hour is set on a local option before anything is appended, so a refused slot throws
// with the stand's list unchanged. With three options in the list the new one gets id 4, which is
// also the return value.
std::int32_t Stand::addLearnedOption(const TrafficIdentity& aircraft, bool soft, const WeekSlot& key,
                                     const std::string& callsign, const std::string& registration)
{
    StandOption option;
    // A ghost is learned under its plain callsign.
    option.cs = gf_withoutGhostMark(callsign);
    // set() refuses a half hour past 47 with std::out_of_range.
    option.halfHours.set(static_cast<std::size_t>(key.slot));
    // The id is the option's place in the list.
    option.id = static_cast<std::int32_t>(options.size()) + 1;
    // What is registered for the registration wins; the airline and type of the traffic are used
    // only when that lookup returns nothing.
    std::tie(option.airline, option.type) =
        gf_registeredAirlineType(registration).value_or(std::pair{aircraft.airline, aircraft.type});
    option.reg = registration;
    option.day = key.day;
    option.learned = true;
    option.soft = soft;
    options.push_back(std::move(option));
    return options.back().id;
}

bool Stand::updateOption(const WeekSlot& key, std::int32_t optionId, const std::string& callsign)
{
    // Here a refused half hour ends as a warning and false, where addLearnedOption lets the
    // exception through.
    try {
        const std::string c = gf_withoutGhostMark(callsign);
        // Id 0 never matches, even when the caller passes 0.
        const auto option = std::find_if(options.begin(), options.end(),
                                         [optionId](const StandOption& o) { return o.id != 0 && o.id == optionId; });
        if (option == options.end()) {
            return false;
        }
        option->halfHours.set(static_cast<std::size_t>(key.slot));
        // Without a callsign the half hour still counts and both stored callsigns stay.
        if (c.empty()) {
            return true;
        }
        // The first callsign stays in cs and a differing one goes to coupledCs. With cs "AB1",
        // "AB2" becomes the coupled one, and a later "AB3" replaces "AB2" but not "AB1".
        if (option->cs.empty()) {
            option->cs = c;
        } else if (c != option->cs && c != option->coupledCs) {
            option->coupledCs = c;
        }
        return true;
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("Update Option exception {} {}", e.what(), gf_weekSlotText(key)));
        return false;
    }
}
