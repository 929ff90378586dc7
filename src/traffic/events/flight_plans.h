#pragma once
// AI flight plans: a small AceXML .pln file naming the departure and the
// destination of a created live aircraft, one per simulator object, in one
// folder under the settings folder. With MSFS 2020 the file is handed to the
// simulator for the object; with 2024 it is only written.

#include "traffic/records/aircraft_record.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The folder of the files, set by gf_createFlightPlanFolder.
extern std::filesystem::path g_flightPlanFolder;

// The run phase, before the simulator link starts: the folder (and the settings
// folder) created where missing; true when it is a folder. A failed file-system
// operation throws.
bool gf_createFlightPlanFolder();
// The exit: the folder removed with everything in it; a failure is only logged.
void gf_removeFlightPlanFolder();

// "{objectId}.pln"
std::string gf_flightPlanFileName(std::uint32_t objectId);
// The eight lines (CR LF ends) of the plan: IFR for categories 1 to 3, else VFR.
std::string gf_flightPlanText(const AircraftRecord& aircraft);
// Writes the plan over the file; false when it could not be written.
bool gf_writeFlightPlan(const std::filesystem::path& path, const AircraftRecord& aircraft);
// The object's file deleted when it exists (a failed removal throws).
void gf_deleteFlightPlan(std::uint32_t objectId);
