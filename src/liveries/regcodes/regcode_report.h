#pragma once
// The report of the registration-code files, output/info/OfflineRegcodes.txt:
// what the registration-code file and every offline file added, replaced or
// refused. Rebuilt at every build of the livery index.

#include "foundation/log.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

extern std::vector<std::string> g_offlineRegcodeReport;

// The format filled with the warning prefix "===> " and then the arguments.
template <typename... Args>
std::string gf_formatPrefixed(std::string_view format, const Args&... args)
{
    return fmt::format(fmt::runtime(format), g_warningPrefix, args...);
}

// Deletes an old report file and writes the report when it holds lines, with
// its log line and the count of special liveries.
void gf_writeOfflineRegcodeReport();
