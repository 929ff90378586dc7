#include "liveries/index/livery_index.h"

#include "foundation/log.h"
#include "foundation/text/text_format.h"
#include "liveries/scan/livery_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

StringMap<TypeLiveries> g_liveryIndex;

namespace {

// Views of every title in the finished index, sorted: the registration codes
// look up tens of thousands of titles among as many liveries, which a walk
// over the index would make quadratic.
std::vector<std::string_view> lf_sortedTitles;

void lf_sortTitles()
{
    lf_sortedTitles.clear();
    for (const auto& [airline, types] : g_liveryIndex) {
        for (const auto& [type, entries] : types) {
            for (const LiveryTitleEntry& entry : entries) {
                lf_sortedTitles.push_back(entry.title);
            }
        }
    }
    std::sort(lf_sortedTitles.begin(), lf_sortedTitles.end());
    lf_sortedTitles.shrink_to_fit();
}

// Room of the working list of one airline and type, in entries.
constexpr std::size_t lf_entryRoom = 128;

// Liveries dropped per airline because its run (or a run of one of its types)
// was stored before; ordered, so the warnings come in a fixed order.
using DroppedLiveries = std::map<std::string, std::size_t, std::less<>>;

class IndexBuilder {
public:
    IndexBuilder() { entries.reserve(lf_entryRoom); }

    void add(const LiveryData& livery)
    {
        if (livery.type != type) {
            storeEntries();
            type = livery.type;
        }
        if (livery.airline != airline) {
            storeEntries();
            storeTypes();
            airline = livery.airline;
        }
        LiveryTitleEntry& entry = entries.emplace_back(LiveryTitleEntry{livery.title, livery.cargo});
        entry.title.shrink_to_fit();
    }

    void finish()
    {
        storeEntries();
        storeTypes();
        for (const auto& [code, count] : dropped) {
            gf_logWarning(fmt::format("{} liverie{} of airline {} dropped: the liveries are not grouped by airline "
                                      "and type",
                                      count, gf_plural(static_cast<int>(count)), code));
        }
    }

private:
    void storeEntries()
    {
        if (entries.empty()) {
            return;
        }
        entries.shrink_to_fit();
        // try_emplace leaves its arguments alone when the key is there already.
        if (!types.try_emplace(type, std::move(entries)).second) {
            dropped[airline] += entries.size();
        }
        entries.clear();
        entries.reserve(lf_entryRoom);
    }

    void storeTypes()
    {
        if (types.empty()) {
            return;
        }
        if (!g_liveryIndex.try_emplace(airline, std::move(types)).second) {
            for (const auto& [code, list] : types) {
                dropped[airline] += list.size();
            }
        }
        types.clear();
    }

    std::string airline;
    std::string type;
    std::vector<LiveryTitleEntry> entries;
    TypeLiveries types;
    DroppedLiveries dropped;
};

}  // namespace

void gf_buildLiveryIndex()
{
    IndexBuilder builder;
    for (const LiveryData& livery : g_scannedLiveries) {
        builder.add(livery);
    }
    builder.finish();
    lf_sortTitles();  // the index holds its titles in place from now on
}

void gf_clearLiveryIndex()
{
    lf_sortedTitles = {};
    g_liveryIndex.clear();
}

std::string_view gf_findLiveryTitle(std::string_view title)
{
    const auto it = std::lower_bound(lf_sortedTitles.begin(), lf_sortedTitles.end(), title);
    return it != lf_sortedTitles.end() && *it == title ? *it : std::string_view();
}

bool gf_airlineHasType(std::string_view airline, std::string_view type)
{
    const auto it = g_liveryIndex.find(airline);
    return it != g_liveryIndex.end() && it->second.contains(type);
}
