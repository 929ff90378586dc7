#pragma once
// What livery matching tells in the log: the count of live matches per
// matching step with the liveries the simulator could not create (daily and at
// the final exit), and the aircraft for which no livery was found
// (g_noMatchKeys of the live creation; every 20 minutes and at the final
// exit). Main-loop thread (the exit thread once the main loop has ended).

#include <array>

// Element i counts the live matches made by step i + 1; never reset while the process lives.
extern std::array<int, 6> g_matchStepCounts;

// The summary block: a banner, "Matches at step: ", the six counts, the failed
// types when there are any, and a closing banner.
void gf_logLiveryMatchingSummary();
// "\nNo match found for: ", every key in order and an empty line; nothing when there is no key.
void gf_logNoMatch();
