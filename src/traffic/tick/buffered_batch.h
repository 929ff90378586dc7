#pragma once
// The feed of the buffered traffic batch (the one handed over without delay)
// into intake, at the traffic tick's pace: a batch starts at most every 2
// seconds, checked every 100 ms, and is then worked off from its last record to
// its first, one record per tick, or two when it held more than 150 records.
// Everything here is under g_trafficBufferMutex, with g_trafficBuffer.

#include <cstdint>

extern std::int64_t g_bufferTicks;     // ticks since the last batch was started
extern std::int64_t g_bufferLeft;      // records of the batch still to be taken in
extern bool g_bufferTwoPerTick;

inline constexpr std::int64_t g_bufferStartAfterTicks = 200;
inline constexpr std::int64_t g_bufferStartCheckTicks = 10;
inline constexpr std::int64_t g_bufferTwoPerTickAbove = 150;

// One tick's step of the feed; takes g_trafficBufferMutex, and intake runs under it.
void gf_feedBufferedBatch();
// The buffer and the delayed batches emptied and the feed's counters back to
// their start; the caller holds g_trafficBufferMutex.
void gf_clearHandedOverTrafficLocked();
