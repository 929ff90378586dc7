// Air segments: the altitude step by phase (climb step, touchdown segment, QNH,
// approach rate), the pitch from the vertical rate, the heading spread over the
// segment, the bank from the data or planned from the turn, tick by tick within
// the category's limits, and the settings sent by height.

#include "motion_fixture.h"

#include "traffic/lists/coupled_check.h"

#include <algorithm>

using namespace motion_test;

namespace {

class AirSegment : public MotionTest {};

constexpr double tolerance = 1e-12;

// Calls airSegment() directly at the first point's due tick and reads the step it plans; no tick
// moves the aircraft.
TEST_F(AirSegment, TheAltitudeStepFollowsTheSegmentsPhase)
{
    const std::int32_t now = 1000;
    const LatLon f{52.0, 4.7};
    const LatLon s = along(f, 0, 1);  // 1000 ticks at 360 kt
    // The data's step is the altitude difference over 1000 ticks: 3000 to 5000 ft asks for 2.0 and
    // is held at 0.6, while 3000 to 2500 ft gives -0.5. For a touchdown at the park airport its
    // 100 ft replace the point's 0, hence -0.4. Steps written over 6000 are feet per minute, at
    // 6000 ticks a minute: -601 is about -0.1002 ft a tick. The low rows climb at least 0.2 unless
    // the rates show a real descent, and a lift-off to a lower point stays level instead of
    // sinking.
    const struct {
        const char* name;
        bool frontAir, nextAir;
        double altitude, nextAltitude;
        double agl;
        bool approach;
        bool parkAirport;
        std::int32_t qnh;
        double frontRate, nextRate;
        double step;          // feet per tick
        bool gearDown;
    } cases[] = {
        {"climb limited by the climb step", true, true, 3000, 5000, 3000, false, false, 1013, 0, 0, 0.6, false},
        {"descent as the data says", true, true, 3000, 2500, 3000, false, false, 1013, 0, 0, -0.5, false},
        {"low and level: at least the lowest climb", true, true, 600, 600, 500, false, false, 1013, 0, 0, 0.2, false},
        {"low and sinking a little after a climb-out", true, true, 600, 580, 500, false, false, 1013, 0, -100, 0.2, false},
        {"low and descending away from the park airport", true, true, 600, 300, 500, false, false, 1013, -700, -700, -0.3, false},
        {"lift-off seen late", false, true, 0, 300, 500, false, false, 1013, 0, 0, 0.3, false},
        {"lift-off to a lower point", false, true, 300, 200, 500, false, false, 1013, 0, 0, 0, false},
        {"to touchdown at the park airport", true, false, 500, 0, 400, false, true, 1013, -700, -500, (100 - 500) / 1000.0, true},
        {"to touchdown with a high QNH", true, false, 500, 0, 400, false, true, 1020, -700, -500, -642 / 6000.0, true},
        {"to touchdown without a park airport", true, false, 500, 0, 400, false, false, 1013, -700, -500, -601 / 6000.0, true},
        {"level on approach", true, true, 800, 800, 800, true, true, 1013, 0, 0, -601 / 6000.0, false},
        {"level on approach just above the ground", true, true, 800, 800, 80, true, true, 1013, 0, 0, -600 / 6000.0, false},
        {"descending on approach", true, true, 800, 600, 700, true, true, 1013, -600, -600, -0.2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trafficTicks = now;
        g_qnh = c.qnh;
        // Airport and QNH are global, so the row sets both anew. The airport is emptied first and
        // then, where wanted, placed 3 nm ahead at 100 ft.
        ztest::setParkAirport(AirportInfo{});
        if (c.parkAirport) {
            setParkAirport(along(f, 0, 3), 100);
        }
        AiAircraft a = aircraft(2, MotionState::airborne,
                                {Pt{f, now, 360, c.altitude, c.frontAir, c.frontRate}, Pt{s, now + 1000, 360, c.nextAltitude, c.nextAir, c.nextRate}});
        a.altitude = c.altitude;
        a.onGround = false;
        a.agl = c.agl;
        a.approach = c.approach;
        a.airSegment();
        EXPECT_NEAR(a.altitudeStep, c.step, tolerance);
        EXPECT_EQ(a.motionState, MotionState::airborne);
        // The gear is expected down just where the next point is on the ground.
        EXPECT_EQ(hasEvent(takeEvents(), SimEventId::gearSet, 1), c.gearDown);
    }
}

TEST_F(AirSegment, ThePitchFollowsTheVerticalRateWithinTheCategorysLimit)
{
    const LatLon f{52.0, 4.7};
    // Nose up is negative, and level flight has -3 degrees. A climb of 1200 ft/min takes off 4.4
    // degrees, giving -7.4; 2400 takes off 8.8, giving -11.8, and 4000 goes no further. A descent
    // of 1200 adds 2.2, giving -0.8, and a steep one stops at 2.5.
    const struct {
        std::int32_t category;
        double rate;
        double targetDeg;
    } cases[] = {
        {2, 2400, -11.8}, {2, 4000, -11.8}, {2, 0, -3}, {2, -1200, -0.8}, {2, -5000, 2.5}, {3, 2400, -11.8}, {4, 1200, -7.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << " rate " << c.rate);
        g_trafficTicks = 0;
        std::vector<Pt> points;
        for (int i = 0; i < 4; ++i) {
            // The altitude stays at 5000 ft throughout, so the pitch must come from the vertical
            // rate in the data and not from the path.
            points.push_back(Pt{along(f, 0, i), 1000 * i, 360, 5000, true, c.rate});
        }
        AiAircraft& a = put(aircraft(c.category, MotionState::airborne, points));
        a.pitch = -3 * g_degToRad;
        a.agl = 5000;
        const double limit = gf_flightValues(c.category).pitchChangePerTickRad;
        const std::vector<Sample> samples = run(3000);
        double largest = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            // Compares neighbouring ticks, as a jump on the way would not show in the final pitch.
            largest = std::max(largest, std::abs(samples[i].position.pitch - samples[i - 1].position.pitch));
        }
        EXPECT_LE(largest, limit + tolerance);
        EXPECT_NEAR(a.pitch, c.targetDeg * g_degToRad, 1e-6) << "reached within three segments";
    }
}

TEST_F(AirSegment, ATurnWithoutBankDataBanksAgainstTheTurnWithinTheCategorysLimits)
{
    const LatLon f{52.0, 4.7};
    for (const std::int32_t category : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "category " << category);
        const FlightValues& limits = gf_flightValues(category);
        g_trafficTicks = 0;
        const LatLon s = along(f, 0, 1);
        // One nm at 250 kt takes 14.4 s, or 1440 ticks at a hundred a second. Spread over them, 50
        // degrees would be about 0.035 degrees of bank a tick before the limits apply.
        const std::int32_t legTicks = ticksFor(1, 250);
        AiAircraft& a = put(aircraft(category, MotionState::airborne,
                                     {Pt{f, 0, 250, 5000, true}, Pt{s, legTicks, 250, 5000, true},
                                      Pt{along(s, 50, 1), 2 * legTicks, 250, 5000, true}}));
        a.agl = 5000;
        tick();
        // A turn of 50 degrees to the right at the next point: a left bank, no steeper than the most bank.
        const double target = std::max(-50 * g_degToRad, -limits.mostBankRad);
        // A left bank is negative, so max picks the gentler of the two: the limit wins when the
        // planned step is steeper.
        EXPECT_NEAR(a.bankStep, std::max(target / legTicks, -limits.bankChangePerTickRad), tolerance);
        double previous = a.bank;
        // One tick less than the leg, because the tick above has already begun it; together they
        // end at the next point.
        const std::vector<Sample> samples = run(legTicks - 1);
        for (const Sample& sample : samples) {
            EXPECT_LE(std::abs(sample.position.bank - previous), limits.bankChangePerTickRad + tolerance);
            EXPECT_LE(sample.position.bank, 0.0);
            EXPECT_GE(sample.position.bank, -limits.mostBankRad - tolerance);
            previous = sample.position.bank;
        }
        // The heading has turned by the 50 degrees when the next point falls due.
        EXPECT_NEAR(a.heading, 50 * g_degToRad, 1e-9);
    }
}

