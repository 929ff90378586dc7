#pragma once
// Shared set-up of the motion tests: one live aircraft in the simulator with a
// stream of points built by the test, stepped through the real traffic tick tick
// by tick. Each tick's position update is read back from the batch the tick
// handed over, and the client events from the simulator link's queue.

#include "traffic/traffic_fixture.h"
#include "traffic/park_airport_fixture.h"

#include "airports/park/park_airport_state.h"
#include "foundation/geo.h"
#include "simlink/connection/sim_ids.h"
#include "traffic/motion/flight_tables.h"
#include "traffic/records/category_values.h"
#include "traffic/tick/traffic_tick.h"
#include "traffic/weather/qnh.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace motion_test {

using namespace traffic_test;

inline constexpr std::uint32_t g_objectId = 501;

// One point of a scripted stream; the fields a test leaves out are those of a
// point on the ground standing still.
struct Pt {
    LatLon at;
    std::int32_t due = 0;
    double groundSpeed = 0;
    double altitude = 0;
    bool airborne = false;
    double verticalRate = 0;
    double ias = 0;
};

inline TrackPoint trackPoint(const Pt& p)
{
    TrackPoint t;
    t.lat = p.at.lat;
    t.lon = p.at.lon;
    t.dueTick = p.due;
    t.groundSpeed = p.groundSpeed;
    t.altitude = p.altitude;
    t.airborne = p.airborne;
    t.verticalRate = p.verticalRate;
    t.ias = p.ias == 0 ? p.groundSpeed : p.ias;
    t.track = 0;
    return t;
}

// The point reached from a position along a bearing (degrees) over a distance in nautical miles.
inline LatLon along(const LatLon& from, double bearingDeg, double nm)
{
    return gf_destinationPoint(from, bearingDeg * g_degToRad, nm * g_feetPerNm);
}

// Ticks to fly a distance at a speed.
inline std::int32_t ticksFor(double nm, double knots)
{
    return static_cast<std::int32_t>(std::lround(nm * 360000.0 / knots));
}

// One tick as the simulator receives it.
struct Sample {
    std::int32_t tick = 0;
    AiPositionUpdate position;
};

class MotionTest : public TrafficTest {
protected:
    void SetUp() override
    {
        TrafficTest::SetUp();
        g_qnh = 1013;
    }

    // A live aircraft of the category in the simulator, placed at the stream's first
    // point, in the motion state, with its category's values as the intake sets them.
    static AiAircraft aircraft(std::int32_t category, MotionState state, const std::vector<Pt>& points)
    {
        AircraftRecord record;
        record.callsign = "TST123";
        record.learnCs = record.callsign;
        record.airline = "TST";
        record.type = "TEST";
        record.category = category;
        record.key = 0x4840D6;
        const CategoryValues& v = gf_categoryValues(category);
        record.flareTicks = v.flareTicks;
        record.touchdownTicks = v.touchdownTicks;
        record.runTicks = v.runTicks;
        record.rotationTicks = v.rotationTicks;
        record.rotationPitch = v.rotationPitchDeg * g_degToRad;
        record.climbPitch = v.climbPitchDeg * g_degToRad;
        record.baseTurnRate = v.baseTurnRateDegPerTick * g_degToRad;
        record.turnRate = record.baseTurnRate;
        record.climbStep = v.climbStepFtPerTick;
        record.taxiSpeed = v.taxiSpeedKt;
        record.staticCgHeight = 8;
        record.staticPitch = 0.012;
        AiAircraft a(trackPoint(points.front()), record, 0);
        for (std::size_t i = 1; i < points.size(); ++i) {
            a.stream.push_back(trackPoint(points[i]));
        }
        a.simStatus = SimStatus::inSim;
        a.objectId = g_objectId;
        a.motionState = state;
        a.previousMotionState = state;
        const TrackPoint& first = a.stream.front();
        a.lat = first.lat;
        a.lon = first.lon;
        a.altitude = first.altitude;
        a.onGround = !first.airborne;
        if (a.stream.size() > 1) {
            a.heading = gf_bearingRad({first.lat, first.lon}, {a.stream[1].lat, a.stream[1].lon});
        }
        a.flapsIndex = 0;
        a.throttleIndex = 0;
        return a;
    }

    // The aircraft under test, the only one in the list.
    static AiAircraft& put(AiAircraft a)
    {
        g_liveAircraft.clear();
        g_liveAircraft.push_back(std::move(a));
        return g_liveAircraft.front();
    }
    static AiAircraft& plane() { return g_liveAircraft.front(); }

    // Runs one traffic tick; returns what the simulator got for the aircraft, if anything.
    static std::vector<AiPositionUpdate> tick()
    {
        gf_trafficTick();
        return sentPositions();
    }
    // Runs ticks and keeps every position sent.
    static std::vector<Sample> run(int ticks)
    {
        std::vector<Sample> samples;
        for (int i = 0; i < ticks; ++i) {
            const std::int32_t t = g_trafficTicks.load();
            for (const AiPositionUpdate& p : tick()) {
                samples.push_back(Sample{t, p});
            }
        }
        return samples;
    }
    // Runs ticks until the test holds (checked before each tick), at most a limit.
    template <class Until>
    static std::vector<Sample> runUntil(Until until, int limit = 100000)
    {
        std::vector<Sample> samples;
        for (int i = 0; i < limit && !until(); ++i) {
            const std::int32_t t = g_trafficTicks.load();
            for (const AiPositionUpdate& p : tick()) {
                samples.push_back(Sample{t, p});
            }
        }
        return samples;
    }

    // The client events queued since the last call, as {event, data}, and cleared.
    static std::vector<std::pair<std::uint32_t, std::uint32_t>> takeEvents()
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> events;
        const std::lock_guard lock(g_simConnectMutex);
        for (const ClientEventRequest& e : g_clientEventQueue) {
            events.emplace_back(e.eventId, e.data);
        }
        g_clientEventQueue.clear();
        return events;
    }
    static bool hasEvent(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& events, SimEventId id,
                         std::uint32_t data)
    {
        for (const auto& [e, d] : events) {
            if (e == gf_simId(id) && d == data) {
                return true;
            }
        }
        return false;
    }
    static std::size_t countEvent(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& events,
                                  SimEventId id)
    {
        std::size_t n = 0;
        for (const auto& [e, d] : events) {
            n += e == gf_simId(id) ? 1 : 0;
        }
        return n;
    }

    static void setParkAirport(const LatLon& at, double elevationFt)
    {
        ztest::setParkAirport(AirportInfo{"EZVK", "ZVK", at.lat, at.lon, elevationFt});
    }
};

// The light events of gf_queueLights for a set of seven values, in their order.
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> lightEvents(const AiLights& l)
{
    return {{gf_simId(SimEventId::navLightsSet), l.nav},         {gf_simId(SimEventId::beaconLightsSet), l.beacon},
            {gf_simId(SimEventId::landingLightsSet), l.landing}, {gf_simId(SimEventId::taxiLightsSet), l.taxi},
            {gf_simId(SimEventId::strobesSet), l.strobes},       {gf_simId(SimEventId::logoLightsSet), l.logo},
            {gf_simId(SimEventId::cabinLightsSet), l.cabin}};
}

inline double distanceM(double lat1, double lon1, double lat2, double lon2)
{
    return gf_distanceNm({lat1, lon1}, {lat2, lon2}) * 1852.0;
}

}  // namespace motion_test
