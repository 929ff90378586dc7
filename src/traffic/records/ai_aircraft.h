#pragma once
// A live AI aircraft: the simulator side, the position it is sent to, the
// stream of received positions still ahead of it and its motion.

#include "traffic/records/motion_state.h"
#include "traffic/records/sim_aircraft.h"
#include "traffic/records/track_point.h"
#include "traffic/ground/motion_curve.h"

#include <cstdint>
#include <cstddef>
#include <deque>
#include <optional>

struct RtLiveRecord;
struct SimMessage;

// The time window by which a point's due tick may move, until the motion sets its own (ticks).
inline constexpr std::int32_t g_initialTimeWindowTicks = 1000;
// The height above ground assumed until the simulator reports one (feet).
inline constexpr double g_initialAglFt = 2500.0;

struct AiAircraft : SimAircraft {
    // A new aircraft, not in the simulator, with the first received point as its stream.
    AiAircraft(const TrackPoint& first, AircraftRecord record, double recordDataTime);

    // The position stream and the motion (their own files under traffic/motion/).
    // Intake of one received position for this aircraft.
    void addPosition(TrackPoint point);
    // Prepares the stream for the aircraft's creation again after a livery change.
    void prepareRecreation();
    // The front point has fallen due: plan the segment to the next one (traffic tick, simStatus 2).
    void advanceStream();
    // One tick of motion along the planned segment (traffic tick, after the advance).
    void moveOneTick();
    // The end of a taxi-in: the nearest free stand within 55 m (wide, with the
    // fallback) or 20 m of the stream's last point is assigned and the aircraft
    // sent there (airports/conflicts/park_at_nearest_stand.cpp). True when a
    // stand was assigned.
    bool parkAtNearestStand(bool wide);

    // Intake (traffic/intake/): merges a newer record of this aircraft into its
    // identity; false when the record's position must not be taken.
    bool mergeRecord(const RtLiveRecord& record);

    // Creation (traffic/creation/), main-loop thread, once per tick while not in
    // the simulator: holds, drops points or erases, or requests the creation.
    void creationDue();
    void requestCreation();
    // A livery title is set: already, from the cache of this hex id, or matched.
    bool chooseLivery();

    // Simulator messages (traffic/events/): the created object's first settings
    // (false for an object id no created aircraft can have), and the touchdown
    // reported by the simulator.
    bool liveAIAdded(const SimMessage& message);
    void landed();
    // Writes the object's flight plan and, with MSFS 2020, hands it to the simulator.
    void sendFlightPlan();

    // Collision avoidance (traffic/events/): removes the static when this
    // aircraft runs into it (true); the creation guard against the flying user.
    bool collidesWithStatic(SimAircraft& parked);
    bool trackNearUser() const;

    // Every change of the motion state keeps the state before it.
    void setMotionState(MotionState next)
    {
        if (next != motionState) {
            previousMotionState = motionState;
            motionState = next;
        }
    }

    // The position block, in the order of the position update sent to the simulator.
    double lat = 0;            // degrees
    double lon = 0;            // degrees
    double pitch = 0;          // radians, negative nose up
    double bank = 0;           // radians
    double heading = 0;        // radians, true, in [0, 2pi]
    double altitude = 0;       // feet
    double verticalSpeed = 0;  // feet per second
    double trueAirspeed = 0;   // knots

    // What every tick reads of an aircraft in flight lies together from the
    // position block on: with thousands of aircraft the records no longer fit
    // the processor's caches, and each line less is a miss less per aircraft.
    // The received positions still ahead; the front is the point it moves to.
    std::deque<TrackPoint> stream;
    double agl = g_initialAglFt;  // feet above ground
    MotionState motionState = MotionState::newAircraft;
    MotionState previousMotionState = MotionState::newAircraft;
    std::int32_t flarePhase = 0;  // 0 none, 1 to 4 the flare's phases
    bool moving = false;
    bool onGround = false;    // on the ground in the simulator
    bool turning = false;     // turning in place towards course on the ground
    bool approach = false;
    bool derotating = false;
    bool flightPlanOk = false;   // its flight plan was handed over
    bool heldForUser = false;    // its creation was held back because it would appear at the user
    bool recreated = false;      // it is being created again after an identity change

    // The steps of the current leg, per tick.
    double latStep = 0;       // degrees
    double lonStep = 0;       // degrees
    double pitchStep = 0;     // radians
    double bankStep = 0;      // radians
    double headingStep = 0;   // radians
    double altitudeStep = 0;  // feet
    double verticalRate = 0;  // feet per minute (sent divided by 60)
    double airspeed = 0;      // knots
    MotionCurve curve;        // the ground curve of the leg; cleared at every advance
    double course = 0;        // radians

