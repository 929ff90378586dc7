#pragma once
// The park airport as the park-airport choice leaves it, for tests of the
// traffic side.

#include "airports/park/park_airport_state.h"

#include <mutex>

namespace ztest {

inline const AirportInfo g_testEham{"EHAM", "AMS", 52.3086, 4.7639, -11};

inline void setParkAirport(const AirportInfo& airport)
{
    std::lock_guard lock(g_standsMutex);
    g_parkAirport = airport;
}

}  // namespace ztest
