// Ghosts, the group removals and the static twin of a live aircraft.

#include "traffic_fixture.h"

#include "airports/files/stand_list.h"

#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/clock.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/lists/ghosts.h"
#include "traffic/lists/group_removals.h"
#include "traffic/lists/static_twin.h"

using namespace traffic_test;

namespace {

class GhostsAndRemovals : public TrafficTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that switching the log on is the last word; the logHas
        // checks below depend on it.
        TrafficTest::SetUp();
        g_parLog.value = true;
    }
    // The tail numbers of the live creations still waiting, in queue order, so a test can check
    // both what was dropped and that the rest kept their places.
    std::vector<std::string> tails() const
    {
        std::vector<std::string> t;
        for (const AiCreateRequest& r : g_pendingLiveCreates) {
            t.push_back(r.tailNumber);
        }
        return t;
    }
};

TEST_F(GhostsAndRemovals, AGhostIsRemovedOnceAndRemembered)
{
    g_liveAircraft.push_back(live(1 + 0x400000, "KLM1_", SimStatus::beingRemoved, 301));
    g_liveAircraft.push_back(live(2 + 0x400000, "KLM1_", SimStatus::inSim, 302));
    g_liveAircraft.push_back(live(3 + 0x400000, "KLM1", SimStatus::notInSim));
    // The plain callsign is passed and the ghost is the entry with an underscore added. 301 is
    // already on its way out, so only 302 is queued, and KLM1 itself is untouched.
    gf_removeGhostOf("KLM1");
    EXPECT_EQ(g_liveAircraft[1].simStatus, SimStatus::beingRemoved) << "the one not yet being removed";
    EXPECT_EQ(g_removalQueue, std::deque<std::uint32_t>{302});
    EXPECT_EQ(g_removedGhosts, std::vector<std::string>{"KLM1_"});
    EXPECT_TRUE(logHas("          KLM1_    is a ghost and will be removed, continue with KLM1"));

    // Both KLM1_ entries are now being removed, so this call finds nothing and must not remember
    // the name twice.
    gf_removeGhostOf("KLM1");
    EXPECT_EQ(g_removedGhosts.size(), 1U) << "no ghost left to remove";

    AiAircraft parked = live(4 + 0x400000, "DLH2_", SimStatus::inSim, 303);
    parked.motionState = MotionState::parked;
    // A parked ghost is logged with its stand in front. This test adds no stand 7 to g_stands, so
    // the name reads "unknown".
    parked.standId = 7;
    g_liveAircraft.push_back(parked);
    gf_removeGhostOf("DLH2");
    EXPECT_TRUE(logHas("unknown : DLH2_    is a ghost and will be removed, continue with DLH2"));

    g_parLog.value = false;
    // Without an object in the simulator there is nothing to queue for removal. The entry is only
    // flagged, and is still in the list when the next lines look at it.
    g_liveAircraft.push_back(live(5 + 0x400000, "SAS3_", SimStatus::notInSim));
    const auto before = logLines().size();
    gf_removeGhostOf("SAS3");
    EXPECT_TRUE(g_liveAircraft.back().erase) << "never created: erased at the end of the tick";
    EXPECT_EQ(logLines().size(), before) << "only with LOG";
}

TEST_F(GhostsAndRemovals, AGhostsTwinIsAliveUnlessBeingRemoved)
{
    EXPECT_FALSE(gf_ghostBaseAlive("KLM1_"));
    g_liveAircraft.push_back(live(0x400001, "KLM1", SimStatus::beingRemoved, 301));
    EXPECT_FALSE(gf_ghostBaseAlive("KLM1_"));
    // The first KLM1 is still listed as being removed, so the search must go on past it to find
    // this one. An aircraft not yet in the simulator counts as alive.
    g_liveAircraft.push_back(live(0x400002, "KLM1", SimStatus::notInSim));
    EXPECT_TRUE(gf_ghostBaseAlive("KLM1_"));
    EXPECT_FALSE(gf_ghostBaseAlive("KLM2_"));
}

TEST_F(GhostsAndRemovals, DroppingWaitingCreationsKeepsBothListsInOrder)
{
    for (const char* cs : {"A1", "DUP", "A3", "DUP", "A5"}) {
        g_liveAircraft.push_back(live(0x400000 + static_cast<std::int32_t>(g_liveAircraft.size()), cs,
                                      SimStatus::creationRequested));
    }
    // A5 gets no request although its status is creationRequested; that is how an aircraft looks
    // whose request has already been sent.
    g_pendingLiveCreates = {request("A1", 0x400000), request("DUP", 0x400001), request("A3", 0x400002),
                            request("DUP", 0x400003)};
    // The second DUP was to be created parked on stand 4, which it took.
    g_stands.emplace_back("B4", std::vector<StandOption>{}, 50, 8, 0, 30, false, true, false);
    g_stands.back().number = 4;
    g_stands.back().taken = true;
    // The hold is recorded on both sides, as taken on the stand and standHeld on the aircraft, and
    // the drop has to release the stand before the aircraft's entry is lost.
    g_liveAircraft[3].standId = 4;
    g_liveAircraft[3].standHeld = true;
    // One call takes every match: the requests A1, DUP, A3, DUP become A1, A3, and the aircraft
    // lose entries 1 and 3.
    EXPECT_TRUE(gf_dropPendingCreations("DUP"));
    EXPECT_FALSE(g_stands.back().taken) << "an erased creation gives its stand back";
    EXPECT_EQ(tails(), (std::vector<std::string>{"A1", "A3"}));
    EXPECT_EQ(liveCallsigns(), (std::vector<std::string>{"A1", "A3", "A5"})) << "both dropped, order kept";
    EXPECT_FALSE(gf_dropPendingCreations("A5")) << "its request has gone to the simulator";
    EXPECT_EQ(liveCallsigns().size(), 3U);
}

