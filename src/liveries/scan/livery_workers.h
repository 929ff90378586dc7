#pragma once
// The livery scan's per-file tasks: each reads one aircraft.cfg and returns
// the liveries it defines, in the order made. They touch only their own file,
// the report collectors and the scan's title set, so many run at a time. The
// scan driver runs each on a worker thread holding a WorkerSlot
// (foundation/worker_throttle.h), which gives the slot back on every way out,
// so the tasks themselves do not.

#include "liveries/scan/livery_data.h"

#include <filesystem>
#include <list>
#include <string>

// General AI packages. A failure (such as a too short base_container value) is
// logged and thrown on.
std::list<LiveryData> gf_searchLiveriesinFile(int priority, const std::filesystem::path& file);
// IVAO model packages (paths holding "ivao_x-csl" or "IVAO_MTL"); failures are
// thrown on without a log line.
std::list<LiveryData> gf_searchIvaoLiveriesInFile(int priority, const std::filesystem::path& file);

// The file's folder as text: everything before its last "/" or "\"; empty when
// it has neither.
std::string gf_packageFolderOf(const std::filesystem::path& file);
