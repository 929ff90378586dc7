// The live-aircraft list tools: Callsign2ObjectId.txt, the object id of a
// callsign in the window, the farthest removal and MAX_LIVE.

#include "traffic_fixture.h"

#include "foundation/files/file_replace.h"
#include "foundation/geo.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"
#include "traffic/lists/callsign_object_ids.h"
#include "traffic/lists/farthest_live.h"


using namespace traffic_test;

namespace {

// The cases fill g_liveAircraft by hand and call the list tools directly, then read the outcome
// from the written file, the window texts or g_removalQueue. Removal is seen as object ids
// entering that queue, in the order the aircraft were chosen. The simulator status decides
// throughout which aircraft count, so most lists include some that must be passed over.
class ListTools : public TrafficTest {
protected:
    void TearDown() override
    {
        // The settings are globals that outlive a case: a limit or callsign left here would act on
        // the next one.
        g_parMaxLive.value = -1;
        g_parCallsign2Objectid.assign("");
        TrafficTest::TearDown();
    }
    // A live aircraft in the simulator due east of the user at the equator, d nautical miles away.
    static AiAircraft eastOfUser(std::int32_t key, const std::string& callsign, double d)
    {
        // At the equator one degree of longitude is 60 nm, hence d / 60. The object id is the key
        // less 0x400000, so key 0x400103 gets id 0x103 and a check can tell the aircraft by its
        // id.
        return live(key, callsign, SimStatus::inSim, static_cast<std::uint32_t>(key - 0x400000), 0, d / 60);
    }
    static std::vector<std::uint32_t> removedIds()
    {
        return {g_removalQueue.begin(), g_removalQueue.end()};
    }
};

TEST_F(ListTools, TheObjectIdFileListsTheAircraftInTheSimulatorSorted)
{
    AiAircraft parked = live(0x400001, "KLM1234", SimStatus::inSim, 305);
    parked.onGround = true;
    parked.motionState = MotionState::parked;
    parked.standId = 12;
    AiAircraft flying = live(0x400002, "DLH4AB", SimStatus::inSim, 1207);
    flying.airline = "DLH";
    AiAircraft taxiing = live(0x400003, "AFR1000LONG", SimStatus::inSim, 99);
    taxiing.onGround = true;
    taxiing.motionState = MotionState::taxi;
    taxiing.type = "A20N";
    // The list order differs from the file's order, so the sorting shows: airborne before ground,
    // then by callsign. EZY1 and EZY2 are not in the simulator and get no line.
    g_liveAircraft = {parked, flying, live(0x400004, "EZY1", SimStatus::creationRequested),
                      live(0x400005, "EZY2", SimStatus::beingRemoved, 77), taxiing};

    ASSERT_TRUE(gf_writeCallsignObjectIds());
    // Callsigns are padded to nine characters but not cut, so AFR1000LONG pushes its line's later
    // columns right. Stand 12 is not set up in this case, hence "unknown".
    EXPECT_EQ(ztest::readFile(g_callsign2ObjectIdFile()),
              "Air DLH4AB    DLH A320: 1207 \n"
              "Gnd AFR1000LONG AFR A20N: 99 \n"
              "Gnd KLM1234   KLM A320: 305 Parked at unknown\n");

    // An empty list must still replace the file, or the ids of aircraft that have gone would stay
    // in it.
    g_liveAircraft.clear();
    ASSERT_TRUE(gf_writeCallsignObjectIds());
    EXPECT_EQ(ztest::readFile(g_callsign2ObjectIdFile()), "") << "written empty";

    gf_failFileWritesAfterForTest(0);
    g_liveAircraft = {flying};
    EXPECT_FALSE(gf_writeCallsignObjectIds()) << "a failed write is no success";
    // The forced failure is switched off again, as it would otherwise hit later writes too. The
    // file was empty before the failed call, so a line for DLH4AB would show that the call had
    // touched it.
    gf_failFileWritesAfterForTest(-1);
    EXPECT_EQ(ztest::readFile(g_callsign2ObjectIdFile()), "") << "the old file stays whole";
}

TEST_F(ListTools, TheObjectIdOfACallsignIsShownOnlyForAnAircraftInTheSimulator)
{
    // KLM1 is listed twice, first as an aircraft whose creation is only requested. The search has
    // to go past that match to reach id 403.
    g_liveAircraft = {live(0x400001, "KLM1", SimStatus::creationRequested), live(0x400002, "KLM2", SimStatus::inSim, 402),
                      live(0x400003, "KLM1", SimStatus::inSim, 403)};
    g_parCallsign2Objectid.assign("KLM1");
    gf_showObjectIdOfCallsign();
    EXPECT_EQ(g_shownObjectId, 403U);
    EXPECT_EQ(g_window.text(&MainWindow::objectIdText), "= 403");
    EXPECT_GE(repaints(WindowArea::Middle), 1);

    // Now neither KLM1 is in the simulator, so the callsign counts as unknown although it is still
    // listed.
    g_liveAircraft[2].simStatus = SimStatus::beingRemoved;
    gf_showObjectIdOfCallsign();
    EXPECT_EQ(g_window.text(&MainWindow::objectIdText), "");
    EXPECT_EQ(g_window.text(&MainWindow::statusText), "callsign \"KLM1\" is unknown");
    EXPECT_TRUE(logHas("callsign \"KLM1\" is unknown"));
    EXPECT_EQ(g_shownObjectId, 403U) << "kept until that aircraft goes";
}

TEST_F(ListTools, TheFarthestIsRemovedOnlyWhenClearlyFartherThanTheLimit)
{
    struct Case {
        const char* what;
        std::vector<double> distances;  // in list order
        double limit;
        int removed;  // index, -1 for none
    };
    // A later aircraft replaces the choice only when more than 0.1 nm farther: 10.05 does not
    // displace 10.00, but 10.15 does. The limit has the same margin, so with 12 an aircraft at
    // 12.2 goes and one at 12.05 stays. A limit of -1 lets any distance qualify.
    const Case cases[] = {
        {"within 0.1 nm the earlier stays the choice", {10.00, 10.05, 3}, -1, 0},
        {"more than 0.1 nm farther replaces it", {10.00, 10.15, 3}, -1, 1},
        {"a limit beyond every aircraft", {10.00, 10.05}, 12, -1},
        {"beyond the limit by more than 0.1 nm", {10.00, 12.2}, 12, 1},
        {"beyond the limit by less", {10.00, 12.05}, 12, -1},
        {"no aircraft", {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the list and the removal queue, which the checks expect to hold this row's
        // aircraft alone.
        gf_resetTrafficState();
        for (std::size_t i = 0; i < c.distances.size(); ++i) {
            g_liveAircraft.push_back(eastOfUser(0x400100 + static_cast<std::int32_t>(i), "A", c.distances[i]));
        }
        // Farther than all, but not in the simulator.
        g_liveAircraft.push_back(live(0x400200, "B", SimStatus::creationRequested, 0, 0, 1));
        // The result is true when nothing was removed, which lets a caller tell that no aircraft
        // qualified.
        EXPECT_EQ(gf_removeFarthestLive(c.limit), c.removed < 0);
        if (c.removed < 0) {
            EXPECT_TRUE(g_removalQueue.empty());
        } else {
            EXPECT_EQ(removedIds(), std::vector<std::uint32_t>{0x100U + static_cast<std::uint32_t>(c.removed)});
        }
    }
}

TEST_F(ListTools, MaxLiveRemovesTheFarthestUntilItHolds)
{
    // The distances run from 1 to 25.5 nm in steps of 0.5, well above the 0.1 nm margin, so the
    // farthest is unambiguous at each removal.
    for (int i = 0; i < 50; ++i) {
        g_liveAircraft.push_back(eastOfUser(0x400100 + i, "A", 1 + i * 0.5));
    }
    gf_enforceMaxLive();
    EXPECT_TRUE(g_removalQueue.empty()) << "MAX_LIVE -1 has no limit";

    // Exactly at the limit nothing goes; only a count above it does.
    g_parMaxLive.value = 50;
    gf_enforceMaxLive();
    EXPECT_TRUE(g_removalQueue.empty());

    g_parMaxLive.value = 40;
    gf_enforceMaxLive();
    std::vector<std::uint32_t> expected;
    // Builds the ids 0x131 down to 0x128. The unsigned index stops at 40, so the countdown cannot
    // wrap below zero.
    for (std::uint32_t i = 49; i >= 40; --i) {
        expected.push_back(0x100 + i);
    }
    EXPECT_EQ(removedIds(), expected) << "the ten farthest, farthest first";
    // Repeating the call must change nothing: if the ten queued aircraft still counted, ten more
    // would be removed each time.
    gf_enforceMaxLive();
    EXPECT_EQ(g_removalQueue.size(), 10U) << "the aircraft being removed no longer count";
}

}  // namespace
