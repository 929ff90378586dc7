/*
 * Drives a stepped simulator from the test thread: a test starts it with a scenario, opens one
 * connection, moves time on by whole frames and then reads the replies that piled up. The numeric
 * ids and the field order of the block structs tie the definitions to the readers, so a change in
 * one place needs the same change in the other. A usual test calls ready(), sends requests, steps
 * at least one frame, drains the messages and filters them by kind. The simulator is shared state
 * behind free functions, and the fixture ends it after each test.
 */
#pragma once
// Shared set-up of the simulator stand-in tests: a stepped simulator, one
// client connection, the data definitions the program declares, and readers
// of the replies.

#include "support/standin_scenarios.h"
#include "platform/simconnect/client.h"
#include "platform/simconnect/data_block.h"
#include "platform/simconnect/standin/standin.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace standin_test {

namespace sc = simconnect;
namespace si = simconnect::standin;

// Ids as the program uses them.
inline constexpr sc::DefinitionId defControls = 401;
inline constexpr sc::DefinitionId defPosition = 402;
inline constexpr sc::DefinitionId defUser = 403;
inline constexpr sc::DefinitionId defAround = 404;
inline constexpr sc::DefinitionId defStatic = 405;
inline constexpr sc::DefinitionId defTitle = 407;
inline constexpr sc::DefinitionId defModel = 408;
inline constexpr sc::DefinitionId defOnGround = 409;
inline constexpr sc::RequestId reqAround = 101;
inline constexpr sc::RequestId reqStatic = 102;
inline constexpr sc::RequestId reqCreate = 104;
inline constexpr sc::RequestId reqRemove = 105;
inline constexpr sc::RequestId reqOnGround = 108;
inline constexpr sc::RequestId reqUser = 109;

// The block of definition 402, sent as it lies.
struct PositionBlock {
    // The fields lie in the order in which defineAll adds the variables to defPosition. Swapping
    // two of them would still compile and pass the size check, but would send each value under the
    // other's name.
    double latitude;
    double longitude;
    double pitch;
    double bank;
    double heading;
    double altitude;
    double verticalSpeed;
    double airspeed;
};
// Eight doubles of 8 bytes give 64, so there is no padding that would shift the values when the
// struct is sent as raw bytes.
static_assert(sizeof(PositionBlock) == 64);

// The reply to a defUser request, copied over as raw bytes. Eight doubles come first, then four
// 64-bit integers, in the order of the defUser calls in defineAll.
struct UserBlock {
    double latitude = 0;
    double longitude = 0;
    double pitch = 0;
    double bank = 0;
    double heading = 0;
    double altitude = 0;
    double aboveGround = 0;
    double groundSpeed = 0;
    std::int64_t zuluTime = 0;
    std::int64_t zuluDayOfYear = 0;
    std::int64_t zuluYear = 0;
    std::int64_t lightStates = 0;
};
// Twelve fields of 8 bytes: 12 * 8 = 96. readUser compares the reply's size with this.
static_assert(sizeof(UserBlock) == 96);

// Holds a std::string, so unlike UserBlock it can't be filled by copying bytes; readAround takes
// it field by field.
struct AroundBlock {
    double aboveGround = 0;
    double groundAltitude = 0;
    std::int64_t onGround = 0;
    std::string atcId;
};

// Reads in the order of the defAround definition. The reads are joined with &&, so after a failed
// one the rest are skipped and those fields keep their defaults.
inline AroundBlock readAround(const sc::ObjectDataInfo& data)
{
    AroundBlock b;
    sc::BlockReader r(data.data);
    EXPECT_TRUE(r.readFloat64(b.aboveGround) && r.readFloat64(b.groundAltitude) && r.readInt64(b.onGround) &&
                r.readString32(b.atcId));
    // Bytes left over would mean that the definition has more fields than this reader knows.
    EXPECT_EQ(r.remaining(), 0u);
    return b;
}

inline UserBlock readUser(const sc::ObjectDataInfo& data)
{
    UserBlock b;
    // Checked apart from the copy, so that a wrong definition shows up as two differing sizes.
    EXPECT_EQ(data.data.size(), sizeof(UserBlock));
    EXPECT_TRUE(sc::copyBlock(data.data, b));
    return b;
}

using ztest::airportScenario;

class StandinTest : public ztest::WorkDirTest {
protected:
    void TearDown() override
    {
        // The simulator is not a member of the fixture and would outlive the test, with its
        // connections and recording, if it were not ended here.
        si::shutdown();
        WorkDirTest::TearDown();
    }

    // Starts a stepped simulator and connects to it as "Zavik"; the open reply stays waiting.
    sc::Handle connect(const si::Scenario& scenario)
    {
        // Has to come before open: with no simulator started, open looks for a scenario file and
        // may start a free-running one, on which stepFrames throws.
        si::startStepped(scenario);
        sc::Handle h{};
        EXPECT_EQ(sc::open(h, "Zavik", 0), sc::ok);
        return h;
    }

    // Every waiting message, in order.
    static std::vector<sc::Message> drain(sc::Handle h)
    {
        std::vector<sc::Message> list;
        sc::Message m;
        // Stops at the first status other than ok, so an empty queue and a failed call look the
        // same to the caller.
        while (sc::getNextDispatch(h, m) == sc::ok) {
            list.push_back(std::move(m));
        }
        return list;
    }