TEST_F(GhostsAndRemovals, RemovingEveryLiveAircraftVisitsEachOnce)
{
    // Two requested aircraft share a callsign (intake admits them with different types);
    // the first walk's drop erases both, which must not make the walk skip A4.
    const struct {
        const char* callsign;
        SimStatus status;
        bool waiting;  // its create request still waits
    } list[] = {{"A1", SimStatus::inSim, false},   {"DUP", SimStatus::creationRequested, true},
                {"A3", SimStatus::notInSim, false}, {"DUP", SimStatus::creationRequested, true},
                {"A4", SimStatus::inSim, false},   {"SENT", SimStatus::creationRequested, false},
                {"GONE", SimStatus::beingRemoved, false}};
    std::uint32_t id = 400;
    for (const auto& e : list) {
        const auto key = static_cast<std::int32_t>(0x400000 + id);
        // Ids run from 400 in list order, but only aircraft in the simulator get theirs as object
        // id: A1 has 400 and A4 has 404, the two expected in the removal queue. The key uses the
        // id for all, which keeps the two DUPs apart.
        g_liveAircraft.push_back(live(key, e.callsign, e.status, e.status == SimStatus::inSim ? id : 0));
        if (e.waiting) {
            g_pendingLiveCreates.push_back(request(e.callsign, key));
        }
        ++id;
    }
    gf_removeLiveAircraft();
    EXPECT_EQ(liveCallsigns(), (std::vector<std::string>{"A1", "A3", "A4", "SENT", "GONE"}));
    EXPECT_EQ(g_removalQueue, (std::deque<std::uint32_t>{400, 404})) << "one removal each, none twice";
    EXPECT_TRUE(g_pendingLiveCreates.empty());
    // With both DUPs erased, index 3 is SENT and index 1 is A3. SENT has no object to remove yet,
    // so it is marked to be removed once the simulator has created it.
    EXPECT_TRUE(g_liveAircraft[3].removeWhenCreated);
    EXPECT_EQ(g_liveAircraft[1].simStatus, SimStatus::notInSim) << "never created: left alone";
    EXPECT_FALSE(g_liveAircraft[1].removeWhenCreated);

    // A1 and A4 are still listed, as their removal is only queued, so the walk has to skip
    // aircraft already being removed.
    gf_removeLiveAircraft();
    EXPECT_EQ(g_removalQueue.size(), 2U) << "a second walk removes nothing again";
}

TEST_F(GhostsAndRemovals, RemovingTheStaticsErasesWaitingOnesAndMarksSentOnes)
{
    g_staticAircraft = {staticAircraft(1, "S1*", SimStatus::inSim, 501),
                        staticAircraft(2, "S2*", SimStatus::creationRequested),
                        staticAircraft(3, "S3*", SimStatus::creationRequested),
                        staticAircraft(4, "S4*", SimStatus::notInSim),
                        staticAircraft(5, "S5*", SimStatus::inSim, 505)};
    // Only S2* still waits, so it can simply be erased. S3* has the same status but no request
    // left, so it has to be marked instead. After the erasure S3* is at index 1 and S4* at index
    // 2.
    g_pendingStaticCreates = {request("S2*", 2)};
    gf_removeAllStatics();
    EXPECT_EQ(staticCallsigns(), (std::vector<std::string>{"S1*", "S3*", "S4*", "S5*"}));
    EXPECT_EQ(g_removalQueue, (std::deque<std::uint32_t>{501, 505}));
    EXPECT_TRUE(g_staticAircraft[1].removeWhenCreated);
    EXPECT_EQ(g_staticAircraft[2].simStatus, SimStatus::notInSim);
    EXPECT_TRUE(g_pendingStaticCreates.empty());
}

TEST_F(GhostsAndRemovals, TheFlushOfStaticsSwitchesInitialLoadOnlyOnForThisRun)
{
    // Starts from false so that the change must come from the flush. The setting is global, so it
    // is put back at the end; EXPECT rather than ASSERT lets the test reach that line even after a
    // failure.
    g_parInitialLoadOnly.value = false;
    g_staticAircraft = {staticAircraft(1, "S1*", SimStatus::inSim, 501)};
    gf_flushStatics();
    EXPECT_EQ(g_removalQueue, std::deque<std::uint32_t>{501});
    EXPECT_TRUE(g_parInitialLoadOnly.value);
    g_parInitialLoadOnly.value = false;
}

