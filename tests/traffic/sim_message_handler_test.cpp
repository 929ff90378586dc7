// The simulator's messages applied to the aircraft lists: creation and its
// two-second schedule of lights and engines, removal (and the re-creation's
// return), the touchdown and ground contact, the static attitude, the callsign
// block and a refused creation.

#include "live_traffic_fixture.h"

#include "airports/statics/plan/static_plan.h"
#include "traffic/events/flight_plans.h"
#include "traffic/lists/coupled_check.h"

#include <gtest/gtest.h>

#include <array>

using namespace traffic_test;

namespace {

using EventList = std::vector<std::array<std::uint32_t, 2>>;  // event id, data

// Feeds hand-made simulator messages into the program's queue and checks what handling them does
// to the live and static aircraft lists. A test puts aircraft into the lists with the status and
// ids it needs, posts messages, calls gf_handleSimMessages and reads back the records, the queued
// client events, the removal queue, the log and the recorded simulator calls. One such call
// applies the waiting messages and also moves the entries of g_postCreation on by a step, so the
// two seconds after a creation end in the 201st call, counting the one that took the message.
// Lists and queues are global, so tables of cases clear them or give each case its own object id.
class TrafficMessages : public LiveTrafficTest {
protected:
    // A live aircraft whose creation was requested, on the ground or in the air.
    static AiAircraft& requested(std::int32_t key, const std::string& callsign, bool airborne,
                                 MotionState state = MotionState::taxi)
    {
        g_liveAircraft.push_back(live(key, callsign, SimStatus::creationRequested));
        // The reference points into the global list, so a test finishes with it before it adds
        // another live aircraft.
        AiAircraft& a = g_liveAircraft.back();
        a.stream[0].airborne = airborne;
        // The copy is made after airborne is set, so both points of the stream agree on it.
        a.stream.push_back(a.stream[0]);
        a.motionState = state;
        return a;
    }
    static void post(SimMessageKind kind, std::uint32_t objectId, std::int32_t key, double value1 = 0,
                     double value2 = 0)
    {
        // Kinds differ in how they find their aircraft: creations, refusals and blocks go by key,
        // while removals, ground reports and static attitudes go by object id. The third field is
        // the step count of the creation schedule, which starts at 0.
        gf_postSimMessage(SimMessage{objectId, key, 0, kind, value1, value2});
    }
    static EventList events(std::uint32_t objectId)
    {
        // Reading copies the queue and leaves it as it is, so the result holds what was queued for
        // this object since the last clearSimQueues, in queue order.
        EventList list;
        for (const ClientEventRequest& e : queuedEvents()) {
            if (e.objectId == objectId) {
                list.push_back({e.eventId, e.data});
            }
        }
        return list;
    }
    static std::size_t recordedCount(si::CallKind kind, std::uint32_t eventId = 0)
    {
        std::size_t n = 0;
        for (const si::RecordedCall& c : si::recordedCalls(kind)) {
            // Event id 0 stands for no filter and counts each recorded call of the kind.
            n += eventId == 0 || c.eventId == eventId ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TrafficMessages, ACreatedAircraftGetsItsTogglesAfterHalfASecondAndASecondAndMovesAfterTwo)
{
    connectSimulator();
    // Connecting makes simulator calls of its own; they are dropped so that the counts below start
    // at zero.
    si::clearRecording();
    AiAircraft& a = requested(0x400900, "KLM900", false);
    // The second value, 12, is the height above ground that the record must take over as agl.
    post(SimMessageKind::liveCreated, 150, 0x400900, 0, 12);
    std::vector<int> toggles;
    int inSimAt = -1;
    for (int drain = 0; drain <= 200; ++drain) {
        // Emptied just before the last call, so that the final comparison sees the settings made
        // at two seconds and not the gear event queued in the first call.
        if (drain == 200) {
            clearSimQueues();
        }
        gf_handleSimMessages();
        if (drain == 0) {
            EXPECT_EQ(a.objectId, 150u);
            EXPECT_EQ(a.agl, 12);
            EXPECT_TRUE(a.onGround);
            EXPECT_EQ(events(150), (EventList{{219, 1}})) << "gear down";
            // An assertion that stops the test, because the next line reads element 0 of the same
            // list.
            ASSERT_EQ(recordedCount(si::CallKind::requestDataOnSimObject), 1u);
            const si::RecordedCall call = si::recordedCalls(si::CallKind::requestDataOnSimObject)[0];
            EXPECT_EQ(call.requestId, 102u);
            EXPECT_EQ(call.definitionId, 405u);
            EXPECT_EQ(call.objectId, 150u);
        }
        // The toggle is looked for among the calls transmitted to the simulator, not in the event
        // queue. At most one entry is noted per drain, so two toggles sent in the same drain would
        // show up as two neighbouring numbers and fail the comparison.
        if (recordedCount(si::CallKind::transmitClientEvent, 213) > toggles.size()) {
            toggles.push_back(drain);
        }
        if (inSimAt < 0 && a.simStatus == SimStatus::inSim) {
            inSimAt = drain;
        }
    }
    // The first step runs in the drain that added the entry: 0.49 s, 0.99 s, 2.00 s.
    EXPECT_EQ(toggles, (std::vector<int>{49, 99}));
    // Drain 0 already makes a step, so drain 200 is the 201st.
    EXPECT_EQ(inSimAt, 200);
    EXPECT_TRUE(g_postCreation.empty());
    // Taxiing: spoilers in, engines on, taxi lights, throttle idle, flaps for the take-off.
    EXPECT_EQ(events(150), (EventList{{218, 0}, {220, 0}, {207, 1}, {206, 1}, {210, 0}, {208, 1}, {209, 0},
                                      {212, 1}, {211, 1}, {222, 0}, {217, 3072}}));
}

TEST_F(TrafficMessages, TheSettingsTwoSecondsAfterCreationFollowWhereTheAircraftIs)
{
    struct Case {
        const char* what;
        bool airborne;
        MotionState state;
        std::int32_t category;
        double altitudeFt;
        double aglFt;
        bool navWhileParked;
        EventList events;
    };
    // The first two cases show that altitude, not height above ground, switches 210, 212 and 211:
    // they are on at 5000 ft with 3000 ft below, and off at 12000 ft with just 1500 ft below. The
    // two parked cases differ in the nav light setting alone, which changes 207. The helicopter
    // gets neither 218 nor 217. The order of the events is compared too.
    const Case cases[] = {
        {"climbing out", true, MotionState::airborne, 2, 5000, 3000, true,
         {{220, 0}, {218, 0}, {207, 1}, {206, 1}, {210, 1}, {208, 0}, {209, 1}, {212, 1}, {211, 1}}},
        {"cruising low over the ground", true, MotionState::airborne, 2, 12000, 1500, true,
         {{220, 0}, {218, 0}, {207, 1}, {206, 1}, {210, 0}, {208, 0}, {209, 1}, {212, 0}, {211, 0}}},
        {"parked", false, MotionState::parked, 3, 0, 0, false,
         {{218, 0}, {221, 0}, {207, 0}, {206, 0}, {210, 0}, {208, 0}, {209, 0}, {212, 1}, {211, 1}, {222, 0},
          {217, 0}}},
        {"parked with nav lights", false, MotionState::parked, 3, 0, 0, true,
         {{218, 0}, {221, 0}, {207, 1}, {206, 0}, {210, 0}, {208, 0}, {209, 0}, {212, 1}, {211, 1}, {222, 0},
          {217, 0}}},
        {"a helicopter on the ground", false, MotionState::taxi, 5, 0, 0, true,
         {{220, 0}, {207, 1}, {206, 1}, {210, 0}, {208, 1}, {209, 0}, {212, 1}, {211, 1}, {222, 16383}}},
    };
    std::uint32_t objectId = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSimQueues();
        g_postCreation.clear();
        g_parNavLightsWhileParked.value = c.navWhileParked;
        // The key is built from the id before it is raised, so the first case has key 0x401000 +
        // 200 and object 201. Aircraft of earlier cases stay in the list, and distinct keys keep
        // the lookup from finding them.
        AiAircraft& a = requested(0x401000 + static_cast<std::int32_t>(objectId), "KLM1", c.airborne, c.state);
        a.category = c.category;
        a.altitude = c.altitudeFt;
        a.agl = c.aglFt;
        a.objectId = ++objectId;
        // The entry starts with its step count already at g_postCreationTicks, so a single step
        // reaches the two-second settings without 200 drains before it.
        SimMessage entry{objectId, a.key, g_postCreationTicks, SimMessageKind::liveCreated, 0, 0};
        g_postCreation.push_back(entry);
        gf_stepPostCreation();
        EXPECT_EQ(a.simStatus, SimStatus::inSim);
        EXPECT_EQ(events(objectId), c.events);
    }
}

TEST_F(TrafficMessages, CreationMessagesForUnknownAircraftOrImpossibleIdsStartNoSchedule)
{
    requested(0x401100, "KLM1100", false);
    post(SimMessageKind::liveCreated, 160, 0x401101);  // removed from the list before it came
    // The key is known, but object id 2 is refused: the record keeps object id 0, and the refusal
    // is logged.
    post(SimMessageKind::liveCreated, 2, 0x401100);
    gf_handleSimMessages();
    EXPECT_TRUE(g_postCreation.empty());
    EXPECT_TRUE(logHas("===> KLM1100 objectId in liveAIAdded 2"));
    EXPECT_EQ(g_liveAircraft[0].objectId, 0u);
    EXPECT_TRUE(queuedEvents().empty()) << "nothing goes to the user's object";

    // A static is parked two seconds after its message; one already gone is dropped.
    SimAircraft s = staticAircraft(0, "DLH1*", SimStatus::creationRequested);
    g_staticAircraft.push_back(s);
    post(SimMessageKind::staticCreated, 170, 0);
    // No static has key 17. Unlike a live aircraft that is unknown, it still gets a schedule
    // entry, and the lookup that drops it comes when the two seconds end. That is why two entries
    // are left after 200 drains.
    post(SimMessageKind::staticCreated, 171, 17);
    for (int drain = 0; drain < 200; ++drain) {
        gf_handleSimMessages();
    }
    // After 200 drains the schedule is one step short of its end, so the status must not have
    // changed yet.
    EXPECT_EQ(g_staticAircraft[0].simStatus, SimStatus::creationRequested);
    EXPECT_EQ(g_postCreation.size(), 2u);
    gf_handleSimMessages();
    EXPECT_EQ(g_staticAircraft[0].simStatus, SimStatus::inSim) << "key 0: a serial that wrapped";
    EXPECT_EQ(g_staticAircraft[0].objectId, 170u);
    EXPECT_TRUE(g_postCreation.empty()) << "the entry of the static that is gone is dropped too";
    EXPECT_TRUE(logContains("sid==0? : DLH1*    parked "));
}

// An aircraft whose removal started while its creation was on its way (being
// removed, or marked to go by a removal of a whole group) loses its object as
// soon as the simulator reports it: no settings, no schedule, never counted as
// in the simulator. Marked during its two seconds, it goes when they end.
TEST_F(TrafficMessages, AnAircraftRemovedBeforeItsObjectCameLosesItAtOnce)
{
    struct Case {
        const char* name;
        bool isStatic;
        SimStatus status;
        std::uint32_t objectId;
        bool queued;  // else erased: no object to wait for
    };
    // The status does not matter in the first four cases: the removeWhenCreated mark is enough to
    // send the reported object to the removal queue. With the impossible id 2 there is no object
    // whose removal could be awaited, so the record is flagged for erasing instead.
    const Case cases[] = {
        {"a live aircraft being removed", false, SimStatus::beingRemoved, 200, true},
        {"a live aircraft a group removal marked", false, SimStatus::creationRequested, 201, true},
        {"a static being removed", true, SimStatus::beingRemoved, 202, true},
        {"a static a group removal marked", true, SimStatus::creationRequested, 203, true},
        {"a live aircraft reported with an impossible id", false, SimStatus::beingRemoved, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_liveAircraft.clear();
        g_staticAircraft.clear();
        g_removalQueue.clear();
        clearSimQueues();
        SimAircraft* a = nullptr;
        if (c.isStatic) {
            g_staticAircraft.push_back(staticAircraft(7, "DLH7*", c.status));
            a = &g_staticAircraft.back();
        } else {
            a = &requested(0x401300, "KLM1300", false);
            // The helper always sets creationRequested, so the status of the case has to be
            // written afterwards.
            a->simStatus = c.status;
        }
        a->removeWhenCreated = true;
        post(c.isStatic ? SimMessageKind::staticCreated : SimMessageKind::liveCreated, c.objectId, a->key);
        gf_handleSimMessages();
        EXPECT_TRUE(g_postCreation.empty());
        EXPECT_TRUE(queuedEvents().empty()) << "no settings for an object on its way out";
        EXPECT_EQ(a->simStatus, SimStatus::beingRemoved);
        EXPECT_EQ(a->erase, !c.queued);
        // Comparing the whole queue also proves that the object is queued once and not twice.
        EXPECT_EQ(g_removalQueue, c.queued ? std::deque<std::uint32_t>{c.objectId} : std::deque<std::uint32_t>{});
    }

    // Marked while it waits out its two seconds: removed when they end, without its lights.
    g_liveAircraft.clear();
    g_staticAircraft.clear();
    g_removalQueue.clear();
    clearSimQueues();
    requested(0x401301, "KLM1301", false);
    g_staticAircraft.push_back(staticAircraft(8, "DLH8*", SimStatus::creationRequested));
    post(SimMessageKind::liveCreated, 210, 0x401301);
    post(SimMessageKind::staticCreated, 211, 8);
    // This call takes both messages and starts their schedules. The marks are set after it, so
    // they meet aircraft that are already waiting and not the creation message itself.
    gf_handleSimMessages();
    g_liveAircraft[0].removeWhenCreated = true;
    g_staticAircraft[0].removeWhenCreated = true;
    // The live creation has already queued its first event for object 210; without this the check
    // for no events at the end would fail.
    clearSimQueues();
    for (int drain = 0; drain < 200; ++drain) {
        gf_handleSimMessages();
        // Checked after each drain, since an aircraft that was in the simulator for a moment and
        // then removed would look right at the end.
        ASSERT_NE(g_liveAircraft[0].simStatus, SimStatus::inSim);
        ASSERT_NE(g_staticAircraft[0].simStatus, SimStatus::inSim);
    }
    EXPECT_TRUE(g_postCreation.empty());
    EXPECT_EQ(g_removalQueue, (std::deque<std::uint32_t>{210, 211}));
    EXPECT_TRUE(events(210).empty()) << "no lights, engines, throttle or flaps";
    EXPECT_TRUE(events(211).empty()) << "not parked";
}

TEST_F(TrafficMessages, ARemovedObjectEndsItsRecordOrSendsARecreationBackForANewCreation)
{
    // The parent folder has to exist before the flight plan folder is created in it.
    std::filesystem::create_directories(roamingAppData());
    ASSERT_TRUE(gf_createFlightPlanFolder());
    AiAircraft& gone = requested(0x401200, "KLM1200", false);
    gone.simStatus = SimStatus::beingRemoved;
    gone.objectId = 180;
    gone.flightPlanOk = true;
    // The plan file is named after the object id, which is how the removal of object 180 finds the
    // file to delete.
    ztest::writeFile(g_flightPlanFolder / "180.pln", "plan");
    AiAircraft& again = requested(0x401201, "KLM1201", false, MotionState::parked);
    again.simStatus = SimStatus::recreating;
    again.objectId = 181;
    // Both indices start at 0 so that the values after the removal, 5 and 4, can be seen to have
    // been set by it.
    again.throttleIndex = 0;
    again.flapsIndex = 0;
    g_staticAircraft.push_back(staticAircraft(5, "DLH5*", SimStatus::beingRemoved, 182));
    post(SimMessageKind::objectRemoved, 180, 0);
    post(SimMessageKind::objectRemoved, 181, 0);
    post(SimMessageKind::objectRemoved, 182, 0);
    // When this message is handled, the removal of 181 has already set KLM1201's object id to 0. A
    // plain comparison of ids would match that record, which has to stay in the list.
    post(SimMessageKind::objectRemoved, 0, 0);  // no object: it matches none of those without one
    gf_handleSimMessages();
    EXPECT_EQ(liveCallsigns(), std::vector<std::string>{"KLM1201"});
    EXPECT_FALSE(std::filesystem::exists(g_flightPlanFolder / "180.pln"));
    EXPECT_TRUE(g_staticAircraft.empty());
    // Fetched anew, because erasing KLM1200 made this aircraft the first in the list.
    const AiAircraft& a = g_liveAircraft[0];
    EXPECT_EQ(a.simStatus, SimStatus::notInSim);
    EXPECT_TRUE(a.recreated);
    EXPECT_EQ(a.objectId, 0u);
    EXPECT_EQ(a.throttleIndex, 5);
    EXPECT_EQ(a.flapsIndex, 4);

    // Created again, parked: no second "parks" line; the next creation logs it again.
    g_liveAircraft[0].simStatus = SimStatus::creationRequested;
    post(SimMessageKind::liveCreated, 190, 0x401201);
    gf_handleSimMessages();
    EXPECT_FALSE(logContains("KLM1201  parks"));
    EXPECT_FALSE(g_liveAircraft[0].recreated);
    post(SimMessageKind::liveCreated, 191, 0x401201);
    gf_handleSimMessages();
    EXPECT_TRUE(logContains("KLM1201  parks"));
    gf_removeFlightPlanFolder();
}

TEST_F(TrafficMessages, ATouchdownBrakesInItsLandingRollAndAfterAnApproachLowersTheNose)
{
    setParkAirport({});
    connectSimulator();
    struct Case {
        const char* what;
        MotionState state;
        bool onGround;
        std::int32_t flarePhase;
        bool onApproach;    // the approach flag at the touchdown
        bool reverseThrust;
        std::int32_t category;
        bool takeoffRoll;   // left set before the touchdown
        bool landing;       // the landing roll starts
        bool approach;      // and the approach's landing: de-rotation, landed here
        std::vector<double> controls;  // the def 401 write; empty: none
    };
    // A landing counts as one after an approach when flarePhase is above 0 or the approach flag is
    // set. With neither, the last case still brakes and starts its landing roll, but gets no
    // de-rotation and is not marked as landed here. An aircraft in its take-off or already on the
    // ground starts no landing roll. Category 0 lands without a control write, and reverse thrust
    // turns the second and third control values negative.
    const Case cases[] = {
        {"in the flare", MotionState::airborne, false, 2, false, false, 2, false, true, true, {100, 100, 100}},
        {"reversing", MotionState::airborne, false, 1, false, true, 3, false, true, true, {100, -100, -100}},
        {"a light aircraft", MotionState::airborne, false, 1, false, false, 0, false, true, true, {}},
        {"after a low circuit", MotionState::airborne, false, 1, false, false, 2, true, true, true, {100, 100, 100}},
        {"approach, flarePhase 0", MotionState::airborne, false, 0, true, false, 2, false, true, true, {100, 100, 100}},
        {"in its take-off", MotionState::takeOff, false, 1, false, false, 2, false, false, false, {}},
        {"already on the ground", MotionState::taxi, true, 1, false, false, 2, false, false, false, {}},
        {"no approach", MotionState::airborne, false, 0, false, false, 2, false, true, false, {100, 100, 100}},
    };
    std::uint32_t objectId = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        si::clearRecording();
        clearSimQueues();
        // A landing adds the aircraft's key here, and the check below expects that one key alone.
        g_coupledCheckIds.clear();
        ++objectId;
        g_liveAircraft.push_back(live(0x401300 + static_cast<std::int32_t>(objectId), "KLM13", SimStatus::inSim,
                                      objectId));
        AiAircraft& a = g_liveAircraft.back();
        a.motionState = c.state;
        a.onGround = c.onGround;
        a.flarePhase = c.flarePhase;
        a.approach = c.onApproach;
        a.takeoffRoll = c.takeoffRoll;
        a.reverseThrust = c.reverseThrust;
        a.category = c.category;
        a.touchdownTicks = 350;
        a.staticPitch = 0.01;
        a.staticCgHeight = 8;
        a.pitch = -0.06;
        a.bank = 0.035;
        a.heading = 1.2;
        a.origin = "LHR";
        a.destination = "AMS";
        // The aircraft is found by its object id; the 1 in the key field is not an aircraft key.
        // The values are the ground altitude, -11, and the height above ground, 3. With the static
        // CG height of 8 the altitude becomes -11 + 8 = -3, which also covers ground below sea
        // level.
        post(SimMessageKind::aircraftNearUser, objectId, 1, -11, 3);
        gf_handleSimMessages();
        EXPECT_EQ(a.agl, 3);
        EXPECT_EQ(a.landingRoll, c.landing);
        EXPECT_EQ(a.derotating, c.approach);
        EXPECT_EQ(a.landedHere, c.approach);
        // The take-off case is left out: for it the table checks agl and that no landing starts.
        if (c.state != MotionState::takeOff) {
            EXPECT_TRUE(a.onGround);
            EXPECT_EQ(a.altitude, -3) << "the simulator's ground plus the static CG height";
        }
        std::vector<double> controls;
        for (const si::RecordedCall& call : si::recordedCalls(si::CallKind::setDataOnSimObject)) {
            if (call.definitionId == 401 && call.objectId == objectId) {
                controls = call.doubles();
            }
        }
        EXPECT_EQ(controls, c.controls);
        if (c.approach) {
            // The attitude is spread over touchdownTicks: pitch goes from -0.06 to the static
            // 0.01, which is 0.07 / 350 = 0.0002 a tick, and bank goes from 0.035 to level, which
            // is -0.0001 a tick.
            EXPECT_DOUBLE_EQ(a.pitchStep, (0.01 + 0.06) / 350);
            EXPECT_DOUBLE_EQ(a.bankStep, -0.035 / 350);
            EXPECT_FALSE(a.approach);
        } else {
            EXPECT_EQ(a.pitchStep, 0) << "no de-rotation";
        }
        if (c.landing) {
            // A take-off roll left over from a low circuit must end here, or the aircraft would be
            // in both rolls at once.
            EXPECT_FALSE(a.takeoffRoll);
            EXPECT_EQ(a.touchdownHeading, 1.2);
            EXPECT_EQ(events(objectId), (EventList{{218, 16383}}));
            EXPECT_EQ(g_coupledCheckIds, std::deque<std::int32_t>{a.key});
        } else {
            EXPECT_TRUE(events(objectId).empty());
        }
    }
    EXPECT_TRUE(logContains("          KLM13    landed from LHR "));
}

TEST_F(TrafficMessages, AStaticAttitudeOutsideItsRangeIsIgnoredOrReplaced)
{
    struct Case {
        double cgFt;
        double pitchDeg;
        double cgAfter;
        double pitchAfterDeg;
        bool warned;
    };
    // CG heights of 1 and 35 ft are still accepted; 0.5 and 36 ft are ignored with a warning, and
    // the old 4 ft stays. Pitch is judged separately and without a warning: 2.5 and -0.9 degrees
    // are kept, while 2.6 and -1 are replaced by 0.7 degrees.
    const Case cases[] = {
        {8, 0.4, 8, 0.4, false},   {0.5, 0.4, 4, 0.4, true}, {36, 0.4, 4, 0.4, true},
        {35, 2.5, 35, 2.5, false}, {1, -1, 1, 0.7, false},   {6, 2.6, 6, 0.7, false},
        {6, -0.9, 6, -0.9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cgFt << " ft " << c.pitchDeg << " deg");
        g_liveAircraft.clear();
        g_liveAircraft.push_back(live(0x401400, "KLM14", SimStatus::inSim, 400));
        g_liveAircraft[0].staticCgHeight = 4;
        // The log keeps growing over the cases, so a warning counts for this case only if it was
        // not there before the message.
        const bool warnedBefore = logContains(fmt::format("static CG {:.1F}ft wrong?", c.cgFt));
        // The message carries the pitch in radians, while the table has degrees.
        post(SimMessageKind::staticAttitude, 400, 0, c.cgFt, c.pitchDeg * g_degToRad);
        gf_handleSimMessages();
        EXPECT_EQ(g_liveAircraft[0].staticCgHeight, c.cgAfter);
        EXPECT_NEAR(g_liveAircraft[0].staticPitch, c.pitchAfterDeg * g_degToRad, 1e-15);
        EXPECT_EQ(logContains(fmt::format("static CG {:.1F}ft wrong?", c.cgFt)) && !warnedBefore, c.warned);
    }
}

TEST_F(TrafficMessages, ABlockedHexIdGoesByItsStatus)
{
    struct Case {
        SimStatus status;
        bool erased;
        bool removed;
    };
    // The status decides, not the object id, which is 500 in all four cases. An aircraft not in
    // the simulator is flagged for erasing and one in it is queued for removal. One still being
    // created is left alone for now, and one already being removed is not queued a second time.
    const Case cases[] = {
        {SimStatus::notInSim, true, false},
        {SimStatus::creationRequested, false, false},
        {SimStatus::inSim, false, true},
        {SimStatus::beingRemoved, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        g_liveAircraft.clear();
        g_removalQueue.clear();
        g_liveAircraft.push_back(live(0x401500, "BLK1", c.status, 500));
        post(SimMessageKind::callsignBlocked, 0, 0x401500);
        gf_handleSimMessages();
        EXPECT_EQ(g_liveAircraft[0].erase, c.erased);
        EXPECT_EQ(!g_removalQueue.empty(), c.removed);
    }
    EXPECT_TRUE(logContains("BLK1     ") && logContains(" will be removed from buffer while blocked"));
    EXPECT_TRUE(logContains(" removed from simulator immediately while blocked"));
}

TEST_F(TrafficMessages, ARefusedCreationIsReportedErasedAndFreesItsStand)
{
    setParkAirport({stand("E1", LatLon{parkLat, parkLon})});
    AiAircraft& a = requested(0x401600, "KLM1600", false, MotionState::parked);
    a.liveryTitle = "Broken Livery";
    // Stand id 1 is element 0 of g_stands. The aircraft holds it and the stand is marked taken, as
    // after a creation request, so the refusal has something to give back.
    a.standId = 1;
    a.standHeld = true;
    g_stands[0].taken = true;
    g_liveAircraft.push_back(live(0x401601, "KLM1601", SimStatus::creationRequested));
    g_staticAircraft.push_back(staticAircraft(0, "DLH0*", SimStatus::creationRequested));
    g_staticAircraft.push_back(staticAircraft(9, "DLH9*", SimStatus::creationRequested));
    post(SimMessageKind::createFailed, 0, 0x401600);
    // Key 0 is a valid static serial and not an empty field: it must erase DLH0* and leave DLH9*
    // alone.
    post(SimMessageKind::createFailed, 0, 0);
    post(SimMessageKind::createFailed, 0, 0x401699);  // no such aircraft
    gf_handleSimMessages();
    // The refused record is gone from the list by now, so the checks read the lists and no longer
    // use the reference.
    EXPECT_EQ(liveCallsigns(), std::vector<std::string>{"KLM1601"});
    EXPECT_FALSE(g_stands[0].taken) << "the stand it took at its creation request is free again";
    EXPECT_EQ(staticCallsigns(), std::vector<std::string>{"DLH9*"});
    EXPECT_TRUE(logContains("KLM1600 \"Broken Livery\" could not be created by your Sim!"));
}

TEST_F(TrafficMessages, MessagesForOneObjectAreAppliedInPostingOrder)
{
    g_liveAircraft.push_back(live(0x401700, "KLM17", SimStatus::inSim, 600));
    // Already on the ground, so the reports below update height and altitude without starting a
    // touchdown.
    g_liveAircraft[0].onGround = true;
    post(SimMessageKind::aircraftNearUser, 600, 1, 100, 5);
    post(SimMessageKind::aircraftNearUser, 600, 1, 120, 7);
    // Posted between two ground reports on purpose: the last one must use the new CG height, 130 +
    // 9 = 139. Applied out of order, the altitude would come from another ground or from the old
    // CG height.
    post(SimMessageKind::staticAttitude, 600, 0, 9, 0);
    post(SimMessageKind::aircraftNearUser, 600, 1, 130, 2);
    gf_handleSimMessages();
    EXPECT_EQ(g_liveAircraft[0].agl, 2);
    EXPECT_EQ(g_liveAircraft[0].altitude, 139) << "the last ground with the CG height reported before it";
    EXPECT_TRUE(messages().empty());
}

}  // namespace

TEST_F(TrafficMessages, ALiveAircraftCreatedOnItsStandTakesThatStandFromTheStaticPlan)
{
    connectSimulator();
    g_staticPlan.clear();
    // Stand 3 is planned twice, so the test fails if the removal stops at the first match; stand 7
    // shows that other entries stay.
    for (const std::int32_t stand : {3, 7, 3}) {
        StaticPlanEntry entry;
        entry.standNumber = stand;
        entry.cs = "PLN" + std::to_string(stand);
        g_staticPlan.push_back(entry);
    }
    AiAircraft& a = requested(0x400910, "KLM910", false, MotionState::parked);
    a.standId = 3;
    post(SimMessageKind::liveCreated, 160, 0x400910, 0, 0);
    // One call is enough: the plan loses the stand when the creation is reported, not when the two
    // seconds end.
    gf_handleSimMessages();
    ASSERT_EQ(g_staticPlan.size(), 1u);
    EXPECT_EQ(g_staticPlan[0].standNumber, 7);
    // The plan is global, so the remaining entry is cleared and does not reach a later test.
    g_staticPlan.clear();
}
