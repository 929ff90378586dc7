#pragma once
// The add-on airport scan: walks the simulator's package folders for scenery
// (BGL) files with airports, reads each on a worker task of its own (at most
// as many at once as the machine has hardware threads), and leaves a link file
// or a generated airport parking file for every add-on airport it finds. The
// report goes to output/info/AirportsScanLog.txt; then the generated third
// party files that suit off-line learning are copied into the TBLO folder.
// Runs on the start-up thread.

#include "foundation/worker_throttle.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Paths this long (in characters, as the simulator's platform counts them) or
// longer are passed over.
inline constexpr std::size_t g_scanPathLengthLimit = 250;

// Scans the folders given, then the selected simulator's Official (MSFS 2020
// only) and Community folders, which it appends to folders. True when a link
// or generated file was written. File-system errors of the root folders and of
// the TBLO step are thrown.
bool gf_scanAddonAirports(std::vector<std::string>& folders);

// Walks one root folder; an empty name is ignored, and a missing folder or a
// file gives a status line.
void gf_scanAirportFolder(const std::string& folder);

// Whether the walk passes over a path: 250 characters or more, or a folder
// word of packages that hold no airports ("aircraft", "simobjects", ...) in
// the part below the root folder.
bool gf_skipScanPath(std::string_view path, std::string_view rootFolder);

// Test seam: the task each usable scenery file gets (nullptr: gf_toParkingPositions).
using AirportScanTask = void (*)(const std::filesystem::path& path, WorkerSlot slot);
void gf_setAirportScanTaskForTest(AirportScanTask task);
