// Corners on the ground, tick by tick: which corners become curves, which get a
// midpoint and which neither; the curve's samples on the quadratic curve from
// the aircraft through the corner's pull to the point after it, at an even
// pace; the heading's turn per tick within the limit; the turn rate fitted to
// the time a segment gives.

#include "traffic/motion/motion_fixture.h"

#include "traffic/motion/motion_angles.h"

#include <algorithm>
#include <cmath>

using namespace motion_test;

namespace {

constexpr double taxiKt = 12;
constexpr double legNm = 0.05;

class GroundCurve : public MotionTest {
protected:
    // Taxiing north from a, then turning by turnDeg at the corner, points due at 12 kt.
    AiAircraft& corner(double turnDeg, double firstLegNm = legNm, double secondLegNm = legNm)
    {
        const LatLon at{50.03, 8.56};
        const LatLon c = along(at, 0, firstLegNm);
        const LatLon after = along(c, turnDeg, secondLegNm);
        const std::int32_t t1 = ticksFor(firstLegNm, taxiKt);
        const std::int32_t t2 = t1 + ticksFor(secondLegNm, taxiKt);
        AiAircraft& a = put(aircraft(2, MotionState::taxi,
                                     {Pt{at, 0, taxiKt}, Pt{c, t1, taxiKt}, Pt{after, t2, taxiKt},
                                      Pt{along(after, turnDeg, legNm), t2 + ticksFor(legNm, taxiKt), taxiKt}}));
        a.heading = 0;
        g_trafficTicks = 0;
        return a;
    }
};

// Metres east and north of an origin, as the curve measures them.
struct Local {
    double east;
    double north;
};
Local local(const LatLon& origin, double lat, double lon)
{
    return Local{(lon - origin.lon) * 111132.95 * std::cos(origin.lat * g_degToRad), (lat - origin.lat) * 111132.95};
}

// The distance (metres) of a point from the quadratic curve from the origin to p2 pulled by p1.
double offCurveM(const Local& p1, const Local& p2, const Local& p)
{
    double best = 1e9;
    constexpr int n = 20000;
    for (int i = 0; i <= n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double e = 2 * u * (1 - u) * p1.east + u * u * p2.east;
        const double no = 2 * u * (1 - u) * p1.north + u * u * p2.north;
        best = std::min(best, std::hypot(e - p.east, no - p.north));
    }
    return best;
}

TEST_F(GroundCurve, WhichCornersBecomeCurvesAndWhichGetMidpoints)
{
    const struct {
        const char* name;
        double turnDeg;
        bool curve;
        bool midpoint;
    } cases[] = {
        {"a gentle corner runs as a curve", 30, true, false},
        {"a sharp corner on a short leg still runs as a curve", 100, true, false},
        {"a sharp corner on a long, slow, late leg gets a midpoint", 60, false, true},
        {"a turn of 2 degrees is flown straight", 2, false, false},
        {"a turn of 170 degrees on a short leg is neither", 170, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The short-leg cases: 37 m to the corner.
        const double first = c.turnDeg >= 100 ? 0.02 : legNm;
        AiAircraft& a = corner(c.turnDeg, first);
        const TrackPoint s = a.stream[1];
        const TrackPoint s2 = a.stream[2];
        tick();
        EXPECT_EQ(a.curve.running(), c.curve);
        const TrackPoint& target = a.stream.front();
        if (c.curve) {
            EXPECT_EQ(target.lat, s2.lat) << "the corner point only shapes the curve: it left the stream";
            EXPECT_EQ(target.lon, s2.lon);
        } else if (c.midpoint) {
            EXPECT_NEAR(target.lat, (50.03 + s.lat) / 2, 1e-12);
            EXPECT_EQ(target.dueTick, s.dueTick / 2);
            EXPECT_EQ(a.stream[1].lat, s.lat);
        } else {
            EXPECT_EQ(target.lat, s.lat);
            EXPECT_EQ(a.stream.size(), 3U);
        }
    }
}

TEST_F(GroundCurve, TheAircraftRunsAlongTheQuadraticCurveAtAnEvenPace)
{
    const struct {
        const char* name;
        double firstLegNm;
        double secondLegNm;
    } cases[] = {
        {"equal legs", legNm, legNm},
        {"a short leg into the corner and a long one out", 0.02, 0.08},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AiAircraft& a = corner(30, c.firstLegNm, c.secondLegNm);
        const LatLon origin{a.lat, a.lon};
        const TrackPoint s = a.stream[1];
        const TrackPoint s2 = a.stream[2];
        const Local p1 = local(origin, s.lat, s.lon);
        const Local p2 = local(origin, s2.lat, s2.lon);
        std::vector<Sample> samples = run(1);
        const std::vector<Sample> rest = runUntil([&] { return a.stream.front().lat != s2.lat; });
        samples.insert(samples.end(), rest.begin(), rest.end());
        ASSERT_GT(samples.size(), 100U);
        samples.pop_back();  // the tick of the next advance starts the next segment
        double shortest = 1e9;
        double longest = 0;
        double turnMost = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const AiPositionUpdate& p = samples[i].position;
            ASSERT_LT(offCurveM(p1, p2, local(origin, p.latitude, p.longitude)), 0.01) << "tick " << samples[i].tick;
            if (i > 0) {
                const AiPositionUpdate& q = samples[i - 1].position;
                const double step = distanceM(q.latitude, q.longitude, p.latitude, p.longitude);
                shortest = std::min(shortest, step);
                longest = std::max(longest, step);
                turnMost = std::max(turnMost, std::abs(gf_turnRad(q.heading, p.heading)));
            }
        }
        const AiPositionUpdate& last = samples.back().position;
        EXPECT_LT(distanceM(last.latitude, last.longitude, s2.lat, s2.lon), 0.1) << "the curve ends on its end point";
        EXPECT_LT(longest / shortest, 1.02) << "no end of the curve is run faster than the other";
        // The pace is the segment's speed: 12 kt is 0.0617 m per tick.
        EXPECT_LE(longest, taxiKt * 1852 / 360000 * 1.01);
        EXPECT_LE(turnMost, 3 * a.baseTurnRate + 1e-12);
        EXPECT_NEAR(last.heading, 30 * g_degToRad, 2 * g_degToRad) << "facing along the curve's end";
    }
}

TEST_F(GroundCurve, ATaxiRouteTurnsWithinTheLimitAndNeverStepsFasterThanItsSpeed)
{
    // Corners of 30, 90 and 45 degrees, and a turn in place at a point that goes straight on.
    const double bearings[] = {0, 30, 120, 165, 165};
    LatLon at{50.03, 8.56};
    std::vector<Pt> points{Pt{at, 0, taxiKt}};
    std::int32_t due = 0;
    for (const double b : bearings) {
        at = along(at, b, legNm);
        due += ticksFor(legNm, taxiKt);
        points.push_back(Pt{at, due, taxiKt});
    }
    AiAircraft& a = put(aircraft(2, MotionState::taxi, points));
    a.heading = 0;
    g_trafficTicks = 0;
    const std::vector<Sample> samples = run(due + 3000);
    ASSERT_GT(samples.size(), 1000U);
    const double fastestStepM = taxiKt * 1852 / 360000;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const AiPositionUpdate& p = samples[i].position;
        const AiPositionUpdate& q = samples[i - 1].position;
        EXPECT_LE(std::abs(gf_turnRad(q.heading, p.heading)), 3 * a.baseTurnRate + 1e-12) << "tick " << samples[i].tick;
        EXPECT_LE(distanceM(q.latitude, q.longitude, p.latitude, p.longitude), fastestStepM * 1.01)
            << "tick " << samples[i].tick;
    }
    EXPECT_NEAR(samples.back().position.heading, 165 * g_degToRad, 1 * g_degToRad);
    EXPECT_LT(distanceM(samples.back().position.latitude, samples.back().position.longitude, at.lat, at.lon), 0.5);
}

