/*
 * Runs the builders of the matching tables in the order in which they depend on each other, behind
 * one flag that makes a repeated start-up keep the tables it has. The read-back fills
 * g_scannedLiveries first and then takes the same path as a fresh scan.
 */
#include "liveries/index/livery_processing.h"

#include "foundation/log.h"
#include "liveries/aircraft_types.h"
#include "liveries/index/livery_index.h"
#include "liveries/index/livery_views.h"
#include "liveries/regcodes/inline_regcodes.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/scan/liveries_file.h"
#include "liveries/scan/livery_data.h"
#include "liveries/stats/category_fallbacks.h"
#include "liveries/stats/livery_statistics.h"
#include "liveries/stats/similar_types.h"
#include "window_state/window_display.h"

#include <fmt/format.h>

std::atomic<bool> g_scannedLiveriesProcessed{false};

void gf_processScannedLiveries()
{
    if (g_scannedLiveriesProcessed) {
        gf_logLine("Processing scanned liveries skipped; already done in previous start-up");
        // The start-up has enabled every category box again.
        gf_disableEmptyCategoryBoxes();
        return;
    }
    gf_logLine("\nProcessing scanned liveries");
    gf_showLiveryCount(static_cast<std::int64_t>(g_scannedLiveries.size()));
    // The index has to be complete before either set of view maps is built, because their views
    // point into its strings.
    gf_buildLiveryIndex();
    gf_buildAirlineLiveryMaps();
    gf_collectInlineRegcodes();
    gf_readRegcodeTitles();
    gf_logLine(fmt::format("{} registration codes", g_regcodeTitles.size()));
    gf_buildTypeLiveryMaps();
    gf_logLine(fmt::format("{} airlines, {} pax aircraft models and {} cargo aircraft models", g_liveryIndex.size(),
                           g_liveriesByType[g_paxLiveries].size(), g_liveriesByType[g_cargoLiveries].size()));
    gf_buildSimilarTypes();
    gf_logGenericLiveries();
    gf_emptyCategoryFallbacks();
    for (int category = 0; category < g_categoryCount; ++category) {
        gf_logCategoryLiveries(category);
    }
    // Set only after every step has returned, so a build left by an exception does not count as
    // done.
    g_scannedLiveriesProcessed = true;
}

void gf_readBackLiveries()
{
    gf_readLiveriesXml();
    gf_processScannedLiveries();
    // The index owns its own titles, so the views stay valid when the list is emptied.
    g_scannedLiveries.clear();
}
