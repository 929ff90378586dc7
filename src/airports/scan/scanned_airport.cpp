#include "airports/scan/scanned_airport.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view lf_suffixes = "abcdef";

bool lf_inGroup(std::string_view id, std::string_view base)
{
    if (id == base) {
        return true;
    }
    return id.size() == base.size() + 1 && id.starts_with(base) && lf_suffixes.find(id.back()) != std::string_view::npos;
}

}  // namespace

void gf_suffixDuplicateStands(std::vector<ScannedStand>& stands)
{
    for (;;) {
        const auto first = std::find_if(stands.begin(), stands.end(), [](const ScannedStand& s) { return s.duplicateId; });
        if (first == stands.end()) {
            return;
        }
        const std::string base = first->id.substr(0, first->id.size() - 1);
        std::vector<ScannedStand*> group;
        for (ScannedStand& stand : stands) {
            if (lf_inGroup(stand.id, base)) {
                stand.duplicateId = false;
                group.push_back(&stand);
            }
        }
        first->duplicateId = false;  // also when its name fell out of the group's form
        std::stable_sort(group.begin(), group.end(),
                         [](const ScannedStand* a, const ScannedStand* b) { return a->radiusM > b->radiusM; });
        for (std::size_t i = 0; i < group.size(); ++i) {
            group[i]->id = i == 0 ? base : base + lf_suffixes[std::min(i - 1, lf_suffixes.size() - 1)];
        }
    }
}
