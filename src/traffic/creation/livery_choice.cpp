/*
 * Settles which livery title a live aircraft gets: the one it holds already, else the one cached
 * under its key, else a fresh result of matchLivery, which is then cached. A false return leaves
 * the key without a cache entry.
 */
#include "traffic/creation/livery_choice.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/matching/create_failures.h"
#include "traffic/records/ai_aircraft.h"

#include <fmt/format.h>

std::unordered_map<std::int32_t, std::string_view> g_liveryTitleCache;
std::set<std::string, std::less<>> g_noMatchKeys;

bool AiAircraft::chooseLivery()
{
    if (!liveryTitle.empty()) {
        return true;
    }
    if (const auto cached = g_liveryTitleCache.find(key); cached != g_liveryTitleCache.end()) {
        if (gf_isFailedLiveryTitle(cached->second)) {
            // Dropping the failed title lets control fall through to matchLivery, so the key can
            // get a fresh one.
            g_liveryTitleCache.erase(cached);
        } else {
            liveryTitle = cached->second;
            // As the matching sets it for the title: a new record of the same hex id starts without it.
            reverseThrust = liveryTitle.find(g_reverseThrustTitleMark) != std::string_view::npos;
            if (g_parLog.value && !hasSavedHeading) {
                gf_logLine(fmt::format("          {} =c= {}", reportLine(), liveryTitle));
            }
            return true;
        }
    }
    matchLivery();
    if (liveryTitle.empty()) {
        return false;
    }
    g_liveryTitleCache.insert_or_assign(key, liveryTitle);
    return true;
}
