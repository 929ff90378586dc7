#pragma once
// Choosing an airport as the park airport and loading its parking file: the
// stands with what was learned there, whether soft learning may add to them,
// the user's stand remembered in the park-airport list and the stand kept
// free for the user. Main-loop thread; every change of the park airport, the
// stand list, the reserved stand and the park-airport list holds the stand lock.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Airports learned this well, with at least this many stands, learn no soft options.
inline constexpr std::int32_t g_softLearningQualityLimit = 45;
inline constexpr std::size_t g_softLearningStandLimit = 20;

// The airport of the airport list with this code becomes the park airport
// (logged "The park airport is {}", shown on the park panel); false, and
// nothing changes, for a code the list does not hold.
bool gf_setParkAirport(std::string_view code);

// Whether soft learning is allowed at an airport of this real quality factor and stand count.
bool gf_softLearningAllowedAt(std::int32_t qfReal, std::size_t standCount);

// Loads the park airport's file into g_stands (gf_readApf). Returns "" when it
// was loaded, else the text to show: "{ICAO} not found" when the airport has
// no file (nothing else changes), or the loader's refusal. After a load, loaded
// or not, the park panel shows whether the file is valid and its airport name,
// and the learned changes count from 0. A loaded file also decides soft
// learning (forbidden at well-learned large airports: LEARN_SOFT is then
// switched off for this run, unticked and disabled, and the learned file will
// keep that), puts the user's stand into the park-airport list (a new first
// entry when the list does not start with this airport) and finds the
// reserved stand among the stands. Filesystem errors of the file search are
// thrown.
std::string gf_loadParkAirport();
