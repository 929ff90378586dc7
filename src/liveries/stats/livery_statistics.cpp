/*
 * Counts liveries for the log and reacts to categories that turn out empty. gf_logCategoryLiveries
 * collects the type and title pairs of one category from the passenger and cargo views, logs their
 * numbers and passes the sorted codes to gf_logTypeCodes, which also feeds the fallback lists. If
 * there are no pairs, the category is marked in g_emptyCategories and its setting, if it has one,
 * is switched off. The mark outlives the call, so that gf_disableEmptyCategoryBoxes can act on it
 * later.
 */
#include "liveries/stats/livery_statistics.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_format.h"
#include "liveries/aircraft_types.h"
#include "liveries/index/livery_index.h"
#include "liveries/index/livery_views.h"
#include "liveries/stats/category_fallbacks.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view lf_genericAirline = "ZZZ";

// The traffic setting a category without liveries switches off, with its log line.
struct CategorySwitch {
    CheckBoxParameter* setting;
    const char* switchedOffText;
};

// Both members are null for a category without a setting of its own, such as the buzjets, so
// callers test setting before they use it.
CategorySwitch lf_categorySwitch(int category)
{
    switch (category) {
    case g_categoryRotorcraft:
        return {&g_parHelicopters, "{} temporary switched off because you do not have Helicopters installed"};
    case g_categoryHighPerf:
        return {&g_parHighPerfAircraft, "{} temporary switched off because you do not have High Perf aircraft installed"};
    case g_categoryLight:
        return {&g_parLightAircraft, "{} temporary switched off because you do not have light aircraft installed"};
    default:
        return {nullptr, nullptr};
    }
}

// The categories the last statistics found without liveries.
std::array<std::atomic<bool>, g_categoryCount> g_emptyCategories{};

using TypedTitles = std::vector<std::pair<std::string_view, std::string_view>>;  // type, title

void lf_switchOffCategory(int category)
{
    // Marked before the early return below, so categories without a setting are recorded too.
    g_emptyCategories[static_cast<std::size_t>(category)] = true;
    const CategorySwitch sw = lf_categorySwitch(category);
    if (!sw.setting) {
        return;
    }
    // Only a setting that is still on is changed, saved and logged; one that is already off just
    // gets its check box disabled.
    if (sw.setting->value) {
        sw.setting->value = false;
        sw.setting->save();
        sw.setting->setCheckMark();
        // The text is picked at run time, so fmt cannot check it while compiling and needs
        // fmt::runtime.
        gf_logLine(fmt::format(fmt::runtime(sw.switchedOffText), sw.setting->name));
    }
    sw.setting->setEnabled(false);
}

std::vector<std::string> lf_sortedTypes(const TypedTitles& pax, const TypedTitles& cargo)
{
    std::vector<std::string> codes;
    for (const TypedTitles* list : {&pax, &cargo}) {
        for (const auto& [type, title] : *list) {
            // A type comes up once per title and may be in both lists: three passenger titles and
            // one cargo title of A320 add four equal codes, which the steps below merge into one.
            codes.emplace_back(type);
        }
    }
    // std::unique drops only equal neighbours, so the sort has to come first. It also gives the
    // ascending order that the fallback lists promise.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

}  // namespace

void gf_logGenericLiveries()
{
    const auto generic = g_liveryIndex.find(lf_genericAirline);
    if (generic == g_liveryIndex.end()) {
        gf_logLine("No generic liveries");
        return;
    }
    std::vector<std::string> codes;
    for (const auto& [type, entries] : generic->second) {
        codes.push_back(type);
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    const int count = static_cast<int>(codes.size());
    gf_logLine(fmt::format("{} model{} have a generic livery", count, count == 1 ? "" : "s"));
    gf_logTypeCodes(false, false, false, codes);
}

void gf_logCategoryLiveries(int category)
{
    // The pairs hold views, not copies, so g_liveriesByType must not change until this function
    // has finished with them.
    TypedTitles pax;
    TypedTitles cargo;
    int typeCount = 0;
    for (const int kind : {g_paxLiveries, g_cargoLiveries}) {
        TypedTitles& pairs = kind == g_paxLiveries ? pax : cargo;
        for (const auto& [type, titles] : g_liveriesByType[static_cast<std::size_t>(kind)]) {
            if (gf_typeCategory(type) != category) {
                continue;
            }
            // A type found in both views counts twice, which does not matter, as the number is
            // only compared with zero.
            ++typeCount;
            for (const std::string_view title : titles) {
                pairs.emplace_back(type, title);
            }
        }
    }
    const std::string_view name = gf_categoryName(category);
    if (pax.empty() && cargo.empty()) {
        gf_logLine(fmt::format("Category {}: No livery found", name));
        lf_switchOffCategory(category);
        return;
    }
    // Takes back the mark of an earlier count that found nothing. The setting itself is not
    // switched on again here.
    g_emptyCategories[static_cast<std::size_t>(category)] = false;
    const int paxCount = static_cast<int>(pax.size());
    std::string line = fmt::format("Category {}: {} pax liverie{}", name, paxCount, paxCount == 1 ? "" : "s");
    // A category with two cargo titles and no passenger ones logs "0 pax liveries and 2 cargo
    // liveries".
    if (!cargo.empty()) {
        const int cargoCount = static_cast<int>(cargo.size());
        line += fmt::format(" and {} cargo liverie{}", cargoCount, cargoCount > 1 ? "s" : "");
    }
    gf_logLine(line);
    if (typeCount != 0) {
        // At most one of the flags is true; for the other categories the codes are just logged.
        gf_logTypeCodes(category == g_categoryLight, category == g_categoryBuzjet, category == g_categoryRotorcraft,
                        lf_sortedTypes(pax, cargo));
    }
}

void gf_disableEmptyCategoryBoxes()
{
    for (int category = 0; category < g_categoryCount; ++category) {
        const CategorySwitch sw = lf_categorySwitch(category);
        if (sw.setting && g_emptyCategories[static_cast<std::size_t>(category)]) {
            // Only the check box is touched here; the value was dealt with when the category was
            // found empty.
            sw.setting->setEnabled(false);
        }
    }
}

void gf_forgetEmptyCategories()
{
    // Each flag is stored atomically but the loop is not one step, so another thread may see some
    // flags cleared and others still set.
    for (std::atomic<bool>& empty : g_emptyCategories) {
        empty = false;
    }
}
