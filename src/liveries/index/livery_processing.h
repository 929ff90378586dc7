#pragma once
// Turning the scanned liveries into the tables of livery matching: the index
// with its views, the registration-code titles, the similar types and the
// livery statistics. Once per process, on the start-up thread, after a scan or
// the read-back of output/LiveriesScanned.xml; again only after the simulator
// switch has emptied the tables (gf_resetLiveryIndex).

#include <atomic>

// The tables have been built in this process.
extern std::atomic<bool> g_scannedLiveriesProcessed;

// Builds every table from g_scannedLiveries (sorted) and shows the livery count;
// a second call in the process only logs that it skips.
void gf_processScannedLiveries();
// A start without a scan: reads output/LiveriesScanned.xml (its user errors
// 51, 52 and 53 are raised), processes the liveries and empties the list.
void gf_readBackLiveries();
