#include "liveries/scan/file_liveries.h"

#include "liveries/scan/scan_reports.h"

#include <iterator>
#include <mutex>
#include <utility>

void gf_addSectionLiveries(FileLiveries& file, std::list<LiveryData> liveries, std::string takenReport)
{
    if (liveries.empty()) {
        return;
    }
    file.claims.push_back({liveries.size(), std::move(takenReport)});
    file.liveries.splice(file.liveries.end(), liveries);
}

std::list<LiveryData> gf_settleTitleClaims(FileLiveries&& file)
{
    for (std::string& line : file.fixLines) {
        gf_reportFix(std::move(line));
    }
    auto next = file.liveries.begin();
    for (TitleClaim& claim : file.claims) {
        const auto end = std::next(next, static_cast<std::ptrdiff_t>(claim.liveries));
        bool free = false;
        {
            const std::lock_guard lock(g_scannedTitlesMutex);
            free = g_scannedTitles.insert(next->title);
        }
        if (free) {
            next = end;
            continue;
        }
        for (std::size_t i = 0; i < claim.liveries; ++i) {
            gf_reportIncompleteSection(claim.takenReport);
        }
        next = file.liveries.erase(next, end);
    }
    return std::move(file.liveries);
}
