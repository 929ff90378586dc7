// A static still being created holds its stand for the parking adjustment,
// tick by tick in the stepped simulator stand-in: whether its request waits
// for its slot, has gone to the simulator, or its object is there but not yet
// settled, the adjustment either keeps it (its option still fits) or gives
// the stand to a later sighting and removes it, and the stand ends with one
// aircraft.

#include "airports/statics_fixture.h"

#include "airports/statics/adjustments/parking_adjustments.h"
#include "airports/statics/plan/static_parking.h"
#include "foundation/settings/lateral_range.h"
#include "traffic/creation/post_creation.h"
#include "traffic/tick/traffic_tick.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace statics_test;

namespace {

enum class Stage {
    requestQueued,  // its create request waits for its slot
    requestSent,    // handed to the simulator, not yet reported
    reported,       // its object reported, not yet through its two seconds
};

struct Case {
    const char* name;
    Stage stage;
    bool laterSighting;  // the stand's option of the next half hour is another aircraft
    const char* staysOnStand;
};
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class StaticBeingCreated : public StaticsTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        StaticsTest::SetUp();
        gf_setLateralRange(10);
        connectAtSchiphol();
    }

    static bool runUntil(const std::function<bool()>& test, int limit = 1000)
    {
        for (int i = 0; i < limit && !test(); ++i) {
            tickAndStep(1);
        }
        return test();
    }
    static const SimAircraft* staticNamed(const std::string& callsign)
    {
        for (const SimAircraft& s : g_staticAircraft) {
            if (s.callsign == callsign) {
                return &s;
            }
        }
        return nullptr;
    }
};

TEST_P(StaticBeingCreated, AnAdjustmentLeavesOneAircraftOnItsStand)
{
    const Case& c = GetParam();
    // KLM1 stands on S1 at 10:00 (now); at 10:30 the stand holds KLM2, or still KLM1.
    if (c.laterSighting) {
        useStands({standWith("S1", 0, {option({"KLM1", 3, {20}}), option({"KLM2", 3, {21}})})});
    } else {
        useStands({standWith("S1", 0, {option({"KLM1", 3, {20, 21}}), option({"KLM2", 3, {22}})})});
    }
    gf_calculateStaticParking();
    ASSERT_EQ(planTexts(), std::vector<std::string>{"S1:KLM1/0"});

    const auto created = [] { return si::recordedCalls(si::CallKind::aiCreateNonAtcAircraft).size(); };
    switch (c.stage) {
    case Stage::requestQueued: ASSERT_TRUE(runUntil([] { return !g_pendingStaticCreates.empty(); })); break;
    case Stage::requestSent:
        ASSERT_TRUE(runUntil([&created] { return created() == 1; }));
        ASSERT_TRUE(g_postCreation.empty()) << "not yet reported";
        break;
    case Stage::reported:
        ASSERT_TRUE(runUntil([] { return !g_postCreation.empty(); }));
        tickAndStep(20);
        break;
    }
    ASSERT_NE(staticNamed("KLM1*"), nullptr);
    ASSERT_EQ(staticNamed("KLM1*")->simStatus, SimStatus::creationRequested);

    // The adjustment of 10:30.
    setNow(3, 21);
    gf_parkingAdjustments(false);
    tickAndStep(1000);

    const auto objects = si::objects();
    ASSERT_EQ(objects.size(), 1u) << "one aircraft on the one stand";
    EXPECT_EQ(objects[0].atcId, c.staysOnStand);
    ASSERT_EQ(g_staticAircraft.size(), 1u);
    EXPECT_EQ(g_staticAircraft[0].callsign, c.staysOnStand);
    EXPECT_EQ(g_staticAircraft[0].simStatus, SimStatus::inSim);
    EXPECT_EQ(g_staticAircraft[0].objectId, objects[0].id);
    if (c.laterSighting && c.stage == Stage::requestQueued) {
        EXPECT_EQ(created(), 1u) << "the withdrawn request never reached the simulator";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StaticBeingCreated,
    ::testing::Values(Case{"QueuedAndReplaced", Stage::requestQueued, true, "KLM2*"},
                      Case{"SentAndReplaced", Stage::requestSent, true, "KLM2*"},
                      Case{"ReportedAndReplaced", Stage::reported, true, "KLM2*"},
                      Case{"QueuedAndKept", Stage::requestQueued, false, "KLM1*"},
                      Case{"SentAndKept", Stage::requestSent, false, "KLM1*"},
                      Case{"ReportedAndKept", Stage::reported, false, "KLM1*"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
