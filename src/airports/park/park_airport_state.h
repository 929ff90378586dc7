#pragma once
// The park airport: the one airport at a time whose stands are filled with
// static aircraft and at which stand use is learned, and the stand lock.
//
// The stand lock g_standsMutex guards the stand list g_stands (the vector, the
// stands' ids and positions), the user-stand cache of the closest-stand
// lookup, g_parkAirport, g_reservedStand, and the park-airport list
// g_parkAirports with its file airports/my_park_airports.txt. Every change of
// these on the main-loop thread and every access from another thread holds
// it; the main-loop thread's own reads need no lock. Writers build a new list
// or file content without the lock (no reader waits for a download or a file)
// and hold it only to swap the result in.
//
// Lock order: the stand lock is taken before the traffic-buffer lock, the
// window's status lock and the log's lock, and never while one of them is
// held. It is not recursive: code holding it calls the stand searches without
// taking it again.

#include "airports/airport_list.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

// What the loaded airport parking file says of itself.
struct AirportFileInfo {
    std::string airportName;   // parameter airport_name
    std::string publisher;     // parameter publisher
    std::int32_t altitude = 0;  // feet, parameter altitude
    // Where this airport's learned file is read from and saved to
    // (gf_learnedFilePath of the file's location and publisher); empty: it has none.
    std::filesystem::path learnedFile;
    // Why the learned file was not read whole (gf_readLearned); the save
    // leaves it as it is then. Empty: read whole, or there is none.
    std::string learnedFileNotWhole;
};

struct QualityFactors {
    std::int32_t qfReal = -1;  // 0 to 100; -1: unknown, or no stand has options
    std::int32_t qfSoft = -1;
};

extern std::mutex g_standsMutex;

// The current park airport; an empty code: none. Under the stand lock.
extern AirportInfo g_parkAirport;
// The loaded file's own information. Main-loop thread.
extern AirportFileInfo g_parkAirportFile;
// The stand reserved for the user's aircraft (the park-airport list names it); empty: none. Under the stand lock.
extern std::string g_reservedStand;
// A park airport was chosen; its file is loaded by the next tick.
extern std::atomic<bool> g_reloadParkAirport;
// The loaded file, or its learned file, is hand-made.
extern std::atomic<bool> g_apfHandmade;
// The loaded file's quality factors. Main-loop thread.
extern QualityFactors g_parkQualityFactors;
// The file's RT_traffic_week parameter, 0 when absent; only shown.
extern std::atomic<std::int32_t> g_rtTrafficWeek;
// Learned changes since the file was loaded; above 0 the learned file is saved on leaving.
extern std::atomic<std::int32_t> g_learnChanges;
// Soft learning is allowed at this airport.
extern std::atomic<bool> g_softLearningAllowed;
// g_apfLoaded and g_parkParamsChanged, which the window shares, are in shell/window/window_requests.h.

// Before a restart of the run: forgets the park airport, its file, its stands
// and the park-airport list (under the stand lock) and clears the pending
// load, the soft-learning mark and the learned changes. The reserved stand
// stays: every load sets it anew.
void gf_resetParkAirportState();