    double dataTime = 0;              // seconds: data time of the newest record merged in
    std::int64_t parkedSince = 0;     // system time in 100 ns units when put on a stand; else 0
    std::int32_t extrapolationCount = 0;
    std::int32_t windowBefore = g_initialTimeWindowTicks;
    std::int32_t windowAfter = g_initialTimeWindowTicks;
    std::int32_t pushBackTicks = 0;
    std::int32_t takeoffRunTicks = 1;  // 1 while no take-off runs
    std::int32_t awayCount = 0;
    double headingError = 0;  // degrees: the turn to course when the ground leg was planned
    std::optional<double> flareElevation;  // feet: the ground the flare measures from
    double flareHeight = 0;       // feet
    double touchdownHeading = 0;  // radians: the heading at the touchdown
    double takeoffRollFastestKt = 0;  // the fastest point received in the take-off roll
    bool landedHere = false;
    bool towed = false;
    bool takeoffRoll = false;
    bool landingRoll = false;
    bool leavingStand = false;
    bool climbOut = false;          // the climb-out settings were sent near the ground
    bool highSettingsSent = false;  // the settings for 10000 ft and above were sent
    bool lowLightsSent = false;     // the lights for below 10000 ft were sent
    bool pushBackTurnRight = false;  // the push back swings the tail towards the stand heading - 90 degrees
    bool pushBackSideKnown = false;  // a point received during the push back told the side
    double pushBackDistance = 0;     // nautical miles: the last point's distance while holding
    TrackPoint pushBackAlternative;  // the side point of the other swing, held aside
    double standDistanceFirst = 0;  // nautical miles
    double standDistanceLast = 0;   // nautical miles
    // Where the stand search last looked (the last stream position it searched from).
    double standSearchLat = 0;
    double standSearchLon = 0;
    // Where the aircraft was at its last check against the static aircraft.
    double collisionCheckLat = 0;
    double collisionCheckLon = 0;
    // The heading kept over a removal for a re-creation, the creation's initial heading.
    double savedHeading = 0;  // radians
    bool hasSavedHeading = false;

    // The motion's own steps (traffic/motion/).
    bool checkNewPoint(TrackPoint& point) const;
    bool addApproachPoint(TrackPoint& point);
    void pruneStoppedRun(const TrackPoint& point);
    void stepToNext();
    bool extendStream();
    void extrapolate(std::int32_t count);
    void retimeNext(std::int32_t travelTicks);
    void retimeStop();
    std::int32_t heldInWindows(std::int32_t due, std::int32_t wasDue, std::int32_t now) const;
    void timeAirSegment();
    void timeGroundSegment();
    void planGroundSegment();
    void groundSegment();
    void airSegment();
    void planBank(double turn);
    void altitudeSettings();
    void highConfig();
    void lowConfig();
    double approachRate() const;
    void groundPointsInAir();
    bool skipToAirborne(std::size_t k);
    bool allAheadAirborne() const;
    bool allAheadAtRotationSpeed() const;
    void rollForTakeoff(std::int32_t throttle);
    void startTakeoffRoll();
    void startTouchAndGo();
    void followTakeoffRoll(const TrackPoint& point);
    void rejectTakeoff();
    void takeoffThrottle();
    void takeoffStartTest();
    void startTakeoff();
    void takeoffTick();
    void flareTick();
    void landingRollStep();
    double turnAtNext() const;
    // The ground movement (traffic/ground/).
    void startCurve();
    void insertMidpoint();
    void insertSpeedMidpoint();
    void adaptTurnRate(std::int32_t travelTicks, double distanceNm);
    void searchStand();
    void curveTick();
    // One tick's turn towards a heading at the turn rate, the shorter way (radians).
    void turnTowards(double target);
    void pushBack();
    void pullOut();
    void pushBackSidePoint(const TrackPoint& point);
    bool startsFromHold(TrackPoint& point);
    // Leaving and taking a stand (traffic/ground/).
    bool checkStandPoint(TrackPoint& point);
    void leaveStand();
    void wayOffStand();
    void appendTaxiPoint(double standLatDeg, double standLonDeg, double standHeadingRad);
    void checkArrival();
    void markCargoStand();
    double segmentSpeed() const;
    std::int32_t ticksToNext() const;
    void shrinkWindows();
    void openWindows();
};