    // Returns copies in the order they came, so the result stays valid when the list passed in is
    // a temporary, as in only(drain(h), id).
    static std::vector<sc::Message> only(const std::vector<sc::Message>& list, sc::MessageId id)
    {
        std::vector<sc::Message> out;
        for (const auto& m : list) {
            if (m.id == id) {
                out.push_back(m);
            }
        }
        return out;
    }

    // Tests compare with these ids as plain numbers, and createAndWait waits for 202, so they
    // can't be renumbered here alone.
    static void subscribeAll(sc::Handle h)
    {
        sc::subscribeToSystemEvent(h, 201, "Sim");
        sc::subscribeToSystemEvent(h, 202, "ObjectAdded");
        sc::subscribeToSystemEvent(h, 203, "ObjectRemoved");
        sc::subscribeToSystemEvent(h, 205, "FlightLoaded");
        sc::subscribeToSystemEvent(h, 204, "Frame");
    }

    // The definitions the program reads and writes.
    static void defineAll(sc::Handle h)
    {
        using sc::DataType;
        sc::addToDataDefinition(h, defTitle, "TITLE", "", DataType::stringV);
        sc::addToDataDefinition(h, defModel, "ATC MODEL", "", DataType::string32);
        sc::addToDataDefinition(h, defOnGround, "SIM ON GROUND", "Bool", DataType::int64);
        // Variable and unit in the order of PositionBlock. The first six rows serve defUser as
        // well, so a row put in among them changes both blocks.
        const char* position[][2] = {{"Plane Latitude", "degree"},          {"Plane Longitude", "degree"},
                                     {"Plane Pitch degrees", "radians"},    {"Plane Bank degrees", "radians"},
                                     {"Plane Heading degrees true", "radians"}, {"Plane Altitude", "feet"},
                                     {"Vertical Speed", "feet per second"}, {"Airspeed True", "knots"}};
        for (const auto& f : position) {
            sc::addToDataDefinition(h, defPosition, f[0], f[1], DataType::float64);
        }
        // Takes latitude to altitude, rows 0 to 5, and leaves out vertical speed and airspeed,
        // which UserBlock does not have.
        for (int i = 0; i < 6; ++i) {
            sc::addToDataDefinition(h, defUser, position[i][0], position[i][1], DataType::float64);
        }
        sc::addToDataDefinition(h, defUser, "Plane Alt Above Ground", "feet", DataType::float64);
        sc::addToDataDefinition(h, defUser, "Ground Velocity", "knots", DataType::float64);
        sc::addToDataDefinition(h, defUser, "ZULU TIME", "Seconds", DataType::int64);
        sc::addToDataDefinition(h, defUser, "ZULU DAY OF YEAR", "Number", DataType::int64);
        sc::addToDataDefinition(h, defUser, "ZULU YEAR", "Number", DataType::int64);
        sc::addToDataDefinition(h, defUser, "LIGHT STATES", "Mask", DataType::int64);
        sc::addToDataDefinition(h, defStatic, "Static CG to Ground", "feet", DataType::float64);
        sc::addToDataDefinition(h, defStatic, "Static Pitch", "radians", DataType::float64);
        sc::addToDataDefinition(h, defAround, "Plane Alt Above Ground", "feet", DataType::float64);
        sc::addToDataDefinition(h, defAround, "Ground Altitude", "feet", DataType::float64);
        sc::addToDataDefinition(h, defAround, "SIM ON GROUND", "Bool", DataType::int64);
        sc::addToDataDefinition(h, defAround, "ATC ID", "", DataType::string32);
        sc::addToDataDefinition(h, defControls, "SPOILERS HANDLE POSITION", "percent", DataType::float64);
        sc::addToDataDefinition(h, defControls, "GENERAL ENG THROTTLE LEVER POSITION:1", "percent", DataType::float64);
        sc::addToDataDefinition(h, defControls, "GENERAL ENG THROTTLE LEVER POSITION:2", "percent", DataType::float64);
    }

    // Connected, subscribed, defined, messages so far taken.
    sc::Handle ready(const si::Scenario& scenario)
    {
        const sc::Handle h = connect(scenario);
        subscribeAll(h);
        defineAll(h);
        // Drops the open reply and whatever the set-up caused, so that a test sees just the
        // messages that follow from its own calls.
        drain(h);
        return h;
    }

    // Fields not set here keep their defaults; the recorded creation call shows them as zeros.
    static sc::InitialPosition onGroundAt(double lat, double lon)
    {
        sc::InitialPosition p;
        p.latitude = lat;
        p.longitude = lon;
        p.heading = 90;
        p.onGround = 1;
        return p;
    }

    // Creates an AI aircraft and runs frames until it is added; returns its id (0 when none came).
    sc::ObjectId createAndWait(sc::Handle h, const std::string& title, const std::string& tail,
                               const sc::InitialPosition& p)
    {
        EXPECT_EQ(sc::aiCreateNonAtcAircraft(h, title, tail, p, reqCreate), sc::ok);
        // Gives the creation ten frames to be answered. Messages drained on the way are thrown
        // away, so a test can't look for them afterwards.
        for (int i = 0; i < 10; ++i) {
            si::stepFrames(1);
            for (const auto& m : drain(h)) {
                // Event 202 reaches the client only after subscribeAll, so the handle should come
                // from ready(). The first added object is taken without a look at its title.
                if (const auto* a = m.as<sc::ObjectAddRemoveInfo>(); a != nullptr && a->eventId == 202) {
                    return a->objectId;
                }
            }
        }
        return 0;
    }
};

}  // namespace standin_test
