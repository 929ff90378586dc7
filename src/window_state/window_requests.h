#pragma once
// Flags and values the window shares with the main loop and the traffic side.
// The GUI thread sets the request flags; the main loop serves them and clears
// them (exchange(false)), so the GUI thread never waits for it. Everything here
// is an atomic: several threads read it.

#include <atomic>
#include <cstdint>

// "Re-read": re-read the park-airport list; the "Re-read" button and the
// DESTINATION box stay disabled until it has been served.
extern std::atomic<bool> g_rereadRequest;
// "Flush static": remove every static aircraft.
extern std::atomic<bool> g_flushStaticRequest;
// The park airport's learned settings changed: its learned file is saved when the airport is left.
extern std::atomic<bool> g_parkParamsChanged;
// The value RT_PARKTRAFFIC_ONLY was last switched to, for the next static-parking reload.
extern std::atomic<bool> g_parkTrafficOnlySwitched;
// The parking controls are locked while a static parking plan is computed.
extern std::atomic<bool> g_parkingControlsLocked;
// A two-step reload of the static parking is asked for.
extern std::atomic<bool> g_reloadRequested;
// The simulator was switched: the restart empties the livery index once the other threads stopped.
extern std::atomic<bool> g_liveryResetPending;
// MATCHING_DEPTH was raised: forget the aircraft that found no livery.
extern std::atomic<bool> g_matchingDepthChanged;
// Show the object id of the callsign typed into CALLSIGN_2_OBJECTID.
extern std::atomic<bool> g_showObjectIdRequest;
// The callsign block changed (set by the callsign block of the traffic side).
extern std::atomic<bool> g_blockCallsignRequest;

// State owned by the start-up, the main loop and the static parking that the
// window reads or writes.
// Seconds counted by the main loop's once-a-second task (0 when the loop starts).
extern std::atomic<std::int32_t> g_loopSeconds;
// The working copy of MAX_LIVE.
extern std::atomic<std::int32_t> g_currentMaxLive;
// LATERAL_RANGE as it was when the automatic range was switched on (nautical miles).
extern std::atomic<std::int32_t> g_manualLateralRange;
// The automatic range is on and at 10 nautical miles.
extern std::atomic<bool> g_autoRangeAt10;
// An airport parking file is loaded for the park airport.
extern std::atomic<bool> g_apfLoaded;
