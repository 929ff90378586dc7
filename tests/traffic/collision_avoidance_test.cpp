// Collision avoidance once a second: live aircraft about to hit the user in the
// air or on the ground are removed, static aircraft that the user or a
// taxiing live aircraft would run into too.

#include "live_traffic_fixture.h"

#include "liveries/aircraft_dbase.h"
#include "traffic/events/collision_avoidance.h"

#include <gtest/gtest.h>

using namespace traffic_test;

namespace {

// The tests place everything by metre offsets from this point, so the distances under test do not
// depend on the coordinates.
const LatLon user{parkLat, parkLon};
constexpr double metresPerNm = 1852.0;

// Each test fills the global lists itself, calls gf_collisionAvoidance() once per simulated second
// and reads the outcome from simStatus. A removed aircraft stays in its list as beingRemoved, so
// it can still be found there after the call.
class CollisionAvoidance : public LiveTrafficTest {
protected:
    void SetUp() override
    {
        LiveTrafficTest::SetUp();
        // The static check is skipped while the user stands where it stood at the last one. A
        // position left over from another test at the same point would suppress it.
        g_userPosAtStaticCheck = LatLon{};
        setUserHalfSpan(0.02);
    }
    static void setUserHalfSpan(std::optional<double> halfSpanNm)
    {
        const std::lock_guard lock(g_userAircraftMutex);
        g_userHalfWingspan = halfSpanNm;
    }
    // Callsign and number come from the key's last three decimal digits: 0x402001 is 4202497, so
    // KLM497 and 497. Heading is in radians, half span in nm. The reference points into
    // g_liveAircraft, so changes made through it are seen by the next check, and clear() ends its
    // life.
    static AiAircraft& inSimAt(std::int32_t key, const LatLon& at, bool onGround, double altitudeFt = 0,
                               double headingRad = 0, double halfSpanNm = 0.02)
    {
        g_liveAircraft.push_back(live(key, "KLM" + std::to_string(key % 1000), SimStatus::inSim,
                                      static_cast<std::uint32_t>(key % 1000), at.lat, at.lon));
        AiAircraft& a = g_liveAircraft.back();
        a.onGround = onGround;
        a.altitude = altitudeFt;
        a.heading = headingRad;
        a.halfSpan = halfSpanNm;
        a.motionState = onGround ? MotionState::taxi : MotionState::airborne;
        return a;
    }
    static SimAircraft& staticAt(std::int32_t key, const LatLon& at, double halfSpanNm = 0.02)
    {
        g_staticAircraft.push_back(staticAircraft(key, "DLH" + std::to_string(key) + "*", SimStatus::inSim,
                                                  static_cast<std::uint32_t>(700 + key)));
        SimAircraft& s = g_staticAircraft.back();
        s.standLat = at.lat;
        s.standLon = at.lon;
        s.halfSpan = halfSpanNm;
        return s;
    }
    static std::vector<std::int32_t> removedKeys()
    {
        std::vector<std::int32_t> keys;
        for (const AiAircraft& a : g_liveAircraft) {
            if (a.simStatus == SimStatus::beingRemoved) {
                keys.push_back(a.key);
            }
        }
        return keys;
    }
};

TEST_F(CollisionAvoidance, AnAircraftFlyingAtTheUsersHeightTowardsItIsRemoved)
{
    struct Case {
        const char* what;
        double northNm;
        double eastM;
        double altitudeFt;
        double headingDeg;
        bool removed;
    };
    // Each case changes one value of the first. A height difference of 999 ft removes and 1000 ft
    // does not, so the limit itself is outside. The reach ends between 3 and 4.1 nm, the corridor
    // to the side between 200 and 250 m.
    const Case cases[] = {
        {"3 nm ahead, coming", 3, 0, 5000, 180, true},
        {"1000 ft above", 3, 0, 6000, 180, false},
        {"1000 ft below", 3, 0, 4000, 180, false},
        {"999 ft above", 3, 0, 5999, 180, true},
        {"4.1 nm ahead", 4.1, 0, 5000, 180, false},
        // The line test does not tell coming from going.
        {"3 nm ahead, going away", 3, 0, 5000, 0, true},
        {"passing 200 m beside the user", 3, 200, 5000, 180, true},
        {"passing 250 m beside the user", 3, 250, 5000, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_liveAircraft.clear();
        // The last argument is the height above the ground: 4000 ft keeps the landing rule, which
        // acts below 500 ft, out of play.
        placeUser(user, false, 5000, 0, 4000);
        AiAircraft& a = inSimAt(0x402001, offsetMetres(user, c.northNm * metresPerNm, c.eastM), false, c.altitudeFt,
                                c.headingDeg * g_degToRad);
        gf_collisionAvoidance();
        EXPECT_EQ(a.simStatus == SimStatus::beingRemoved, c.removed);
    }
}

TEST_F(CollisionAvoidance, AnAircraftOnTheLandingUsersLineIsRemovedBelow500FtOnly)
{
    struct Case {
        double aglFt;
        double northNm;
        double eastFt;
        bool removed;
    };
    // The strip is narrow: 30 ft (9 m) to the side is inside, 60 ft (18 m) outside, and 1.1 nm
    // along it is too far. A height of exactly 500 ft no longer counts as landing.
    const Case cases[] = {
        {499, 0.8, 30, true}, {500, 0.8, 30, false}, {300, 0.8, 60, false},
        {300, 1.1, 0, false}, {300, -0.8, 30, true},  // behind the user, on its line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aglFt << " ft, " << c.northNm << " nm, " << c.eastFt << " ft");
        g_liveAircraft.clear();
        placeUser(user, false, c.aglFt, 0, c.aglFt);
        AiAircraft& a = inSimAt(0x402002, offsetMetres(user, c.northNm * metresPerNm, c.eastFt * 0.3048), true);
        gf_collisionAvoidance();
        EXPECT_EQ(a.simStatus == SimStatus::beingRemoved, c.removed);
    }
}

TEST_F(CollisionAvoidance, OneAircraftASecondIsRemovedAndOnlyThoseInTheSimulator)
{
    placeUser(user, false, 5000, 0, 4000);
    AiAircraft& requested = inSimAt(0x402010, offsetMetres(user, 3 * metresPerNm, 0), false, 5000, g_pi);
    requested.simStatus = SimStatus::creationRequested;
    // List order decides, not distance: this one at 2 nm goes before the next at 1 nm. The one
    // before both is skipped because its creation is still only requested.
    inSimAt(0x402011, offsetMetres(user, 2 * metresPerNm, 0), false, 5000, g_pi);
    inSimAt(0x402012, offsetMetres(user, 1 * metresPerNm, 0), false, 5000, g_pi);
    gf_collisionAvoidance();
    EXPECT_EQ(removedKeys(), std::vector<std::int32_t>{0x402011});
    gf_collisionAvoidance();
    EXPECT_EQ(removedKeys(), (std::vector<std::int32_t>{0x402011, 0x402012}));
    g_parCollisionUserAir.value = false;
    // In the simulator now, 3 nm ahead and at the user's height, it would be removed if the switch
    // were still on.
    g_liveAircraft[0].simStatus = SimStatus::inSim;
    gf_collisionAvoidance();
    EXPECT_EQ(g_liveAircraft[0].simStatus, SimStatus::inSim);
}

TEST_F(CollisionAvoidance, OnTheGroundTheUserRemovesWhatItsWingsWouldTouch)
{
    // Half spans of 0.02 nm each: within 1.1 x 0.04 = 0.044 nm.
    struct Case {
        double distanceNm;
        bool removed;
    };
    // The limit of 0.044 nm is 81.5 m; the cases lie at 79.6 m and 83.3 m.
    for (const Case c : {Case{0.043, true}, Case{0.045, false}}) {
        SCOPED_TRACE(c.distanceNm);
        g_liveAircraft.clear();
        placeUser(user, true);
        AiAircraft& a = inSimAt(0x402020, offsetMetres(user, c.distanceNm * metresPerNm, 0), true);
        gf_collisionAvoidance();
        EXPECT_EQ(a.simStatus == SimStatus::beingRemoved, c.removed);
    }
    // Until the simulator told the user's model, its span is the largest one known.
    g_liveAircraft.clear();
    setUserHalfSpan(std::nullopt);
    // The limit becomes 1.1 x (0.04 + 0.02) = 0.066 nm, so 0.06 nm is inside. With the user's
    // former 0.02 it would be 0.044 nm and the aircraft would stay.
    g_maxHalfWingspanNm = 0.04;
    AiAircraft& b = inSimAt(0x402021, offsetMetres(user, 0.06 * metresPerNm, 0), true);
    gf_collisionAvoidance();
    EXPECT_EQ(b.simStatus, SimStatus::beingRemoved);
}

TEST_F(CollisionAvoidance, StaticsAtTheUserGoOneASecondAndOnlyAfterTheUserMoved)
{
    placeUser(user, true);
    staticAt(1, offsetMetres(user, 20, 0));
    staticAt(2, offsetMetres(user, -20, 0));
    gf_collisionAvoidance();
    EXPECT_EQ(g_staticAircraft[0].simStatus, SimStatus::beingRemoved);
    EXPECT_EQ(g_staticAircraft[1].simStatus, SimStatus::inSim);
    gf_collisionAvoidance();
    EXPECT_EQ(g_staticAircraft[1].simStatus, SimStatus::inSim) << "the user has not moved";
    // One metre is enough to count as moved.
    placeUser(offsetMetres(user, -1, 0), true);
    gf_collisionAvoidance();
    EXPECT_EQ(g_staticAircraft[1].simStatus, SimStatus::beingRemoved);

    // A live aircraft within reach goes first, and no static in that second.
    staticAt(3, offsetMetres(user, 10, 0));
    inSimAt(0x402030, offsetMetres(user, 0, 10), true);
    // The user moves back, so the static check is not skipped for standing still: static 3 stays
    // because the live aircraft took this second's removal.
    placeUser(user, true);
    gf_collisionAvoidance();
    EXPECT_EQ(removedKeys(), std::vector<std::int32_t>{0x402030});
    EXPECT_EQ(g_staticAircraft[2].simStatus, SimStatus::inSim);
}

// The next run starts with the user where the last one left it (a restart on
// the same stand): its first check still tests the statics.
TEST_F(CollisionAvoidance, ARestartForgetsWhereTheUserWasAtTheLastStaticCheck)
{
    placeUser(user, true);
    // No static exists yet; this check just leaves the user's position behind as the last one
    // checked. The user is not placed again, so it takes the reset for the next call to test the
    // new static.
    gf_collisionAvoidance();
    gf_resetTrafficState();
    SimAircraft& s = staticAt(1, offsetMetres(user, 20, 0));
    gf_collisionAvoidance();
    EXPECT_EQ(s.simStatus, SimStatus::beingRemoved);
}

TEST_F(CollisionAvoidance, ATaxiingLiveAircraftRemovesTheStaticItRunsInto)
{
    g_parCollisionLiveParkedGnd.value = true;
    const LatLon apron = offsetMetres(user, 3000, 0);
    // First in the list but 200 m off: the check must pass it and find the next one. Statics 2 and
    // 3 lie 30 m to either side of the aircraft, both within reach.
    staticAt(1, offsetMetres(apron, 200, 0));
    staticAt(2, offsetMetres(apron, 30, 0));
    staticAt(3, offsetMetres(apron, -30, 0));
    struct Case {
        const char* what;
        MotionState state;
        bool takeoffRoll;
        bool landingRoll;
        bool removesTwo;
    };
    // The two rolls keep the state taxi, so it is their flags that exempt them.
    const Case cases[] = {
        {"taxiing", MotionState::taxi, false, false, true},
        {"taxiing to its stand", MotionState::taxiToStand, false, false, true},
        {"in its take-off roll", MotionState::taxi, true, false, false},
        {"in its landing roll", MotionState::taxi, false, true, false},
        {"parked", MotionState::parked, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SimAircraft& s : g_staticAircraft) {
            s.simStatus = SimStatus::inSim;
        }
        // A new record for each case, so that no position of an earlier check suppresses this one.
        g_liveAircraft.clear();
        AiAircraft& a = inSimAt(0x402040, apron, true, 0, 0, 0.02);
        a.motionState = c.state;
        a.takeoffRoll = c.takeoffRoll;
        a.landingRoll = c.landingRoll;
        gf_collisionAvoidance();
        EXPECT_EQ(g_staticAircraft[1].simStatus == SimStatus::beingRemoved, c.removesTwo);
        EXPECT_EQ(g_staticAircraft[2].simStatus, SimStatus::inSim) << "one static per live aircraft";
        if (c.removesTwo) {
            EXPECT_EQ(a.collisionCheckLat, apron.lat);
            gf_collisionAvoidance();
            EXPECT_EQ(g_staticAircraft[2].simStatus, SimStatus::inSim) << "it has not moved since";
            // A live aircraft has its own last checked position, like the user: the second call
            // was skipped, and one metre farther south the remaining static goes.
            a.lat = offsetMetres(apron, -1, 0).lat;
            gf_collisionAvoidance();
            EXPECT_EQ(g_staticAircraft[2].simStatus, SimStatus::beingRemoved);
        }
    }
    EXPECT_TRUE(logContains("sid==0? : DLH2*    removed for collision avoidance with live KLM"));
}

}  // namespace
