// The motion's two occasions of soft learning: an aircraft lost near the park
// airport without a stand, and a take-off roll of a known airline; a parked
// aircraft whose data runs out, or an unknown airline's roll, learns nothing.

#include "learning_fixture.h"

#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_dbase.h"
#include "traffic/tick/traffic_state.h"

using namespace ztest;

namespace {

constexpr std::int32_t lf_hexId = 0x4840D7;

class MotionSoftLearning : public LearningTest {
protected:
    void SetUp() override
    {
        LearningTest::SetUp();
        g_parLearnSoft.value = true;
        g_softLearningAllowed = true;
        g_icaoAirlines = {"KLM"};
    }
    void TearDown() override
    {
        g_parLearnSoft.value = false;
        g_softLearningAllowed = false;
        g_icaoAirlines.clear();
        g_removalQueue.clear();
        LearningTest::TearDown();
    }
};

TEST_F(MotionSoftLearning, AnAircraftLostNearTheParkAirportLearnsASoftOption)
{
    const struct {
        const char* name;
        MotionState state;
        std::int32_t learned;
    } cases[] = {{"taxiing", MotionState::taxi, 1}, {"parked", MotionState::parked, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetStands();
        g_learnChanges = 0;
        g_aircraftParkSlots.clear();
        AiAircraft a = aircraft(lf_hexId, "KLM1", "PH-BXB");
        a.simStatus = SimStatus::inSim;
        a.objectId = 700;
        a.motionState = c.state;
        a.onGround = true;
        a.extrapolationCount = -1;  // its extra points are used up
        a.advanceStream();
        EXPECT_EQ(a.simStatus, SimStatus::beingRemoved);
        EXPECT_EQ(g_learnChanges, c.learned);
    }
}

TEST_F(MotionSoftLearning, ATakeoffRollOfAKnownAirlineLearnsASoftOption)
{
    for (const char* airline : {"KLM", "XXX"}) {
        SCOPED_TRACE(airline);
        resetStands();
        g_learnChanges = 0;
        g_aircraftParkSlots.clear();
        AiAircraft a = aircraft(lf_hexId, "KLM1", "PH-BXB", airline);
        a.startTakeoffRoll();
        EXPECT_TRUE(a.takeoffRoll);
        EXPECT_EQ(g_learnChanges, std::string(airline) == "KLM" ? 1 : 0);
    }
}

}  // namespace
