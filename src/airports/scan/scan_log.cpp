/*
 * Gathers lines from several threads in one shared list, locking once for each append.
 */
#include "airports/scan/scan_log.h"

#include <utility>

std::vector<std::string> g_scanLogLines;
std::mutex g_scanLogMutex;

void gf_addScanLogLine(std::string line)
{
    const std::lock_guard lock(g_scanLogMutex);
    g_scanLogLines.push_back(std::move(line));
}
