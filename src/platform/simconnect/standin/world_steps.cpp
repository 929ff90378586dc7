// The scenario's timeline: what the user's aircraft and the simulator do.

#include "platform/simconnect/standin/world.h"

#include "platform/simconnect/standin/earth.h"

#include <cmath>

namespace simconnect::standin {

namespace {
// Feet per minute to feet per second: 600 becomes 10.
constexpr double lf_fpsPerFpm = 1.0 / 60.0;
// A nautical mile is 1852 metres, so 1 knot is about 0.514 metres per second.
constexpr double lf_metresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr const char* lf_defaultFlightFile = "flights\\standin.flt";
}  // namespace

// Performs the steps in list order and stops at the first that is not yet due, so a step listed
// behind a later one waits for it. Times are rounded to whole nanoseconds: 1.5 seconds is due once
// simNs_ reaches 1500000000. quit_ is tested on each pass because a step may set it.
void World::runDueSteps()
{
    while (!quit_ && nextStep_ < scenario_.steps.size() &&
           std::llround(scenario_.steps[nextStep_].atSeconds * 1e9) <= simNs_) {
        perform(scenario_.steps[nextStep_++]);
    }
}

void World::moveUser(double seconds)
{
    if (!flightRunning_ || userMotion_ == UserMotion::parked || seconds <= 0) {
        return;
    }
    // The distance is in metres: 360 knots for half a second gives 92.6.
    moveAlong(user_.latitude, user_.longitude, user_.heading, user_.groundSpeedKt * lf_metresPerSecondPerKnot * seconds);
    // Only flight integrates the vertical speed: 10 feet per second over half a second adds 5
    // feet.
    if (userMotion_ == UserMotion::flying) {
        user_.altitudeFt += user_.verticalSpeedFps * seconds;
    }
    settleUser();
}

void World::quit()
{
    if (quit_) {
        return;
    }
    // Each connection gets its quit message before the world is emptied. The test above keeps a
    // second call from sending another.
    for (auto& [handle, c] : connections_) {
        push(c, Message{MessageId::quit, {}});
    }
    quit_ = true;
    flightRunning_ = false;
    objects_.clear();
    pendingCreations_.clear();
    pendingRemovals_.clear();
}

void World::perform(const ScenarioStep& step)
{
    if (quit_) {
        return;
    }
    // Overwrites only what the step gives; a missing value keeps the aircraft's present one.
    // Heading is converted from degrees to radians and vertical speed from feet per minute to feet
    // per second.
    const auto placeUser = [&] {
        if (step.latitude) {
            user_.latitude = *step.latitude;
        }
        if (step.longitude) {
            user_.longitude = *step.longitude;
        }
        if (step.headingDeg) {
            user_.heading = radiansOf(*step.headingDeg);
        }
        if (step.altitudeFt) {
            user_.altitudeFt = *step.altitudeFt;
        }
        if (step.groundSpeedKt) {
            user_.groundSpeedKt = *step.groundSpeedKt;
        }
        if (step.verticalSpeedFpm) {
            user_.verticalSpeedFps = *step.verticalSpeedFpm * lf_fpsPerFpm;
        }
    };
    const auto startFlight = [&] {
        if (step.title) {
            user_.title = *step.title;
        }
        if (step.atcModel) {
            user_.atcModel = *step.atcModel;
        }
        if (step.atcId) {
            user_.atcId = *step.atcId;
        }
        // The speeds of an earlier flight must not carry over, so they are cleared before
        // placeUser, which may then set the step's own.
        user_.groundSpeedKt = 0;
        user_.verticalSpeedFps = 0;
        placeUser();
        // A step that does not say counts as on the ground. The motion depends on the speed just
        // placed: 15 knots means taxiing, 0 means parked.
        if (step.onGround.value_or(true)) {
            userMotion_ = user_.groundSpeedKt > 0 ? UserMotion::taxiing : UserMotion::parked;
        } else {
            userMotion_ = UserMotion::flying;
        }
        userOriginUntilNs_ = simNs_ + std::llround(step.originSeconds * 1e9);
        settleUser();
        // Comes last, so that the aircraft is already placed and settled when the flight is
        // declared running.
        setFlightRunning(true);
    };
    const auto announceFile = [&](const std::string& file) {
        broadcast(SystemEvent::flightLoaded,
                  [&](EventId id) { return Message{MessageId::fileName, FileNameInfo{id, file}}; });
    };

    switch (step.action) {
    case StepAction::startFlight:
        // A flight started from the menu may announce its file too, as the simulator may.
        if (step.fileName) {
            announceFile(*step.fileName);
        }
        startFlight();
        break;
    case StepAction::loadFlight:
        // The old flight ends and its AI objects go before the new file is announced and the new
        // flight starts.
        setFlightRunning(false);
        removeAllAiObjects();
        announceFile(step.fileName.value_or(lf_defaultFlightFile));
        startFlight();
        break;
    case StepAction::endFlight:
        setFlightRunning(false);
        removeAllAiObjects();
        break;
    case StepAction::park:
        placeUser();
        // Follows placeUser so that a speed given in the step cannot leave a parked aircraft
        // moving.
        user_.groundSpeedKt = 0;
        userMotion_ = UserMotion::parked;
        settleUser();
        break;
    case StepAction::taxi:
        placeUser();
        userMotion_ = UserMotion::taxiing;
        settleUser();
        break;
    case StepAction::fly:
        userMotion_ = UserMotion::flying;
        placeUser();
        settleUser();
        break;
    case StepAction::teleport:
        placeUser();
        // Without an onGround value the aircraft keeps its present motion, so one that was flying
        // flies on from the new place.
        if (step.onGround) {
            userMotion_ = *step.onGround ? (user_.groundSpeedKt > 0 ? UserMotion::taxiing : UserMotion::parked)
                                         : UserMotion::flying;
        }
        settleUser();
        break;
    case StepAction::loseConnections:
        loseConnections();
        break;
    case StepAction::quit:
        quit();
        break;
    case StepAction::setFrameRate:
        if (step.frameRate > 0) {
            // Frame and time are noted together before the rate changes, so time at the new rate
            // can be counted from here without recounting earlier frames. A rate of 0 or less is
            // ignored.
            rateBaseFrame_ = frame_;
            rateBaseNs_ = simNs_;
            frameRate_ = step.frameRate;
        }
        break;
    case StepAction::addObject: {
        ObjectState o;
        o.id = nextAiId_++;
        o.type = step.objectType;
        o.title = step.title.value_or("");
        o.atcId = step.atcId.value_or("");
        o.atcModel = step.atcModel.value_or("");
        o.latitude = step.latitude.value_or(0);
        o.longitude = step.longitude.value_or(0);
        o.heading = radiansOf(step.headingDeg.value_or(0));
        o.groundSpeedKt = step.groundSpeedKt.value_or(0);
        o.airspeedKt = o.groundSpeedKt;
        o.staticCgFt = scenario_.aiStaticCgFt;
        o.staticPitch = scenario_.aiStaticPitch;
        o.addedFrame = frame_;
        const double ground = groundElevationAt(o.latitude, o.longitude);
        // On the ground the altitude is the elevation plus the static height: 500 and 4 feet give
        // 504. In the air a missing altitude falls back to the elevation.
        o.altitudeFt = step.onGround.value_or(true) ? ground + o.staticCgFt : step.altitudeFt.value_or(ground);
        settleAi(o);
        // Id and type are copied out because o is moved into the map before the broadcast needs
        // them.
        const ObjectId id = o.id;
        const ObjectType type = o.type;
        objects_.emplace(id, std::move(o));
        broadcast(SystemEvent::objectAdded, [id, type](EventId eventId) {
            return Message{MessageId::objectAddRemove, ObjectAddRemoveInfo{eventId, id, type}};
        });
        break;
    }
    case StepAction::removeObject:
        for (const auto& [id, o] : objects_) {
            if (!o.createdByClient && o.atcId == step.atcId.value_or("")) {
                // Queued, not erased, since erasing inside this loop would invalidate its
                // iterator. Objects created by clients are left alone.
                pendingRemovals_.push_back(id);
            }
        }
        break;
    }
}

}  // namespace simconnect::standin
