/*
 * Splits the switch in two: the request deletes the scan file at once and raises a flag, while the
 * reset empties the tables in memory later. Clearing g_scannedLiveriesProcessed is what lets
 * gf_processScannedLiveries build again instead of skipping.
 */
#include "liveries/index/livery_index_reset.h"

#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "liveries/index/livery_index.h"
#include "liveries/index/livery_processing.h"
#include "liveries/index/livery_views.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/stats/category_fallbacks.h"
#include "liveries/stats/livery_statistics.h"
#include "liveries/stats/similar_types.h"
#include "window_state/window_requests.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

void gf_requestLiveryIndexReset()
{
    std::error_code ec;
    // A file that does not exist is no error here, so ec is set only when the removal itself
    // failed; the reset is still requested then.
    std::filesystem::remove(g_liveriesScannedFile(), ec);
    if (ec) {
        gf_logWarning(fmt::format("{} could not be removed: {}", g_liveriesScannedFile().string(), ec.message()));
    }
    g_liveryResetPending = true;
}

void gf_resetLiveryIndex()
{
    // The holders of views first, the owner of the titles last.
    g_regcodeTitles.clear();
    g_specialLiveryTitles.clear();
    g_paxLiveriesByAirline.clear();
    g_cargoLiveriesByAirline.clear();
    for (TypeTitleViews& byType : g_liveriesByType) {
        byType.clear();
    }
    gf_clearLiveryIndex();
    gf_emptySimilarTypes();
    gf_emptyCategoryFallbacks();
    gf_forgetEmptyCategories();
    g_scannedLiveriesProcessed = false;
}
