#pragma once
// The traffic reader: a thread of its own that reads the live traffic in the
// box around the user, first the history buffer once (five snapshots six
// seconds apart), then one live poll after another, pausing between requests
// as long as the service asks (rrl). Each reply's records are decoded and
// filtered (processLine) and handed to the main loop (handBatch), each batch
// with its delay. Between polls it also serves the parking plan's asks for
// parked traffic.

#include <cstdint>

// The history snapshots and their delays: buffer_4 (the oldest) 0 s, then
// 6 s more for each newer one up to buffer_0; live polls 30 s.
inline constexpr int g_historyBufferCount = 5;
inline constexpr int g_historyBufferTimeS = 6;
inline constexpr int g_historySlotDelayS = 6;
inline constexpr int g_livePollDelayS = 30;

// The thread body, started by the run phase after the weather reader and the
// QNH wait. It ends on the traffic client's stop flag (status 9999, quietly)
// or on a failure, which stops the weather reader too and ends in
// gf_readerStopped (a restart on status 401).
void gf_trafficReaderThread();
