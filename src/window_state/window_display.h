#pragma once
// Setters of the window's display fields for the parts of the program that own
// the state shown. The painter reads only the window's record (texts under its
// status lock, the rest as atomics), never another thread's state: the owners
// copy what the window shows in here when it changes. Each setter stores the
// value and asks for a repaint of the area that shows it. Any thread.

#include <cstdint>
#include <string>

// The park airport's display name (code, and IATA code in parentheses), or the
// empty text when no park airport is set: the park panel shows only while one is.
void gf_showParkAirport(std::string displayName);
// The stand reserved for the user's aircraft at the park airport; empty: none.
void gf_showReservedStand(std::string stand);
// The traffic-week value of the loaded airport parking file ("wk=").
void gf_showTrafficWeek(std::int32_t week);
// The number of stands of the loaded airport parking file.
void gf_showStandCount(std::int32_t count);
// The loaded file's publisher, and whether the file (or its learned file) is hand-made (" (h)").
void gf_showParkFilePublisher(std::string publisher, bool handmade);
// The quality factors of the loaded file as the park panel shows them ("qf: ").
void gf_showQualityText(std::string text);
// The learned changes since the file was loaded ("# updates: ").
void gf_showLearnUpdates(std::int32_t count);
// The third party airport files copied into the off-line learning folder, and that folder (UTF-8).
void gf_showTbloAirports(std::int32_t count, std::string folder);
// The number of scanned liveries.
void gf_showLiveryCount(std::int64_t count);
// The files of the selected simulator's simaddon and thirdparty airport folders.
void gf_showAirportFileCounts(std::int32_t simaddonCount, std::int32_t thirdpartyCount);
// The counted aircraft: live ones in the simulator and not parked, parked live
// ones, static ones in the simulator. Repaints only what changed.
void gf_showAircraftCounts(std::int32_t liveCount, std::int32_t parkedLiveCount, std::int32_t parkedStaticCount);
