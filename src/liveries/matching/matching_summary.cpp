/*
 * Writes two blocks to the log: the result of live matching and the aircraft left without a
 * livery. The step counts are raised by AircraftRecord::matchLivery, and the failed types come
 * from gf_failedLiveryTypeLines, which sorts the shared list in place while it is read.
 */
#include "liveries/matching/matching_summary.h"

#include "foundation/log.h"
#include "liveries/matching/create_failures.h"
#include "traffic/creation/livery_choice.h"

#include <fmt/format.h>

#include <string>
#include <vector>

std::array<int, 6> g_matchStepCounts{};

namespace {

constexpr std::int64_t lf_bannerWidth = 64;
constexpr std::int64_t lf_closingExtra = 36;  // 100 asterisks in all

}  // namespace

void gf_logLiveryMatchingSummary()
{
    std::vector<std::string> lines;
    lines.push_back(gf_banner(lf_bannerWidth, 0, true, false, "live traffic livery matching summary"));
    lines.emplace_back("Matches at step: ");
    // step is the number shown, 1 to 6, and its count sits one element lower.
    for (std::size_t step = 1; step <= g_matchStepCounts.size(); ++step) {
        lines.push_back(fmt::format("  {}: {}", step, g_matchStepCounts[step - 1]));
    }
    const std::vector<std::string> failed = gf_failedLiveryTypeLines();
    if (!failed.empty()) {
        lines.push_back(fmt::format("\nCould not be created by {}:", g_simulatorShortName));
        lines.insert(lines.end(), failed.begin(), failed.end());
    }
    lines.push_back(gf_banner(lf_bannerWidth, lf_closingExtra, false, true, ""));
    for (const std::string& line : lines) {
        gf_logLine(line);
    }
}

// The keys are only read here, so one that stays in g_noMatchKeys is logged again by the next
// call.
void gf_logNoMatch()
{
    if (g_noMatchKeys.empty()) {
        return;
    }
    gf_logLine("\nNo match found for: ");
    for (const std::string& key : g_noMatchKeys) {
        gf_logLine(key);
    }
    gf_logLine("");
}
