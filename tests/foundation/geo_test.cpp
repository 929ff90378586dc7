/*
 * The geographic functions are checked against values that can be worked out by hand. Positions
 * are in degrees, bearings in radians clockwise from north, and distances in nautical miles or,
 * for the destination point, in feet. The cases gather where such formulas tend to break: the
 * 180th meridian, the poles, opposite points of the globe and equal points. The random function is
 * tested with a fixed seed of the thread's generator.
 */
#include "foundation/geo.h"
#include "foundation/thread_rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

TEST(Geo, DistanceAndBearingAgainstKnownValues)
{
    // One degree of a great circle is 60 miles, so a quarter circle is 90 * 60 = 5400. Bearings
    // run from 0 to below two pi, which is why due west is 3 * pi / 2 and not a negative angle.
    // Two equal points give bearing 0.
    const struct {
        LatLon a;
        LatLon b;
        double distanceNm;
        double bearingRad;
    } cases[] = {
        {{0, 0}, {0, 1}, 60.0, g_pi / 2},
        {{0, 0}, {1, 0}, 60.0, 0.0},
        {{0, 0}, {0, -1}, 60.0, 3 * g_pi / 2},
        {{0, 0}, {-1, 0}, 60.0, g_pi},
        {{52.3086, 4.7639}, {52.3086, 4.7639}, 0.0, 0.0},
        {{0, 179.5}, {0, -179.5}, 60.0, g_pi / 2},  // east across the 180th meridian
        {{0, 0}, {0, 180}, 10800.0, g_pi / 2},      // half the great circle
        {{60, 0}, {60, 180}, 3600.0, 0.0},          // over the pole
        {{0, 0}, {45, 90}, 5400.0, g_pi / 4},       // a quarter circle, setting off north-east
        {{45, 90}, {0, 0}, 5400.0, 3 * g_pi / 2},   // and back, setting off due west
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(gf_distanceNm(c.a, c.b), c.distanceNm, 0.1) << c.a.lat << "," << c.a.lon;
        EXPECT_NEAR(gf_bearingRad(c.a, c.b), c.bearingRad, 1e-3) << c.a.lat << "," << c.a.lon;
    }
}

TEST(Geo, NearlyAntipodalPointsGiveAFiniteDistance)
{
    // The point opposite {10, 20} is {-10, -160}. So close to it, rounding can push the argument
    // of an inverse sine or cosine just past 1, which would give NaN instead of half the circle.
    for (double d : {0.0, 1e-9, 1e-12}) {
        const double nm = gf_distanceNm({10, 20}, {-10 + d, -160 - d});
        EXPECT_FALSE(std::isnan(nm));
        EXPECT_NEAR(nm, 10800.0, 0.01);
    }
}

TEST(Geo, DestinationPoint)
{
    const double oneNmFt = 6076.11549;
    // At the equator 12 miles are 0.2 degrees, so 179.9 east becomes 180.1, which must come out as
    // -179.9.
    const struct {
        LatLon start;
        double bearing;
        double distanceFt;
        LatLon expected;
    } cases[] = {
        {{0, 0}, 0.0, oneNmFt, {1.0 / 60, 0}},
        {{0, 0}, g_pi / 2, 60 * oneNmFt, {0, 1}},
        {{0, 179.9}, g_pi / 2, 12 * oneNmFt, {0, -179.9}},    // wraps to the west side
        {{0, -179.9}, 3 * g_pi / 2, 12 * oneNmFt, {0, 179.9}},  // and back
        {{52.3086, 4.7639}, 1.0, 0.0, {52.3086, 4.7639}},
    };
    for (const auto& c : cases) {
        const LatLon p = gf_destinationPoint(c.start, c.bearing, c.distanceFt);
        EXPECT_NEAR(p.lat, c.expected.lat, 1e-9);
        EXPECT_NEAR(p.lon, c.expected.lon, 1e-9);
        EXPECT_GE(p.lon, -180.0);
        EXPECT_LE(p.lon, 180.0);
    }
    // Going and coming back along the reverse bearing lands where it started.
    const LatLon start{52.3086, 4.7639};
    const LatLon there = gf_destinationPoint(start, 1.2, 500000);
    // The way back needs a bearing computed at the far point. Along a great circle the bearing
    // changes, so 1.2 plus half a turn would miss the start.
    const LatLon back = gf_destinationPoint(there, gf_bearingRad(there, start), 500000);
    EXPECT_NEAR(back.lat, start.lat, 1e-6);
    EXPECT_NEAR(back.lon, start.lon, 1e-6);
}

TEST(Geo, AngleDiffIsTheSignedSmallestTurn)
{
    // The result is b minus a, brought into half a turn either way: 6.2 - 0.1 = 6.1, less two pi,
    // is about -0.183. For an exact half turn the sign of the plain difference is kept.
    const struct {
        double a;
        double b;
        double expected;
    } cases[] = {
        {0.1, 6.2, -0.18318530717958605},
        {6.2, 0.1, 0.18318530717958605},
        {1.0, 2.0, 1.0},
        {2.0, 1.0, -1.0},
        {0.0, g_pi, g_pi},
        {g_pi, 0.0, -g_pi},
        {3.0, 3.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(gf_angleDiff(c.a, c.b), c.expected, 1e-12) << c.a << " " << c.b;
    }
}

TEST(Geo, RandomizePercentMovesByExactlyThePercentage)
{
    g_threadRng.seed(1);
    std::set<double> seen;
    // Ten percent of 200 is 20, so 180 and 220 are the only results allowed. With 200 draws from a
    // fixed seed both turn up.
    for (int i = 0; i < 200; ++i) {
        seen.insert(gf_randomizePercent(200, 10));
    }
    EXPECT_EQ(seen, (std::set<double>{180, 220}));

    // p <= 0 returns the value but still draws, so the sequence moves on.
    g_threadRng.seed(1);
    // The raw first draw is kept to show how the direction is chosen: an odd number goes down to
    // 180, an even one up to 220.
    const auto first = g_threadRng();
    g_threadRng.seed(1);
    EXPECT_EQ(gf_randomizePercent(200, 0), 200);
    EXPECT_EQ(gf_randomizePercent(200, -5), 200);
    g_threadRng.seed(1);
    EXPECT_EQ(gf_randomizePercent(200, 10), first % 2 == 1 ? 180 : 220);
}

TEST(Geo, IsPositionedOutsideTheOriginBox)
{
    // Positions near 0/0 count as not set. The box starts at zero in both directions, so slightly
    // negative values are already outside. A latitude of 0.0009 is inside and 0.001 is not; a
    // longitude of 0.05 is inside and 0.06 is not.
    const struct {
        LatLon p;
        bool expected;
    } cases[] = {
        {{0.0005, 0.01}, false}, {{0, 0}, false},          {{0.0009, 0.05}, false},
        {{-0.0005, 0.01}, true}, {{0.0005, 0.06}, true},   {{0.001, 0.01}, true},
        {{0.0005, -0.01}, true}, {{52.3086, 4.7639}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gf_isPositioned(c.p), c.expected) << c.p.lat << "," << c.p.lon;
    }
}
