/*
 * Runs the simulated world frame by frame and turns what happens in it into messages on each
 * connection's queue. runFrame sets the order: clock, due scenario steps, user's aircraft,
 * creations, removals, replies, trace, then the frame event. Client requests wait in pending lists
 * until a frame handles them, and push puts the answers on the queues. AI objects live in objects_
 * and the user's aircraft apart in user_, so code that looks up an id has to consider both.
 * Connections own their requests and subscriptions, and closing one also removes the AI objects
 * its client created.
 */
#include "platform/simconnect/standin/world.h"

#include "foundation/time/clock.h"
#include "platform/simconnect/standin/earth.h"

#include <algorithm>
#include <cmath>

namespace simconnect::standin {

namespace {
constexpr std::int64_t lf_nsPerSecond = 1'000'000'000;
// Messages a connection holds for a client that stopped dispatching; later ones are dropped.
constexpr std::size_t lf_maxWaitingMessages = 100000;
// An AI object this close above its parked height counts as on the ground.
constexpr double lf_onGroundToleranceFt = 1.0;
// The simulator answers by-type requests up to this radius.
constexpr std::uint32_t lf_maxRadiusMetres = 200000;
}  // namespace

World::World(Scenario scenario) : scenario_(std::move(scenario))
{
    frameRate_ = scenario_.frameRate;
    scenario_.objectAddedAfterFrames = std::max<std::uint32_t>(1, scenario_.objectAddedAfterFrames);
    // AI ids start above the user's id, because isUser would otherwise claim an AI object with the
    // same id. With user id 1 and a first AI id of 1, numbering starts at 2.
    nextAiId_ = std::max(scenario_.firstAiObjectId, scenario_.userObjectId + 1);
    zuluStartUnix_ = scenario_.zuluStartUnix.value_or(gf_nowUnixSeconds());
    // A stable sort, so steps with equal times run in the order the scenario lists them.
    std::stable_sort(scenario_.steps.begin(), scenario_.steps.end(),
                     [](const ScenarioStep& a, const ScenarioStep& b) { return a.atSeconds < b.atSeconds; });

    user_.id = scenario_.userObjectId;
    user_.isUser = true;
    user_.type = ObjectType::aircraft;
    user_.title = scenario_.userTitle;
    user_.atcModel = scenario_.userAtcModel;
    user_.atcId = scenario_.userAtcId;
    user_.staticCgFt = scenario_.userStaticCgFt;
    user_.lightStates = scenario_.userLightStates;
    // Comes after staticCgFt is set, since the parked altitude is the ground elevation plus that
    // height.
    settleUser();

    if (scenario_.trace) {
        trace_ = std::make_unique<TraceWriter>(*scenario_.trace);
    }
    // Steps at time 0 describe the simulator as the first client finds it.
    runDueSteps();
}

World::~World() = default;

// --- Clock -------------------------------------------------------------------

void World::runFrame()
{
    const std::int64_t previousNs = simNs_;
    ++frame_;
    // From the frame count, not by adding up frame times, so that 30 frames at
    // 30 per second are exactly one second.
    simNs_ = rateBaseNs_ + std::llround(static_cast<double>(frame_ - rateBaseFrame_) * 1e9 / frameRate_);
    // After a quit the clock and frame count still move, so a loop that waits for a time, such as
    // stepSeconds, comes to an end. Nothing else in the world happens any more.
    if (quit_) {
        return;
    }
    runDueSteps();
    // Checked again because a step that just ran may have quit the simulator.
    if (quit_) {
        return;
    }
    moveUser(static_cast<double>(simNs_ - previousNs) / 1e9);
    // Creations and removals come before the replies, so an object added in this frame can already
    // be reported and a request for a removed one ends in the same frame.
    announceCreations();
    announceRemovals();
    answerRequests();
    traceSecond(previousNs);
    // Goes out last, so in a client's queue the frame message follows the data of that same frame.
    broadcast(SystemEvent::frame, [this](EventId id) {
        return Message{MessageId::frame, FrameInfo{id, static_cast<float>(frameRate_), scenario_.simSpeed}};
    });
}

std::int64_t World::zuluUnix() const
{
    return zuluStartUnix_ + simNs_ / lf_nsPerSecond;
}

void World::traceSecond(std::int64_t previousNs)
{
    const std::int64_t second = simNs_ / lf_nsPerSecond;
    // Acts only on the frame that crosses into a new whole second. At 30 frames per second, frame
    // 29 is at 966,666,667 ns and frame 30 at 1,000,000,000 ns, so frame 30 writes second 1. A
    // frame longer than a second writes only the second it ends in.
    if (!trace_ || second == previousNs / lf_nsPerSecond) {
        return;
    }
    std::vector<const ObjectState*> list;
    for (const auto& [id, o] : objects_) {
        list.push_back(&o);
    }
    if (!list.empty()) {
        trace_->writeSecond(second, zuluUnix(), list);
    }
}

// --- Connections and messages ---------------------------------------------------

bool World::acceptsConnections() const
{
    return !quit_ && static_cast<double>(simNs_) / 1e9 >= scenario_.openFailsUntilSeconds;
}

Connection& World::openConnection(Handle handle, std::string_view clientName)
{
    Connection& c = connections_[static_cast<std::uint32_t>(handle)];
    c.handle = handle;
    c.clientName = std::string(clientName);
    // The open message is queued first, ahead of a version mismatch exception.
    push(c, Message{MessageId::open, OpenInfo{scenario_.simulatorName, scenario_.versionMajor,
                                              scenario_.versionMinor, scenario_.buildMajor, scenario_.buildMinor}});
    if (scenario_.versionMismatch) {
        raise(c, ExceptionCode::versionMismatch, 0, 1);
    }
    return c;
}

Connection* World::connection(Handle handle)
{
    const auto it = connections_.find(static_cast<std::uint32_t>(handle));
    return it == connections_.end() ? nullptr : &it->second;
}

void World::closeConnection(Handle handle)
{
    const auto owner = static_cast<std::uint32_t>(handle);
    if (connections_.erase(owner) == 0) {
        return;
    }
    // The simulator removes what a client created once the client is gone, so
    // a client that connects again finds none of its old aircraft.
    std::erase_if(pendingCreations_, [owner](const PendingCreation& p) { return p.creator == Handle{owner}; });
    // Ids are collected first, because erasing from objects_ inside the loop over it would
    // invalidate the iterator.
    std::vector<ObjectId> owned;
    for (const auto& [id, o] : objects_) {
        if (o.createdByClient && o.owner == owner) {
            owned.push_back(id);
        }
    }
    for (const ObjectId id : owned) {
        objects_.erase(id);
        std::erase(pendingRemovals_, id);
        // The closing connection is already erased at this point, so only the remaining clients
        // hear of the removal.
        broadcast(SystemEvent::objectRemoved, [id](EventId eventId) {
            return Message{MessageId::objectAddRemove, ObjectAddRemoveInfo{eventId, id, ObjectType::aircraft}};
        });
    }
}

void World::loseConnections()
{
    // Handles are copied out because closeConnection erases from the map being walked.
    std::vector<Handle> open;
    for (const auto& [handle, c] : connections_) {
        open.push_back(c.handle);
    }
    for (const Handle h : open) {
        closeConnection(h);
    }
}

std::size_t World::waitingMessages(Handle handle) const
{
    const auto it = connections_.find(static_cast<std::uint32_t>(handle));
    return it == connections_.end() ? 0 : it->second.queue.size();
}

void World::injectMessage(const Message& message)
{
    for (auto& [id, c] : connections_) {
        push(c, message);
    }
}

void World::push(Connection& c, Message message)
{
    // A full queue keeps its oldest messages and drops the new one, which is only counted.
    if (c.queue.size() >= lf_maxWaitingMessages) {
        ++c.droppedMessages;
        return;
    }
    c.queue.push_back(std::move(message));
}

void World::raise(Connection& c, ExceptionCode code, std::uint32_t packetId, std::uint32_t index)
{
    push(c, Message{MessageId::exception, ExceptionInfo{code, packetId, index}});
}

// Builds one message per matching subscription, since each carries the event id the client chose.
// A client that subscribed to the same event under two ids gets two messages.
void World::broadcast(SystemEvent event, const std::function<Message(EventId)>& make)
{
    for (auto& [handle, c] : connections_) {
        for (const auto& [eventId, subscribed] : c.subscriptions) {
            if (subscribed == event) {
                push(c, make(eventId));
            }
        }
    }
}

void World::setFlightRunning(bool running)
{
    // Only a change is announced; setting the same state again sends nothing.
    if (running == flightRunning_) {
        return;
    }
    flightRunning_ = running;
    broadcast(SystemEvent::sim, [running](EventId id) {
        return Message{MessageId::event, EventInfo{unusedId, id, running ? 1u : 0u}};
    });
}

// --- Objects ----------------------------------------------------------------------

ObjectState* World::findObject(ObjectId id)
{
    if (isUser(id)) {
        return &user_;
    }
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

std::optional<ObjectState> World::object(ObjectId id) const
{
    const auto it = objects_.find(id);
    if (it == objects_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<ObjectState> World::objects() const
{
    std::vector<ObjectState> list;
    for (const auto& [id, o] : objects_) {
        list.push_back(o);
    }
    return list;
}

double World::groundElevationAt(double latitude, double longitude) const
{
    // The first area that contains the point wins, so where areas overlap their order in the
    // scenario decides the elevation.
    for (const GroundArea& a : scenario_.groundAreas) {
        if (distanceMetres(latitude, longitude, a.latitude, a.longitude) <= a.radiusNm * metresPerNauticalMile) {
            return a.elevationFt;
        }
    }
    return scenario_.groundElevationFt;
}

// Derives the ground fields from position and altitude, so it has to run again after either
// changes. With a staticCgFt of 8, an object 9.0 ft above the ground counts as on it and one at
// 9.1 ft does not. An altitude below the terrain is reported as 0 ft above ground, hence on the
// ground.
void World::settleAi(ObjectState& o) const
{
    o.groundAltitudeFt = groundElevationAt(o.latitude, o.longitude);
    o.aboveGroundFt = std::max(0.0, o.altitudeFt - o.groundAltitudeFt);
    o.onGround = o.aboveGroundFt <= o.staticCgFt + lf_onGroundToleranceFt;
}

void World::settleUser()
{
    user_.groundAltitudeFt = groundElevationAt(user_.latitude, user_.longitude);
    // Unless flying, the aircraft follows the terrain: its altitude is set from the ground below
    // it and not kept. On ground likewise follows from the motion and not from the height.
    if (userMotion_ != UserMotion::flying) {
        user_.altitudeFt = user_.groundAltitudeFt + user_.staticCgFt;
        user_.verticalSpeedFps = 0;
    }
    user_.aboveGroundFt = std::max(0.0, user_.altitudeFt - user_.groundAltitudeFt);
    user_.onGround = userMotion_ != UserMotion::flying;
}

bool World::userAtOrigin() const
{
    // The end time itself no longer counts: at exactly userOriginUntilNs_ the real position is
    // reported again, provided a flight runs.
    return !flightRunning_ || simNs_ < userOriginUntilNs_;
}

// Zeroes position and motion in a copy only. user_ keeps its real values, and fields such as
// title, lights and onGround are reported unchanged.
ObjectState World::reportedUser() const
{
    ObjectState u = user_;
    if (userAtOrigin()) {
        u.latitude = 0;
        u.longitude = 0;
        u.altitudeFt = 0;
        u.aboveGroundFt = 0;
        u.groundAltitudeFt = 0;
        u.pitch = 0;
        u.bank = 0;
        u.heading = 0;
        u.groundSpeedKt = 0;
        u.airspeedKt = 0;
        u.verticalSpeedFps = 0;
    }
    return u;
}

void World::removeAllAiObjects()
{
    // Subscribers are told while the objects still exist, as the loop reads id and type from the
    // map. Creations still pending are dropped without a message to their creators.
    for (const auto& [id, o] : objects_) {
        const ObjectType type = o.type;
        const ObjectId objectId = id;
        broadcast(SystemEvent::objectRemoved, [&](EventId eventId) {
            return Message{MessageId::objectAddRemove, ObjectAddRemoveInfo{eventId, objectId, type}};
        });
    }
    objects_.clear();
    pendingCreations_.clear();
    pendingRemovals_.clear();
}

// --- Frame work ---------------------------------------------------------------------

void World::announceCreations()
{
    std::vector<PendingCreation> due;
    std::vector<PendingCreation> waiting;
    // Splits the list without changing the order, so creations due in the same frame get their ids
    // in the order they were asked for.
    for (PendingCreation& p : pendingCreations_) {
        (p.dueFrame <= frame_ ? due : waiting).push_back(std::move(p));
    }
    pendingCreations_.swap(waiting);
    for (PendingCreation& p : due) {
        Connection* creator = connection(p.creator);
        // A failed or refused creation uses up no object id, since the id is taken only after both
        // checks.
        if (p.fails) {
            if (creator != nullptr) {
                raise(*creator, ExceptionCode::createObjectFailed, p.packetId, 1);
            }
            continue;
        }
        // Objects added earlier in this same pass count too. With room for one more and two
        // creations due, the first succeeds and the second raises tooManyObjects.
        if (objects_.size() >= scenario_.maxAiObjects) {
            if (creator != nullptr) {
                raise(*creator, ExceptionCode::tooManyObjects, p.packetId, 0);
            }
            continue;
        }
        ObjectState o;
        o.id = nextAiId_++;
        o.type = ObjectType::aircraft;
        o.createdByClient = true;
        o.owner = static_cast<std::uint32_t>(p.creator);
        o.createRequestId = p.requestId;
        o.title = p.title;
        o.atcId = p.tailNumber;
        o.latitude = p.position.latitude;
        o.longitude = p.position.longitude;
        // Client positions give angles in degrees, while object state holds radians.
        o.pitch = radiansOf(p.position.pitch);
        o.bank = radiansOf(p.position.bank);
        o.heading = radiansOf(p.position.heading);
        o.airspeedKt = p.position.airspeed;
        o.groundSpeedKt = p.position.airspeed;
        o.staticCgFt = scenario_.aiStaticCgFt;
        o.staticPitch = scenario_.aiStaticPitch;
        o.addedFrame = frame_;
        // On the ground the requested altitude, pitch and bank are ignored: the object stands at
        // its parked height and attitude, with only the heading kept.
        if (p.position.onGround != 0) {
            o.altitudeFt = groundElevationAt(o.latitude, o.longitude) + o.staticCgFt;
            o.pitch = o.staticPitch;
            o.bank = 0;
        } else {
            o.altitudeFt = p.position.altitude;
        }
        settleAi(o);
        const ObjectId id = o.id;
        objects_.emplace(id, std::move(o));
        // The creator learns its id before the objectAdded event for the same object reaches its
        // queue, so it can recognise the object as its own.
        if (creator != nullptr) {
            push(*creator, Message{MessageId::objectIdAssigned, ObjectIdAssignedInfo{p.requestId, id}});
        }
        broadcast(SystemEvent::objectAdded, [id](EventId eventId) {
            return Message{MessageId::objectAddRemove, ObjectAddRemoveInfo{eventId, id, ObjectType::aircraft}};
        });
    }
}

void World::announceRemovals()
{
    std::vector<ObjectId> due;
    // Takes the whole list and leaves it empty. An id listed twice is announced once, because the
    // second lookup no longer finds the object.
    due.swap(pendingRemovals_);
    for (ObjectId id : due) {
        const auto it = objects_.find(id);
        if (it == objects_.end()) {
            continue;
        }
        const ObjectType type = it->second.type;
        objects_.erase(it);
        broadcast(SystemEvent::objectRemoved, [id, type](EventId eventId) {
            return Message{MessageId::objectAddRemove, ObjectAddRemoveInfo{eventId, id, type}};
        });
    }
}

// Answers object requests first, then by-type requests, for each connection. Replies are gathered
// in a list and pushed at the end, so a connection's messages keep that order. The clock and the
// user's reported state are taken once, so all replies of a frame agree.
void World::answerRequests()
{
    const ZuluTime zulu = zuluFromUnix(zuluUnix());
    const ObjectState reported = reportedUser();
    // Half a frame early, so that rounding of frame times never skips a second.
    const std::int64_t halfFrameNs = std::llround(0.5e9 / frameRate_);
    for (auto& [handle, c] : connections_) {
        std::vector<Message> replies;
        std::vector<ObjectRequest> kept;
        for (ObjectRequest& r : c.objectRequests) {
            const auto def = c.definitions.find(r.definitionId);
            const ObjectState* o = isUser(r.objectId) ? &reported : nullptr;
            if (o == nullptr) {
                const auto it = objects_.find(r.objectId);
                o = it == objects_.end() ? nullptr : &it->second;
            }
            if (def == c.definitions.end() || o == nullptr) {
                continue;  // the definition was cleared or the object went: the request ends
            }
            // The first reply goes out at once; later ones wait for nextReplyNs. At 30 frames per
            // second half a frame is 16,666,667 ns, so a reply due at 1,033,333,333 ns still goes
            // out if its frame is rounded to a nanosecond earlier.
            if (r.period == Period::second && r.replied && simNs_ + halfFrameNs < r.nextReplyNs) {
                kept.push_back(r);
                continue;
            }
            replies.push_back(Message{MessageId::objectData,
                                      ObjectDataInfo{r.requestId, o->id, r.definitionId, 1, 1,
                                                     encodeBlock(def->second, *o, zulu)}});
            if (r.period == Period::second) {
                // Later due times add a second to the previous due time and not to the current
                // clock, so small delays do not pile up into drift.
                r.nextReplyNs = r.replied ? r.nextReplyNs + lf_nsPerSecond : simNs_ + lf_nsPerSecond;
                r.replied = true;
                kept.push_back(r);
            }
        }
        c.objectRequests.swap(kept);
        std::vector<TypeRequest> typeRequests;
        typeRequests.swap(c.typeRequests);
        for (const TypeRequest& r : typeRequests) {
            const auto def = c.definitions.find(r.definitionId);
            // By-type requests are used up here even when nothing is sent, as when no flight runs
            // or the definition is gone.
            if (def == c.definitions.end() || !flightRunning_) {
                continue;
            }
            const double radius = std::min(r.radiusMetres, lf_maxRadiusMetres);
            std::vector<const ObjectState*> found;
            // The user's aircraft is included without a distance check, as it is the centre of the
            // search.
            if (r.objectType == ObjectType::aircraft || r.objectType == ObjectType::all ||
                r.objectType == ObjectType::user) {
                found.push_back(&reported);
            }
            if (r.objectType != ObjectType::user) {
                for (const auto& [id, o] : objects_) {
                    // Distance is measured from the real position in user_, not from the reported
                    // one, which may be the origin.
                    if ((r.objectType == ObjectType::all || o.type == r.objectType) &&
                        distanceMetres(user_.latitude, user_.longitude, o.latitude, o.longitude) <= radius) {
                        found.push_back(&o);
                    }
                }
            }
            // Each reply carries its place and the total, so a client can tell when the set is
            // complete: the user and two AI objects give 1 of 3, 2 of 3 and 3 of 3. When nothing
            // was found, no message is sent.
            const auto outOf = static_cast<std::uint32_t>(found.size());
            for (std::uint32_t i = 0; i < outOf; ++i) {
                replies.push_back(Message{MessageId::objectDataByType,
                                          ObjectDataInfo{r.requestId, found[i]->id, r.definitionId, i + 1, outOf,
                                                         encodeBlock(def->second, *found[i], zulu)}});
            }
        }
        for (Message& m : replies) {
            push(c, std::move(m));
        }
    }
}

}  // namespace simconnect::standin