TEST_F(GroundCurve, TheTurnRateIsFittedToTheTimeTheSegmentGives)
{
    const double base = 0.07 * g_degToRad;  // a large aircraft
    const struct {
        const char* name;
        bool curve;  // else a turn in place
        double turnDeg;
        std::int32_t ticks;
        double nm;
        double share;  // of the base rate
        std::int32_t windows;
    } cases[] = {
        // 90 degrees: G = 737 ticks, R = 3.5, the rate tripled and the windows opened.
        {"a right-angle curve with time", true, 90, 2576, 0.0286, 3.0, 2000},
        // 60 degrees: G = 491, R = 1.018.
        {"a sharp curve with little time", true, 60, 500, 0.02, 500.0 / 491, 1000},
        // 30 degrees: G = 246, R = 5.27, slowed by 30 m over the leg.
        {"a gentle turn with time to spare", false, 30, 1296, 0.054, 1 / (1296.0 / 246 * 30 / 1852 / 0.054), 1000},
        // 40 degrees in 25 ticks would be thirteen times the rate: held at three.
        {"a turn with no time at all", false, 40, 25, 0.01, 3.0, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AiAircraft& a = corner(2);
        a.turnRate = base;
        if (c.curve) {
            a.curve.set(a.lat, a.lon, a.lat + 0.0001, a.lon, a.lat + 0.0001, a.lon + 0.0001);
            a.curve.curveAngle = c.turnDeg;
            a.turning = false;
        } else {
            a.turning = true;
            a.headingError = c.turnDeg;
        }
        a.adaptTurnRate(c.ticks, c.nm);
        EXPECT_NEAR(a.turnRate / base, c.share, 1e-9);
        EXPECT_EQ(a.windowBefore, c.windows);
        EXPECT_EQ(a.windowAfter, c.windows);
    }
}

TEST_F(GroundCurve, ACurveRunPastItsEndIsHeldJustBeforeIt)
{
    AiAircraft& a = corner(30);
    const LatLon end = along({a.lat, a.lon}, 45, 0.02);
    a.curve.set(a.lat, a.lon, along({a.lat, a.lon}, 0, 0.01).lat, a.lon, end.lat, end.lon);
    EXPECT_FALSE(a.curve.pointAt(1.0000001));
    EXPECT_FALSE(a.curve.pointAt(-0.0000001));
    ASSERT_TRUE(a.curve.pointAt(1));
    a.curve.dt = 0.3;
    for (int i = 0; i < 5; ++i) {
        a.curveTick();
    }
    EXPECT_EQ(a.curve.t, 0.999999);
    EXPECT_LT(distanceM(a.lat, a.lon, end.lat, end.lon), 0.05);
    a.curve.clear();
    EXPECT_FALSE(a.curve.running());
    EXPECT_FALSE(a.curve.pointAt(0.5)) << "a cleared curve gives no point";
}

}  // namespace