TEST_F(GhostsAndRemovals, AStaticTwinOfALiveAircraft)
{
    // The log lines checked below end in the time of day. 1748779200 is 20240 whole days plus
    // 43200 seconds after the epoch, which is 12:00:00 UTC.
    gf_setTestClock(SystemTime(std::chrono::seconds(1748779200)));
    struct Case {
        const char* what;
        std::int32_t ptHexid;
        bool parkedTraffic;
        const char* staticReg;
        const char* learnCs;
        const char* coupledCs;
        SimStatus staticStatus;
        const char* liveCallsign;
        const char* liveCoupled;
        bool twin;
    };
    const std::int32_t hex = 0x4840D6;
    // The live side always has this hex id and PH-BXA; each row makes one thing match, and X1
    // matches nothing. The hex id counts only for parked traffic. The row that is not in the
    // simulator matches in hex id, registration and callsign and is still no twin, so the status
    // overrules them all.
    const Case cases[] = {
        {"same parked-traffic hex id", hex, true, "", "X1", "", SimStatus::inSim, "KLM1", "", true},
        {"hex id of a learned static", hex, false, "", "X1", "", SimStatus::inSim, "KLM1", "", false},
        {"same registration", 0, false, "PH-BXA", "X1", "", SimStatus::inSim, "KLM1", "", true},
        {"learned as the callsign", 0, false, "", "KLM1", "", SimStatus::inSim, "KLM1", "", true},
        {"coupled with the callsign", 0, false, "", "X1", "KLM1", SimStatus::inSim, "KLM1", "", true},
        {"learned as the coupled callsign", 0, false, "", "KLM2", "", SimStatus::inSim, "KLM1", "KLM2", true},
        {"ghost's plain callsign", 0, false, "", "KLM1", "", SimStatus::inSim, "KLM1_", "", true},
        {"ghost with a coupled callsign", 0, false, "", "KLM1", "", SimStatus::inSim, "KLM1_", "KLM9", true},
        {"not in the simulator", hex, true, "PH-BXA", "KLM1", "", SimStatus::creationRequested, "KLM1", "", false},
        {"nothing in common", 0, false, "PH-BXB", "X1", "X2", SimStatus::inSim, "KLM1", "KLM2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AiAircraft l = live(hex, c.liveCallsign, SimStatus::inSim, 301);
        l.registration = "PH-BXA";
        l.coupledCs = c.liveCoupled;
        SimAircraft s = staticAircraft(5, "S5*", c.staticStatus, 505);
        s.ptHexid = c.ptHexid;
        s.parkedTraffic = c.parkedTraffic;
        s.registration = c.staticReg;
        s.learnCs = c.learnCs;
        s.coupledCs = c.coupledCs;
        EXPECT_EQ(gf_isStaticTwinOfLive(l, s), c.twin);
    }
    // The lines come from different rows, one for each reason. The quoted pair is the learned and
    // the coupled callsign with a space between, so an empty coupled one leaves "KLM1 " with its
    // trailing space.
    EXPECT_TRUE(logHas("sid==0? : S5*      removed, new airborne KLM1 has same hexid"));
    EXPECT_TRUE(logHas("sid==0? : S5*      PH-BXA removed, new airborne KLM1 has same regcode PH-BXA"));
    EXPECT_TRUE(logHas("sid==0? : S5*      \"KLM1 \" removed, new airborne KLM1 \"KLM1 \" has same callsign 12:00:00"));
    EXPECT_TRUE(logHas("sid==0? : S5*      \"X1 KLM1\" removed, new airborne KLM1 \"KLM1 \" has coupled callsign 12:00:00"));
}

TEST_F(GhostsAndRemovals, TheCoupledCheckTakesOneIdASecond)
{
    AiAircraft l = live(0x4840D6, "KLM1", SimStatus::inSim, 301);
    l.onGround = true;
    g_liveAircraft.push_back(l);
    SimAircraft other = staticAircraft(4, "S4*", SimStatus::inSim, 504);
    SimAircraft twin = staticAircraft(5, "S5*", SimStatus::inSim, 505);
    twin.learnCs = "KLM1";
    // A full copy apart from the object id, so it matches the live aircraft just as well and shows
    // that the search ends at the first match.
    SimAircraft second = twin;
    second.objectId = 506;
    g_staticAircraft = {other, twin, second};
    // The first id belongs to no live aircraft. It still uses up one call, which is why nothing is
    // queued until the second.
    g_coupledCheckIds = {0x999999, 0x4840D6};

    gf_coupledCheck();
    EXPECT_EQ(g_coupledCheckIds.size(), 1U) << "an id whose aircraft is gone is dropped";
    EXPECT_TRUE(g_removalQueue.empty());
    gf_coupledCheck();
    EXPECT_TRUE(g_coupledCheckIds.empty());
    EXPECT_EQ(g_removalQueue, std::deque<std::uint32_t>{505}) << "the first twin only";
    // With no ids left the call does nothing, so 506 stays although it also matches.
    gf_coupledCheck();
    EXPECT_EQ(g_removalQueue.size(), 1U);
}

}  // namespace
