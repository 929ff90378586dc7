#pragma once
// The add-on airport scan's report: lines from the scan's walk and from all
// its worker tasks, in the order they arrive, written to
// output/info/AirportsScanLog.txt after the walk.

#include <mutex>
#include <string>
#include <vector>

// Room reserved at the start of a scan, in lines.
inline constexpr std::size_t g_scanLogReserveLines = 2048;

// Changed only under g_scanLogMutex; the driver reads and empties it after
// every task has ended.
extern std::vector<std::string> g_scanLogLines;
// Held only while one line is appended; no other lock is taken under it.
extern std::mutex g_scanLogMutex;

// Appends one line (a line holding line breaks spreads over several lines of the file).
void gf_addScanLogLine(std::string line);
