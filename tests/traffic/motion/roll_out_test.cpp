// The landing roll, tick by tick: an arrival first seen in its roll-out (its
// records taken in, created, reported by the simulator), a touchdown with or
// without an approach, and roll-out points the decoder flagged airborne all
// roll out on the ground, ever slower, also once their data has ended; none of
// them is taken for a take-off. A take-off roll whose speeds fall off is a
// rejected take-off: it rolls out the same way and never lifts off when its
// data ends. A departure still takes off: first seen in its take-off roll,
// with its data ending in its roll, or with one slower point in it. Nothing a
// touchdown before the flare leaves holds the climb of the next take-off.

#include "motion_fixture.h"

#include "traffic/live_traffic_fixture.h"

#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/index/livery_index_reset.h"
#include "liveries/matching/create_failures.h"
#include "platform/simconnect/standin/standin.h"
#include "simlink/connection/sim_messages.h"
#include "traffic/intake/live_intake.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"

#include <algorithm>
#include <optional>

using namespace motion_test;

namespace {

using Events = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

constexpr std::uint32_t hexid = 0x4840D7;
constexpr double cgFt = 8;
constexpr std::uint32_t fullThrottle = 16383;
constexpr std::uint32_t climbThrottle = 11468;
constexpr std::uint32_t spoilersOut = 16383;
// A tick's speed may differ from the segment's by rounding only (knots).
constexpr double speedToleranceKt = 0.5;

double speedKt(const AiPositionUpdate& from, const AiPositionUpdate& to)
{
    return gf_distanceNm({from.latitude, from.longitude}, {to.latitude, to.longitude}) * g_ticksPerHour;
}

// A roll north from a point, the speed falling (or rising) evenly from one
// value to another over a time, one position every two seconds (or every step)
// that agrees with the speeds; the first is due at a tick.
struct Roll {
    LatLon from;
    double fromKt = 0;
    double toKt = 0;
    int seconds = 0;
    int stepS = 2;
};
std::vector<Pt> rollPoints(const Roll& r, std::int32_t firstDue)
{
    std::vector<Pt> points;
    for (int t = 0; t <= r.seconds; t += r.stepS) {
        const double kt = r.fromKt + (r.toKt - r.fromKt) * t / r.seconds;
        const double nm = (r.fromKt * t + (r.toKt - r.fromKt) * t * t / (2.0 * r.seconds)) / 3600;
        points.push_back(Pt{along(r.from, 0, nm), firstDue + t * 100, kt});
    }
    return points;
}

// One part of a roll: to a speed over a time, positions a step apart.
struct Phase {
    double toKt = 0;
    int seconds = 0;
    int stepS = 2;
};
// A roll north from a point at a speed, one phase after the other, each from
// where and at the speed the one before ended.
std::vector<Pt> rollPhases(const LatLon& from, double fromKt, const std::vector<Phase>& phases, std::int32_t firstDue)
{
    std::vector<Pt> points{Pt{from, firstDue, fromKt}};
    for (const Phase& phase : phases) {
        const Pt last = points.back();
        const std::vector<Pt> next =
            rollPoints(Roll{last.at, last.groundSpeed, phase.toKt, phase.seconds, phase.stepS}, last.due);
        points.insert(points.end(), next.begin() + 1, next.end());
    }
    return points;
}

// Climbing points north from a point, two seconds apart, faster and higher each time.
std::vector<Pt> climbPoints(const LatLon& from, std::int32_t firstDue, double fromKt, double groundFt, double rateFpm,
                            double verticalRateSent, int count)
{
    std::vector<Pt> points;
    LatLon at = from;
    for (int i = 1; i <= count; ++i) {
        const double kt = fromKt + i;
        at = along(at, 0, kt / 3600 * 2);
        points.push_back(Pt{at, firstDue + 200 * i, kt, groundFt + rateFpm / 30 * i, true, verticalRateSent});
    }
    return points;
}

class RollOut : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        g_liveAircraft.reserve(8);
        readSmallDbase();
        installLiveries();
        gf_setLateralRange(40);
        // The user parked far away.
        g_userSnapshot.latitude = 53.3;
        g_userSnapshot.longitude = 4.76;
        g_userOnGround = true;
        const std::lock_guard lock(g_userAircraftMutex);
        g_userAircraft = g_userSnapshot;
    }
    void TearDown() override
    {
        clearLiveryMatching();
        MotionTest::TearDown();
    }

    // A position to be received: handed over this many ticks before it falls due.
    struct Pending {
        Pt point;
        std::int32_t aheadTicks = 0;
    };
    void receive(const std::vector<Pt>& points, std::int32_t aheadTicks)
    {
        for (const Pt& p : points) {
            pending.push_back({p, aheadTicks});
        }
    }
    // The records whose time has come, through the intake as the reader hands them over.
    void feed()
    {
        while (!pending.empty() && pending.front().point.due - pending.front().aheadTicks <= g_trafficTicks.load()) {
            const Pt& p = pending.front().point;
            RtLiveRecord r = record(hexid, "KLM641", p.at, p.due, 1000 + p.due / 100.0, p.altitude, p.groundSpeed);
            r.point.verticalRate = p.verticalRate;
            r.point.ias = p.ias == 0 ? p.groundSpeed : p.ias;
            gf_intakeRecord(r);
            pending.erase(pending.begin());
        }
    }
    // The simulator: a create request sent is reported created, with its static attitude.
    static void simulatorCreates()
    {
        std::vector<AiCreateRequest> sent;
        {
            const std::lock_guard lock(g_simConnectMutex);
            sent.swap(g_aiCreateQueue);
        }
        for (const AiCreateRequest& request : sent) {
            gf_postSimMessage(SimMessage{g_objectId, request.key, 0, SimMessageKind::liveCreated, 0, cgFt});
            gf_postSimMessage(SimMessage{g_objectId, 0, 0, SimMessageKind::staticAttitude, cgFt, 0.012});
        }
    }

    // What a run showed of the aircraft.
    struct Seen {
        std::vector<Sample> samples;
        Events events;                      // from its creation on
        std::optional<std::size_t> dataEnd;  // the first sample after its last received point was reached
        double firstExtraKt = -1;
        bool firstExtraStopped = true;
        bool everTakeoffRoll = false;
        bool everInTakeoff = false;
        bool everAirborne = false;
        bool rolledOutAfterItsTakeoffRoll = false;  // the landing roll set once the take-off roll was
        bool takeoffRollAgain = false;              // and then a take-off roll once more
        double highestFt = -1e9;
        bool landingRollAtCreation = false;
        double touchdownHeadingAtCreation = -1;
        double headingAtCreation = -1;
        bool removed = false;
    };
    // Ticks the traffic with the records fed and the simulator answering until the
    // aircraft is removed, at most a limit; agl follows the altitude above a ground.
    Seen fly(int limit, double groundFt = 0)
    {
        Seen seen;
        bool created = false;
        for (int i = 0; i < limit; ++i) {
            feed();
            AiAircraft* a = g_liveAircraft.empty() ? nullptr : &g_liveAircraft.front();
            if (a != nullptr && a->simStatus == SimStatus::inSim) {
                a->agl = std::max(0.0, a->altitude - groundFt);
            }
            const std::int32_t t = g_trafficTicks.load();
            const std::vector<AiPositionUpdate> sent = tick();
            simulatorCreates();
            a = g_liveAircraft.empty() ? nullptr : &g_liveAircraft.front();
            if (a == nullptr || a->simStatus == SimStatus::beingRemoved) {
                seen.removed = true;
                break;
            }
            if (a->simStatus != SimStatus::inSim) {
                continue;
            }
            if (!created) {
                created = true;
                seen.landingRollAtCreation = a->landingRoll;
                seen.touchdownHeadingAtCreation = a->touchdownHeading;
                seen.headingAtCreation = a->heading;
            }
            for (const AiPositionUpdate& p : sent) {
                seen.samples.push_back(Sample{t, p});
            }
            const Events e = takeEvents();
            seen.events.insert(seen.events.end(), e.begin(), e.end());
            if (!seen.dataEnd && a->extrapolationCount > 0) {
                seen.dataEnd = seen.samples.size();
                seen.firstExtraKt = a->stream.front().groundSpeed;
                seen.firstExtraStopped = a->stream.front().stopped;
            }
            seen.takeoffRollAgain = seen.takeoffRollAgain || (seen.rolledOutAfterItsTakeoffRoll && a->takeoffRoll);
            seen.everTakeoffRoll = seen.everTakeoffRoll || a->takeoffRoll;
            seen.rolledOutAfterItsTakeoffRoll =
                seen.rolledOutAfterItsTakeoffRoll || (seen.everTakeoffRoll && a->landingRoll);
            seen.everInTakeoff = seen.everInTakeoff || a->motionState == MotionState::takeOff;
            seen.everAirborne = seen.everAirborne || !a->onGround;
            seen.highestFt = std::max(seen.highestFt, a->altitude);
        }
        return seen;
    }

    // Log lines holding a text.
    std::size_t logLinesWith(const std::string& part) const
    {
        const auto lines = logLines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    static std::size_t timesSent(const Events& events, SimEventId id, std::uint32_t data)
    {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), std::pair{gf_simId(id), data}));
    }

    // Nothing of a take-off: no roll, lights, throttle or lift-off; then the roll's end.
    static void expectRollOutOnly(const Seen& seen, double lastKt, double firstExtraKt)
    {
        EXPECT_FALSE(seen.everTakeoffRoll);
        EXPECT_FALSE(hasEvent(seen.events, SimEventId::landingLightsSet, 1)) << "no take-off lights";
        EXPECT_FALSE(hasEvent(seen.events, SimEventId::strobesSet, 1));
        EXPECT_FALSE(hasEvent(seen.events, SimEventId::throttleSet, fullThrottle));
        EXPECT_FALSE(hasEvent(seen.events, SimEventId::throttleSet, climbThrottle));
        expectRollsOutOnTheGround(seen, lastKt, firstExtraKt);
    }
    // No lift-off and the ground's altitude held; after the last received point
    // never faster than it, ever slower, and on for the landing roll's extra points.
    static void expectRollsOutOnTheGround(const Seen& seen, double lastKt, double firstExtraKt)
    {
        EXPECT_FALSE(seen.everInTakeoff);
        EXPECT_FALSE(seen.everAirborne) << "it never leaves the ground";
        ASSERT_GT(seen.samples.size(), 2U);
        const double ground = seen.samples.front().position.altitude;
        const auto highest =
            std::max_element(seen.samples.begin(), seen.samples.end(),
                             [](const Sample& x, const Sample& y) { return x.position.altitude < y.position.altitude; });
        EXPECT_LE(highest->position.altitude, ground + 1e-9) << "no climb, tick " << highest->tick;
        ASSERT_TRUE(seen.dataEnd) << "its data ended";
        EXPECT_EQ(seen.firstExtraKt, firstExtraKt) << "the landing roll's extra point";
        EXPECT_FALSE(seen.firstExtraStopped);
        // After the last received point: the fastest tick, the largest speed-up from one tick to the next.
        double fastestKt = 0;
        double largestGainKt = 0;
        std::int32_t fastestAt = 0;
        std::int32_t gainAt = 0;
        double previousKt = lastKt;
        double rolledNm = 0;
        for (std::size_t i = *seen.dataEnd; i < seen.samples.size(); ++i) {
            const double kt = speedKt(seen.samples[i - 1].position, seen.samples[i].position);
            if (kt > fastestKt) {
                fastestKt = kt;
                fastestAt = seen.samples[i].tick;
            }
            if (kt - previousKt > largestGainKt) {
                largestGainKt = kt - previousKt;
                gainAt = seen.samples[i].tick;
            }
            previousKt = kt;
            rolledNm += kt / g_ticksPerHour;
        }
        EXPECT_LE(fastestKt, lastKt + speedToleranceKt) << "never faster than its last point, tick " << fastestAt;
        EXPECT_LE(largestGainKt, 0.05) << "it only slows, tick " << gainAt;
        // Ten extra points three seconds apart, the first at its table's speed, the others at 20 kt
        // (or the first's speed, when that is slower).
        const double extraNm = (firstExtraKt * 3 + 9 * std::min(20.0, firstExtraKt) * 3) / 3600.0;
        EXPECT_GT(rolledNm, 0.8 * extraNm) << "it rolls on after its data ended";
        EXPECT_TRUE(seen.removed) << "and goes once the extra points are used";
    }

    std::vector<Pending> pending;
    const LatLon runway{52.3, 4.76};
};

