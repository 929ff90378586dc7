// The landing roll, tick by tick: an arrival first seen in its roll-out (its
// records taken in, created, reported by the simulator), a touchdown with or
// without an approach, and roll-out points the decoder flagged airborne all
// roll out on the ground, ever slower, also once their data has ended; none of
// them is taken for a take-off. A departure first seen in its take-off roll
// still takes off.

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
// value to another over a time, one position every two seconds that agrees
// with the speeds; the first is due at a tick.
struct Roll {
    LatLon from;
    double fromKt = 0;
    double toKt = 0;
    int seconds = 0;
};
std::vector<Pt> rollPoints(const Roll& r, std::int32_t firstDue)
{
    std::vector<Pt> points;
    for (int t = 0; t <= r.seconds; t += 2) {
        const double kt = r.fromKt + (r.toKt - r.fromKt) * t / r.seconds;
        const double nm = (r.fromKt * t + (r.toKt - r.fromKt) * t * t / (2.0 * r.seconds)) / 3600;
        points.push_back(Pt{along(r.from, 0, nm), firstDue + t * 100, kt});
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
            seen.everTakeoffRoll = seen.everTakeoffRoll || a->takeoffRoll;
            seen.everInTakeoff = seen.everInTakeoff || a->motionState == MotionState::takeOff;
            seen.everAirborne = seen.everAirborne || !a->onGround;
        }
        return seen;
    }

    // Nothing of a take-off: no roll, lights, throttle or lift-off; the ground's
    // altitude held; after the last received point never faster than it, ever
    // slower, and on for the landing roll's extra points.
    static void expectRollOutOnly(const Seen& seen, double lastKt, double firstExtraKt)
    {
        EXPECT_FALSE(seen.everTakeoffRoll);
        EXPECT_FALSE(seen.everInTakeoff);
        EXPECT_FALSE(seen.everAirborne) << "it never leaves the ground";
        EXPECT_FALSE(hasEvent(seen.events, SimEventId::landingLightsSet, 1)) << "no take-off lights";
        EXPECT_FALSE(hasEvent(seen.events, SimEventId::strobesSet, 1));
        EXPECT_FALSE(hasEvent(seen.events, SimEventId::throttleSet, fullThrottle));
        EXPECT_FALSE(hasEvent(seen.events, SimEventId::throttleSet, climbThrottle));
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
        // Ten extra points three seconds apart, the first at its table's speed, the others at 20 kt.
        const double extraNm = (firstExtraKt * 3 + 9 * 20 * 3) / 3600.0;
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

TEST_F(RollOut, ADepartureFirstSeenInItsTakeoffRollTakesOff)
{
    setParkAirport(runway, 0);
    std::vector<Pt> points = rollPoints(Roll{runway, 50, 150, 12}, 1000);
    LatLon at = points.back().at;
    for (int i = 1; i <= 6; ++i) {
        at = along(at, 0, 165.0 / 3600 * 2);
        points.push_back(Pt{at, 1000 + 1200 + 200 * i, 160.0 + 3 * i, 60.0 * i, true, 1800});
    }
    receive(points, 1000);
    const Seen seen = fly(8000);
    EXPECT_FALSE(seen.landingRollAtCreation);
    EXPECT_TRUE(seen.everTakeoffRoll);
    EXPECT_TRUE(seen.everInTakeoff);
    EXPECT_TRUE(hasEvent(seen.events, SimEventId::landingLightsSet, 1)) << "the take-off lights";
    EXPECT_TRUE(logContains("KLM641   took-off "));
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

}  // namespace
