#include "liveries/scan/livery_data.h"

#include "liveries/scan/scan_reports.h"

#include <fmt/format.h>

#include <map>
#include <tuple>
#include <utility>

std::list<LiveryData> g_scannedLiveries;
TitleSet g_scannedTitles;
std::mutex g_scannedTitlesMutex;

namespace {

bool lf_registerTitle(const std::string& title)
{
    const std::lock_guard lock(g_scannedTitlesMutex);
    return g_scannedTitles.insert(title);
}

}  // namespace

LiveryData::LiveryData(int priority, std::string airline, std::string type, bool cargo, std::string title,
                       std::string atcId, bool unique)
{
    if (unique && !lf_registerTitle(title)) {
        return;
    }
    this->airline = std::move(airline);
    this->type = std::move(type);
    this->title = std::move(title);
    this->atcId = std::move(atcId);
    this->priority = priority;
    this->cargo = cargo;
}

bool LiveryData::operator==(const LiveryData& other) const
{
    return title == other.title && airline == other.airline && type == other.type && atcId == other.atcId &&
           cargo == other.cargo;
}

bool LiveryData::operator<(const LiveryData& other) const
{
    return std::tie(airline, type, atcId, title) < std::tie(other.airline, other.type, other.atcId, other.title);
}

std::string LiveryData::airlineTypeText() const
{
    return fmt::format("{:3} {:4}", airline, type);
}

std::uint64_t gf_removeLowerPriorityLiveries()
{
    // The smallest priority per airline and type first, then one pass that
    // removes the rest: the same liveries go as when each one is compared with
    // the whole list, without a walk over the list per livery.
    // The keys are copies: a view would dangle once its livery is erased.
    std::map<std::pair<std::string, std::string>, int> smallest;
    for (const LiveryData& livery : g_scannedLiveries) {
        const auto [it, inserted] = smallest.try_emplace({livery.airline, livery.type}, livery.priority);
        if (!inserted && livery.priority < it->second) {
            it->second = livery.priority;
        }
    }
    const std::size_t before = g_scannedLiveries.size();
    for (auto it = g_scannedLiveries.begin(); it != g_scannedLiveries.end();) {
        if (it->priority > smallest.at({it->airline, it->type})) {
            g_skippedOnPriorityLines.push_back(fmt::format("{} \"{}\"", it->airlineTypeText(), it->title));
            it = g_scannedLiveries.erase(it);
        } else {
            ++it;
        }
    }
    return before - g_scannedLiveries.size();
}
