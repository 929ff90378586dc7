#pragma once
// Measures of a traced track against points: the nearest approach of a
// polyline to a point, and the median and largest of a set of distances.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace motion_test {

struct TracedPosition {
    double seconds = 0;  // when it was seen
    double lat = 0;      // degrees
    double lon = 0;
};

// The nearest approach (metres) of the polyline through the positions to a point,
// measured in a plane tangent at the point (good to millimetres over a few km).
inline double nearestApproachM(const std::vector<TracedPosition>& track, double lat, double lon)
{
    constexpr double metresPerDegree = 111194.92664455873;  // 1852 m per minute of arc
    const double east = metresPerDegree * std::cos(lat * 0.017453292519943295);
    const auto x = [&](const TracedPosition& p) { return std::remainder(p.lon - lon, 360.0) * east; };
    const auto y = [&](const TracedPosition& p) { return (p.lat - lat) * metresPerDegree; };
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < track.size(); ++i) {
        const double ax = x(track[i]);
        const double ay = y(track[i]);
        best = std::min(best, std::hypot(ax, ay));
        if (i + 1 == track.size()) {
            break;
        }
        const double bx = x(track[i + 1]);
        const double by = y(track[i + 1]);
        const double dx = bx - ax;
        const double dy = by - ay;
        const double length2 = dx * dx + dy * dy;
        if (length2 > 0) {
            const double u = std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0);
            best = std::min(best, std::hypot(ax + u * dx, ay + u * dy));
        }
    }
    return best;
}

struct DistanceFigures {
    std::size_t count = 0;
    double medianM = 0;
    double largestM = 0;
};

inline DistanceFigures figuresOf(std::vector<double> distances)
{
    DistanceFigures f;
    f.count = distances.size();
    if (distances.empty()) {
        return f;
    }
    std::sort(distances.begin(), distances.end());
    const std::size_t n = distances.size();
    f.medianM = n % 2 == 1 ? distances[n / 2] : (distances[n / 2 - 1] + distances[n / 2]) / 2;
    f.largestM = distances.back();
    return f;
}

}  // namespace motion_test