TEST_F(AirSegment, BankAndHeadingFromTheDataNearTheGround)
{
    const LatLon f{52.0, 4.7};
    const LatLon s = along(f, 0, 1);
    // The path turns by 50 degrees at the next point while the data gives a heading of 20, so the
    // final heading tells which source was used. The last two rows share 1500 ft and differ in the
    // approach flag.
    const struct {
        const char* name;
        double agl;
        bool approach;
        double headingDeg;  // reached at the next point
    } cases[] = {
        {"below 1000 ft the data's heading", 900, false, 20},
        {"above 1000 ft the turn at the next point", 1500, false, 50},
        {"on approach below 2000 ft the data's heading", 1500, true, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trafficTicks = 0;
        std::vector<Pt> points{Pt{f, 0, 360, 1000, true}, Pt{s, 1000, 360, 1000, true}, Pt{along(s, 50, 1), 2000, 360, 1000, true}};
        AiAircraft& a = put(aircraft(2, MotionState::airborne, points));
        TrackPoint& next = a.stream[1];
        next.bank = -8 * g_degToRad;
        next.bankValid = true;
        next.trueHeading = 20 * g_degToRad;
        next.headingValid = true;
        next.headingPresent = true;
        a.agl = c.agl;
        a.approach = c.approach;
        setParkAirport(f, 0);
        run(1000);
        EXPECT_NEAR(a.heading, c.headingDeg * g_degToRad, 1e-9);
        // This holds in the second row too, where the heading does not come from the data: the two
        // are chosen separately.
        EXPECT_NEAR(a.bank, -8 * g_degToRad, 1e-9) << "the data's bank is reached at the point";
    }
}

TEST_F(AirSegment, TheApproachBeginsDescendingWithinTenMilesOfTheParkAirport)
{
    const LatLon airport{52.3, 4.76};
    // The same descent is flown on either side of the 10 nm limit, so the distance alone makes the
    // difference.
    for (const double nm : {9.0, 12.0}) {
        SCOPED_TRACE(testing::Message() << nm << " nm out");
        g_trafficTicks = 0;
        g_coupledCheckIds.clear();
        setParkAirport(airport, 0);
        const LatLon f = along(airport, 180, nm);
        AiAircraft& a = put(aircraft(2, MotionState::airborne,
                                     {Pt{f, 0, 180, 2000, true, -800}, Pt{along(f, 0, 1), 2000, 180, 1800, true, -800}}));
        a.agl = 1900;
        // A stand number from before, to see that the beginning approach sets it to 0 and that it
        // stays 4 further out.
        a.standId = 4;
        a.lowLightsSent = true;
        takeEvents();
        tick();
        const auto events = takeEvents();
        const bool near = nm < 10;
        EXPECT_EQ(a.approach, near);
        // 4914 is about 30 percent of the full 16383, so the throttle is reduced while the flaps
        // go fully out.
        EXPECT_EQ(hasEvent(events, SimEventId::throttleSet, 4914), near);
        EXPECT_EQ(hasEvent(events, SimEventId::flapsSet, 16383), near);
        EXPECT_EQ(hasEvent(events, SimEventId::gearSet, 1), near);
        EXPECT_EQ(g_coupledCheckIds.size(), near ? 1U : 0U);
        EXPECT_EQ(a.standId, near ? 0 : 4);
        EXPECT_EQ(a.windowBefore, near ? 3000 : 1000);
        // Sent at both distances, so it does not depend on the approach.
        EXPECT_TRUE(hasEvent(events, SimEventId::cabinLightsSet, 0));
    }
}

TEST_F(AirSegment, ALeftoverApproachGetsTheClimbOutSettingsOnce)
{
    const LatLon f{52.0, 4.7};
    std::vector<Pt> points;
    for (int i = 0; i < 4; ++i) {
        // Half a nm at 180 kt takes 1000 ticks, which matches the due ticks. Altitude and rate are
        // level, so nothing in the data suggests a descent.
        points.push_back(Pt{along(f, 0, i * 0.5), 1000 * i, 180, 1500, true, 0});
    }
    AiAircraft& a = put(aircraft(2, MotionState::airborne, points));
    a.approach = true;  // the park airport was dropped meanwhile
    a.agl = 1500;
    a.lowLightsSent = true;
    a.flapsIndex = 3;
    a.throttleIndex = 1;
    g_trafficTicks = 0;
    tick();
    const auto first = takeEvents();
    EXPECT_TRUE(hasEvent(first, SimEventId::throttleSet, 16383));
    EXPECT_TRUE(hasEvent(first, SimEventId::gearSet, 0));
    EXPECT_TRUE(hasEvent(first, SimEventId::flapsSet, 0));
    EXPECT_TRUE(a.climbOut);
    EXPECT_FALSE(a.approach);
    // Goes past tick 1000 and so through another segment start, where the settings could be sent a
    // second time.
    run(1500);
    const auto later = takeEvents();
    EXPECT_EQ(countEvent(later, SimEventId::gearSet), 0U) << "once";
    EXPECT_EQ(countEvent(later, SimEventId::throttleSet), 0U);
}

TEST_F(AirSegment, TheSettingsChangeOnceWhenTheAircraftCrosses10000Ft)
{
    const LatLon f{52.0, 4.7};
    // Seven points make six segments, and the altitude at a segment's start decides. The segment
    // from 9500 to 10500 ft changes nothing, the one starting at 10500 ft brings the high
    // settings, and the one from 10200 to 9800 ft is quiet again.
    const double altitudes[] = {9000, 9500, 10500, 11000, 10200, 9800, 9400};
    std::vector<Pt> points;
    for (std::size_t i = 0; i < std::size(altitudes); ++i) {
        points.push_back(Pt{along(f, 0, static_cast<double>(i)), static_cast<std::int32_t>(1000 * i), 360, altitudes[i], true, 0});
    }
    AiAircraft& a = put(aircraft(2, MotionState::airborne, points));
    a.altitude = altitudes[0];
    a.agl = 9000;
    g_trafficTicks = 0;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> perSegment;
    for (std::size_t i = 0; i + 1 < std::size(altitudes); ++i) {
        // The settings go out in a segment's first tick, so its events are kept apart; those of
        // the other 999 ticks are thrown away.
        tick();
        perSegment.push_back(takeEvents());
        run(999);
        takeEvents();
    }
    // Looks for the light events as one unbroken run in the order of lightEvents(), so a few
    // matching lights are not enough.
    const auto lightsIn = [](const auto& events, const AiLights& lights) {
        const auto expected = lightEvents(lights);
        return std::search(events.begin(), events.end(), expected.begin(), expected.end()) != events.end();
    };
    // Below 10000 ft first: all lights; then at 10500 ft the high settings; then below again.
    EXPECT_TRUE(lightsIn(perSegment[0], AiLights{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(lightsIn(perSegment[1], AiLights{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(lightsIn(perSegment[2], AiLights{1, 1, 0, 0, 0, 0, 1}));
    // About 70 percent of the full 16383.
    EXPECT_TRUE(hasEvent(perSegment[2], SimEventId::throttleSet, 11468));
    EXPECT_TRUE(hasEvent(perSegment[2], SimEventId::gearSet, 0));
    EXPECT_EQ(countEvent(perSegment[3], SimEventId::navLightsSet), 0U);
    EXPECT_EQ(countEvent(perSegment[4], SimEventId::navLightsSet), 0U);
    EXPECT_TRUE(lightsIn(perSegment[5], AiLights{1, 1, 1, 1, 1, 1, 1}));
    // After the last descent the flags stand as in low flight, although the high settings were
    // sent in between.
    EXPECT_TRUE(a.lowLightsSent);
    EXPECT_FALSE(a.highSettingsSent);
}

}  // namespace
