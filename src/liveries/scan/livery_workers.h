#pragma once
// The livery scan's per-file tasks: each reads one aircraft.cfg and returns
// the liveries it defines, in the order made, with their title claims
// (file_liveries.h), which the walk settles in walk order; the walk keeps each
// task's fix lines with its result (FixLineCapture, scan_reports.h). They touch
// only their own file and the report collectors, so many run at a time. The walk runs each on a worker thread holding a WorkerSlot
// (foundation/worker_throttle.h), which gives the slot back on every way out,
// so the tasks themselves do not.

#include "liveries/scan/file_liveries.h"

#include <filesystem>
#include <string>

// General AI packages. A failure (such as a too short base_container value) is
// logged and thrown on.
FileLiveries gf_searchLiveriesinFile(int priority, const std::filesystem::path& file);
// IVAO model packages (paths holding "ivao_x-csl" or "IVAO_MTL"); failures are
// thrown on without a log line.
FileLiveries gf_searchIvaoLiveriesInFile(int priority, const std::filesystem::path& file);

// The file's folder as text: everything before its last "/" or "\"; empty when
// it has neither.
std::string gf_packageFolderOf(const std::filesystem::path& file);
