/*
 * Enters the ATC ids of the scanned liveries into g_regcodeTitles and collects the clashes between
 * them. The walk in gf_collectInlineRegcodes hands each livery with an ATC id to
 * lf_addInlineRegcode, which changes the livery itself when its id is already taken. The clash
 * file is written after the walk, and only if there were clashes.
 */
#include "liveries/regcodes/inline_regcodes.h"

#include "foundation/files/text_files.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "liveries/index/livery_index.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/scan/livery_data.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Enters one livery's ATC id; a clash is described in clashes and clears the ATC id.
void lf_addInlineRegcode(LiveryData& livery, std::vector<std::string>& clashes)
{
    // The table stores views, so it must be given the index's own title and not the text in the
    // livery, which may not live as long.
    const std::string_view title = gf_findLiveryTitle(livery.title);
    if (title.empty()) {
        gf_logWarning(fmt::format("sys error: livery \"{}\" for a [{}] with regcode {} not available", livery.title,
                                  livery.airlineTypeText(), livery.atcId));
        return;
    }
    const auto [it, inserted] = g_regcodeTitles.try_emplace(livery.atcId, title);
    // Two liveries with the same title and the same ATC id agree, so this is no clash and both
    // keep the id.
    if (inserted || it->second == title) {
        return;
    }
    clashes.push_back(fmt::format("[{}] {} \"{}\" => in use by \"{}\"", livery.airlineTypeText(), livery.atcId,
                                  livery.title, it->second));
    // Cleared last, because the message above still needs the id.
    livery.atcId.clear();
}

}  // namespace

void gf_collectInlineRegcodes()
{
    std::vector<std::string> clashes;
    for (LiveryData& livery : g_scannedLiveries) {
        if (!livery.atcId.empty()) {
            lf_addInlineRegcode(livery, clashes);
        }
    }
    if (clashes.empty()) {
        return;
    }
    const std::filesystem::path& file = g_inlineRegcodesFile();
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!gf_writeLines(clashes, file, &error)) {
        gf_logWarning(fmt::format("could not write {}: {}", file.string(), error));
    }
    gf_logWarning(fmt::format("{} in-line regcode clashes, see \"{}\"", clashes.size(), file.string()));
}
