#include "airports/learning/option_learning.h"

#include "airports/files/stand_list.h"
#include "airports/learning/learn_changes.h"
#include "airports/learning/option_gap_fill.h"
#include "foundation/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// The longest stay, in half hours since the last sighting, whose half hours between are filled.
constexpr std::int32_t lf_gapMax = 5;

enum class Gap { none, sameDay, acrossMidnight };

struct GapFound {
    Gap kind = Gap::none;
    std::int32_t halfHours = 0;
};

// How far the last sighting lies before key. On the same day only a later
// half hour counts: a sighting late in the day never makes an earlier key of
// the same day a short stay.
GapFound lf_findGap(const WeekSlot& sighting, const WeekSlot& key)
{
    for (std::int32_t i = 1; i <= lf_gapMax; ++i) {
        if (sighting.day == key.day && sighting.slot + i == key.slot) {
            return {Gap::sameDay, i};
        }
        if (key.day == gf_nextDay(sighting.day) && key.slot + g_halfHoursPerDay - sighting.slot == i) {
            return {Gap::acrossMidnight, i};
        }
    }
    return {};
}

// The option an aircraft's sighting extends: enabled, of the key's day, with
// its registration, real or soft. An empty registration names no aircraft, so
// a soft option then needs the same airline and type too.
std::optional<std::size_t> lf_findOption(const Stand& stand, const AircraftRecord& aircraft, const WeekSlot& key,
                                         bool soft)
{
    const auto it = std::find_if(stand.options.begin(), stand.options.end(), [&](const StandOption& o) {
        return o.id != 0 && o.day == key.day && o.reg == aircraft.registration && o.soft == soft &&
               (!aircraft.registration.empty() || (o.airline == aircraft.airline && o.type == aircraft.type));
    });
    if (it == stand.options.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - stand.options.begin());
}

bool lf_learned()
{
    gf_countLearnChange();
    return true;
}

bool lf_addOption(std::int32_t standNumber, const AircraftRecord& aircraft, bool fill, const WeekSlot& key,
                  bool depart, bool soft)
{
    if (g_stands.empty()) {
        return false;
    }
    Stand* stand = gf_standByNumber(standNumber);
    if (stand == nullptr) {
        return false;
    }
    StandSightings& sightings = soft ? stand->softSightings : stand->realSightings;
    const auto hexId = static_cast<std::uint32_t>(aircraft.key);
    const auto forget = [&] {
        if (depart) {
            sightings.erase(hexId);
        }
    };
    const std::optional<std::size_t> found = lf_findOption(*stand, aircraft, key, soft);
    if (!found) {
        const std::int32_t id = stand->addLearnedOption(aircraft, soft, key, aircraft.callsign, aircraft.registration);
        // An earlier sighting stays as it is.
        sightings.try_emplace(hexId, StandSighting{key, id});
        return lf_learned();
    }
    StandOption& option = stand->options[*found];
    // test() and set() refuse a half hour past 47 with std::out_of_range.
    if (option.halfHours.test(static_cast<std::size_t>(key.slot))) {
        forget();
        return false;
    }
    if (!option.learned) {
        return false;
    }
    option.halfHours.set(static_cast<std::size_t>(key.slot));
    const std::int32_t optionId = option.id;
    if (!fill) {
        forget();
        return lf_learned();
    }
    const auto sighting = sightings.find(hexId);
    if (sighting == sightings.end()) {
        if (!depart) {
            sightings.emplace(hexId, StandSighting{key, optionId});
        }
        return lf_learned();
    }
    if (sighting->second.slot == key) {
        forget();
        return lf_learned();
    }
    const GapFound gap = lf_findGap(sighting->second.slot, key);
    if (gap.kind == Gap::sameDay) {
        gf_fillOptionGap(key, aircraft, gap.halfHours, standNumber, optionId);
        sighting->second.slot = key;
    } else if (gap.kind == Gap::acrossMidnight) {
        // The previous day's half hours belong to the option the aircraft was
        // sighted with (of that day), the current day's to the current day's
        // option found above. A second option of this day would hold the same
        // half hour of leaving and be dropped as a duplicate, with its half
        // hours, when the learned file is read again.
        gf_fillOptionGapAcrossMidnight(key, aircraft, true, optionId, gap.halfHours, standNumber,
                                       sighting->second.optionId);
        sighting->second = StandSighting{key, optionId};
    }
    // Without a short gap the sighting keeps its old key.
    forget();
    return lf_learned();
}

}  // namespace

bool gf_addRealOption(std::int32_t standNumber, const AircraftRecord& aircraft, bool fill, const WeekSlot& key,
                      bool depart)
{
    if (aircraft.registration.empty() || aircraft.callsign.empty()) {
        return false;
    }
    try {
        return lf_addOption(standNumber, aircraft, fill, key, depart, false);
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("Add real option exception, hh_now: {}, {}", key.slot, e.what()));
        return false;
    }
}

bool gf_addSoftOption(std::int32_t standNumber, const AircraftRecord& aircraft, bool fill, const WeekSlot& key)
{
    try {
        return lf_addOption(standNumber, aircraft, fill, key, false, true);
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("Add soft option exception, hh_now: {}, {}", key.slot, e.what()));
        return false;
    }
}