TEST_F(RollOut, AnArrivalFirstSeenInItsRollOutRollsOutAndSlowsWhenItsDataEnds)
{
    const struct {
        const char* name;
        Roll roll;
        std::int32_t aheadTicks;  // how long before a record falls due the reader hands it over
        double firstExtraKt;
    } cases[] = {
        {"its data ending at 45 kt, received as it comes", {{52.3, 4.76}, 125, 45, 70}, 1000, 20},
        {"its data ending at 70 kt, all received before its creation", {{52.3, 4.76}, 110, 70, 20}, 100000, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gf_resetTrafficState();
        g_trafficTicks = 0;
        takeEvents();
        setParkAirport(runway, 0);
        receive(rollPoints(c.roll, 1000), c.aheadTicks);
        const Seen seen = fly(20000);
        EXPECT_TRUE(seen.landingRollAtCreation) << "created in its landing roll";
        EXPECT_NEAR(gf_turnRad(seen.touchdownHeadingAtCreation, seen.headingAtCreation), 0, 1e-12);
        EXPECT_NEAR(gf_turnRad(seen.headingAtCreation, 0), 0, 0.001) << "down the runway";
        expectRollOutOnly(seen, c.roll.toKt, c.firstExtraKt);
        // During the received roll-out never faster than it was first seen.
        double fastestKt = 0;
        for (std::size_t i = 1; seen.dataEnd && i < *seen.dataEnd; ++i) {
            fastestKt = std::max(fastestKt, speedKt(seen.samples[i - 1].position, seen.samples[i].position));
        }
        EXPECT_LE(fastestKt, c.roll.fromKt + speedToleranceKt);
    }
}

TEST_F(RollOut, ARejectedTakeoffRollsOutAndStaysOnTheGroundWhenItsDataEnds)
{
    // Taxiing at 15 kt on the runway, rolling to 100 kt in 20 s, then braking.
    const struct {
        const char* name;
        Phase braking;
        double firstExtraKt;
    } cases[] = {
        {"braking to 20 kt in 24 s", {20, 24}, 20},
        {"braking to 60 kt in 12 s", {60, 12}, 30},
        {"braking to 12 kt in 24 s, slower than the landing roll's slowest extra point", {12, 24, 4}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gf_resetTrafficState();
        g_trafficTicks = 0;
        takeEvents();
        const std::size_t rejectedBefore = logLinesWith("KLM641   rejected take-off ");
        setParkAirport(runway, 0);
        receive(rollPhases(runway, 15, {{100, 20}, c.braking}, 1000), 1000);
        const Seen seen = fly(20000);
        EXPECT_EQ(logLinesWith("KLM641   rejected take-off "), rejectedBefore + 1);
        EXPECT_FALSE(seen.landingRollAtCreation) << "created taxiing";
        EXPECT_TRUE(seen.everTakeoffRoll) << "its roll is taken for a take-off at first";
        EXPECT_TRUE(seen.rolledOutAfterItsTakeoffRoll) << "then it rolls out as after a landing";
        EXPECT_FALSE(seen.takeoffRollAgain) << "its fast points after the braking start no take-off roll";
        EXPECT_EQ(timesSent(seen.events, SimEventId::landingLightsSet, 1), 1U) << "the take-off lights once";
        EXPECT_FALSE(logContains("KLM641   took-off "));
        expectRollsOutOnTheGround(seen, c.braking.toKt, c.firstExtraKt);
    }
}

TEST_F(RollOut, ADepartureTakesOffAlsoWhenItsDataEndsInItsRollOrOnePointIsSlower)
{
    // Airborne points after a roll, climbing at 1800 ft/min to 360 ft, from the roll's last speed less a loss.
    const auto withClimb = [](std::vector<Pt> roll, double lostKt = 0) {
        const std::vector<Pt> climb =
            climbPoints(roll.back().at, roll.back().due, roll.back().groundSpeed - lostKt, 0, 1800, 1800, 6);
        roll.insert(roll.end(), climb.begin(), climb.end());
        return roll;
    };
    const struct {
        const char* name;
        std::vector<Pt> points;
        double climbsAboveFt;
    } cases[] = {
        {"first seen in its take-off roll", withClimb(rollPoints(Roll{runway, 50, 150, 12}, 1000)), 300},
        {"its data ending in its roll at 120 kt", rollPhases(runway, 15, {{120, 24}}, 1000), 500},
        {"one point 6 kt slower in its roll",
         withClimb(rollPhases(runway, 15, {{100, 20}, {94, 2}, {150, 14}}, 1000)), 300},
        {"its climb-out 25 kt slower over the ground, turned into the wind",
         withClimb(rollPoints(Roll{runway, 50, 150, 12}, 1000), 25), 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gf_resetTrafficState();
        g_trafficTicks = 0;
        takeEvents();
        const std::size_t tookOffBefore = logLinesWith("KLM641   took-off ");
        setParkAirport(runway, 0);
        receive(c.points, 1000);
        const Seen seen = fly(8000);
        EXPECT_FALSE(seen.landingRollAtCreation);
        EXPECT_TRUE(seen.everTakeoffRoll);
        EXPECT_FALSE(seen.rolledOutAfterItsTakeoffRoll);
        EXPECT_TRUE(seen.everInTakeoff);
        EXPECT_TRUE(seen.everAirborne);
        EXPECT_GT(seen.highestFt, c.climbsAboveFt) << "it climbs";
        EXPECT_TRUE(hasEvent(seen.events, SimEventId::landingLightsSet, 1)) << "the take-off lights";
        EXPECT_EQ(logLinesWith("KLM641   took-off "), tookOffBefore + 1);
        pending.clear();
    }
}

TEST_F(RollOut, ATouchdownRollsOutAndIsNeverTakenForATakeoff)
{
    connectSimulator();
    const struct {
        const char* name;
        bool approach;            // to the park airport; else there is none
        double flaggedAboveKt;    // roll-out points this fast came flagged airborne at the runway's altitude
        bool takeoffRollLeft;     // its take-off roll still set from a low circuit before
    } cases[] = {
        {"after an approach", true, 1000, false},
        {"after an approach, the fastest roll-out points flagged airborne", true, 120, false},
        {"after an approach flown in a low circuit", true, 1000, true},
        {"without an approach", false, 1000, false},
        {"without an approach, the roll-out points flagged airborne", false, 35, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gf_resetTrafficState();
        g_coupledCheckIds.clear();
        si::clearRecording();
        g_trafficTicks = 0;
        const double groundFt = 100;
        if (c.approach) {
            setParkAirport(runway, groundFt);
        } else {
            ztest::setParkAirport(AirportInfo{});
        }
        // Half a mile out at 100 ft, the roll-out from the touchdown point on.
        const LatLon start = along(runway, 180, 0.5);
        const std::vector<Pt> rollOut = rollPoints(Roll{runway, 130, 50, 50}, 1400);
        AiAircraft& a = put(aircraft(2, MotionState::airborne,
                                     {Pt{start, 0, 135, groundFt + 100, true, -600}, rollOut[0], rollOut[1]}));
        a.heading = 0;
        a.approach = c.approach;
        a.takeoffRoll = c.takeoffRollLeft;
        a.flapsIndex = 3;
        a.throttleIndex = 1;
        std::vector<Pt> later(rollOut.begin() + 2, rollOut.end());
        for (Pt& p : later) {
            if (p.groundSpeed > c.flaggedAboveKt) {
                p.airborne = true;
                p.altitude = groundFt + 25;
            }
        }
        // Down to the runway; the simulator reports the touchdown of an aircraft near the user.
        runUntil([&] {
            a.agl = a.altitude - groundFt;
            return a.agl <= cgFt;
        }, 3000);
        ASSERT_LE(a.agl, cgFt);
        gf_postSimMessage(SimMessage{g_objectId, 1, 0, SimMessageKind::aircraftNearUser, groundFt, a.agl});
        takeEvents();
        const double headingThen = a.heading;
        tick();
        EXPECT_TRUE(a.onGround);
        EXPECT_TRUE(a.landingRoll) << "the touchdown starts the landing roll";
        EXPECT_EQ(a.touchdownHeading, headingThen);
        EXPECT_FALSE(a.takeoffRoll);
        EXPECT_EQ(a.landedHere, c.approach);
        EXPECT_EQ(g_coupledCheckIds, std::deque<std::int32_t>{a.key});
        EXPECT_TRUE(hasEvent(takeEvents(), SimEventId::spoilersSet, spoilersOut));
        EXPECT_TRUE(logContains("TST123   landed "));

        // The roll-out's records come as they are received, ten seconds before they fall due.
        for (const Pt& p : later) {
            pending.push_back({p, 1000});
        }
        Seen seen;
        for (int i = 0; i < 12000 && a.simStatus == SimStatus::inSim; ++i) {
            while (!pending.empty() && pending.front().point.due - 1000 <= g_trafficTicks.load()) {
                a.addPosition(trackPoint(pending.front().point));
                pending.erase(pending.begin());
            }
            const std::int32_t t = g_trafficTicks.load();
            for (const AiPositionUpdate& p : tick()) {
                seen.samples.push_back(Sample{t, p});
            }
            const Events e = takeEvents();
            seen.events.insert(seen.events.end(), e.begin(), e.end());
            if (!seen.dataEnd && a.extrapolationCount > 0) {
                seen.dataEnd = seen.samples.size();
                seen.firstExtraKt = a.stream.front().groundSpeed;
                seen.firstExtraStopped = a.stream.front().stopped;
            }
            seen.everTakeoffRoll = seen.everTakeoffRoll || a.takeoffRoll;
            seen.everInTakeoff = seen.everInTakeoff || a.motionState == MotionState::takeOff;
            seen.everAirborne = seen.everAirborne || !a.onGround;
        }
        seen.removed = a.simStatus == SimStatus::beingRemoved;
        expectRollOutOnly(seen, 50, 20);
        EXPECT_TRUE(hasEvent(seen.events, SimEventId::spoilersSet, 0)) << "the spoilers in below 90 kt";
        pending.clear();
    }
}

TEST_F(RollOut, ATouchdownBeforeTheFlareLeavesNothingThatHoldsTheNextTakeoffsClimb)
{
    connectSimulator();
    const double groundFt = 100;
    setParkAirport(runway, groundFt);
    // On approach, half a mile out at 100 ft. The simulator last reported its
    // height 1,000 ft up, and its next report is the touchdown: no flare began.
    const LatLon start = along(runway, 180, 0.5);
    const std::vector<Pt> rollOut = rollPoints(Roll{runway, 135, 125, 10}, 1400);
    AiAircraft& a = put(
        aircraft(2, MotionState::airborne, {Pt{start, 0, 135, groundFt + 100, true, -600}, rollOut[0], rollOut[1]}));
    a.heading = 0;
    a.approach = true;
    a.flapsIndex = 3;
    a.throttleIndex = 1;
    a.agl = 1000;
    runUntil([&] { return a.altitude <= groundFt + cgFt; }, 3000);
    ASSERT_LE(a.altitude, groundFt + cgFt);
    ASSERT_EQ(a.flarePhase, 0) << "no flare before the touchdown";
    gf_postSimMessage(SimMessage{g_objectId, 1, 0, SimMessageKind::aircraftNearUser, groundFt, a.altitude - groundFt});
    tick();
    ASSERT_TRUE(a.onGround);
    EXPECT_TRUE(a.landingRoll);
    EXPECT_TRUE(a.landedHere);

    // A touch and go: the roll-out's points, then climbing ones, up to 3,100 ft.
    for (std::size_t i = 2; i < rollOut.size(); ++i) {
        pending.push_back({rollOut[i], 1000});
    }
    for (const Pt& p : climbPoints(rollOut.back().at, rollOut.back().due, 140, groundFt, 1800, 1800, 50)) {
        pending.push_back({p, 1000});
    }
    bool derotatingOnTheGround = false;
    bool airborneState = false;
    double highestFt = 0;
    for (int i = 0; i < 20000 && a.simStatus == SimStatus::inSim; ++i) {
        while (!pending.empty() && pending.front().point.due - 1000 <= g_trafficTicks.load()) {
            a.addPosition(trackPoint(pending.front().point));
            pending.erase(pending.begin());
        }
        a.agl = a.altitude - groundFt;
        tick();
        derotatingOnTheGround = derotatingOnTheGround || (a.derotating && a.onGround && g_trafficTicks.load() > 2000);
        airborneState = airborneState || a.motionState == MotionState::airborne;
        highestFt = std::max(highestFt, a.altitude);
    }
    EXPECT_FALSE(derotatingOnTheGround) << "the nose was down long before";
    EXPECT_TRUE(logContains("TST123   took-off "));
    EXPECT_TRUE(airborneState) << "its take-off ended";
    EXPECT_GT(highestFt, groundFt + 2500) << "it climbs along its points";
    pending.clear();
}

}  // namespace
