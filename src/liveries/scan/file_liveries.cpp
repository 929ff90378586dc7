/*
 * Gathers the liveries of a file's sections and later decides which of them keep their title.
 * gf_addSectionLiveries appends liveries together with a claim that counts them, and
 * gf_settleTitleClaims walks both in step, so the two orders must agree. Titles are registered
 * under g_scannedTitlesMutex; reporting and erasing wait until it is released.
 */
#include "liveries/scan/file_liveries.h"

#include "liveries/scan/scan_reports.h"
#include "liveries/scan/title_set.h"

#include <fmt/format.h>

#include <cstdint>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

void gf_addSectionLiveries(FileLiveries& file, std::list<LiveryData> liveries, const char* takenFormat,
                           std::string_view folder, std::string_view header, std::string title)
{
    if (liveries.empty()) {
        return;
    }
    if (file.folder != folder) {
        file.folder = folder;
    }
    // The hash and the count have to be taken before the splice below, which leaves liveries
    // empty.
    const std::uint64_t hash = TitleSet::hashOf(liveries.front().title);
    file.claims.push_back({liveries.size(), takenFormat, std::string(header), std::move(title), hash});
    file.liveries.splice(file.liveries.end(), liveries);
}

std::list<LiveryData> gf_settleTitleClaims(FileLiveries&& file)
{
    // The claims' slots are fetched before the claims are settled in order,
    // all under one taking of the lock.
    std::vector<char> free(file.claims.size(), 0);
    {
        const std::lock_guard lock(g_scannedTitlesMutex);
        for (const TitleClaim& claim : file.claims) {
            g_scannedTitles.prefetch(claim.titleHash);
        }
        auto at = file.liveries.begin();
        for (std::size_t c = 0; c < file.claims.size(); ++c) {
            // at stands on the first livery of claim c: with counts 2 and 1 it visits liveries 0
            // and 2. Of two claims to one title within the file, the earlier wins.
            free[c] = g_scannedTitles.insertHashed(at->title, file.claims[c].titleHash) ? 1 : 0;
            std::advance(at, static_cast<std::ptrdiff_t>(file.claims[c].liveries));
        }
    }
    auto next = file.liveries.begin();
    for (std::size_t c = 0; c < file.claims.size(); ++c) {
        const TitleClaim& claim = file.claims[c];
        const auto end = std::next(next, static_cast<std::ptrdiff_t>(claim.liveries));
        if (free[c] != 0) {
            next = end;
            continue;
        }
        const std::string report = fmt::format(fmt::runtime(claim.takenFormat), file.folder, claim.header, claim.title);
        for (std::size_t i = 0; i < claim.liveries; ++i) {
            gf_reportIncompleteSection(report);
        }
        // erase returns the element after the range, which is the next claim's first livery.
        next = file.liveries.erase(next, end);
    }
    return std::move(file.liveries);
}
