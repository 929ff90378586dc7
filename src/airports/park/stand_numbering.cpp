/*
 * Numbers the stands, then compares every pair of them to list the overlaps; the numbering has to
 * come first.
 */
#include "airports/park/stand_numbering.h"

#include "foundation/geo.h"

#include <cstdint>

namespace {

// Two stands overlap when their radii reach past the distance with this margin.
constexpr double lf_overlapMargin = 1.1;

}  // namespace

void gf_numberStands(std::vector<Stand>& stands)
{
    std::int32_t number = 0;
    for (Stand& stand : stands) {
        stand.number = ++number;
    }
}

void gf_findStandNeighbours(std::vector<Stand>& stands)
{
    for (Stand& a : stands) {
        a.neighbours.clear();
        const LatLon at{a.lat, a.lon};
        for (const Stand& b : stands) {
            // A stand is told from itself by number alone, so the numbers must be unique.
            if (b.number == a.number) {
                continue;
            }
            // Two radii of 0.02 overlap at distance 0.03 (0.04 > 0.033) but not at 0.04 (0.04 <
            // 0.044).
            if (a.radius + b.radius > lf_overlapMargin * gf_distanceNm(at, LatLon{b.lat, b.lon})) {
                a.neighbours.push_back(b.number);
            }
        }
        if (a.neighbours.empty()) {
            // clear() keeps the capacity; swapping with a new vector gives the memory back.
            std::vector<std::int32_t>().swap(a.neighbours);
        } else {
            a.neighbours.shrink_to_fit();
        }
    }
}
