#pragma once
// The keys of static aircraft: serial numbers below those of live aircraft
// (hex ids, always above 10000). Main-loop thread.
//
// The simulator link tells a static's reports by its key, and a withdrawal
// finds its static by key, so no two statics may hold one key: after 9999 the
// count starts again at 1, and a key a static in the list still holds is
// passed over. Key 0 is never given: the simulator link reads it as "none".

#include <cstdint>

inline constexpr std::int32_t g_firstStaticKey = 1;
inline constexpr std::int32_t g_lastStaticKey = 9999;

// The last serial given (0 before the first).
extern std::int32_t g_staticSerial;

// The next serial that no static in g_staticAircraft holds, stored as the
// last one given; 0 when every key is held.
std::int32_t gf_nextStaticKey();
