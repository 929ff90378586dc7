#pragma once
// The simulator stand-in's model: its clock and frames, the user's aircraft
// driven by the scenario, the AI objects, and the client connections with their
// definitions, subscriptions, requests and waiting messages. Not locked itself:
// the engine's lock guards every use (engine.h).

#include "platform/simconnect/messages.h"
#include "platform/simconnect/standin/scenario.h"
#include "platform/simconnect/standin/sim_object.h"
#include "platform/simconnect/standin/sim_variables.h"
#include "platform/simconnect/standin/trace.h"
#include "platform/simconnect/types.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace simconnect::standin {

enum class SystemEvent { sim, objectAdded, objectRemoved, flightLoaded, frame };

struct ObjectRequest {
    RequestId requestId = 0;
    DefinitionId definitionId = 0;
    ObjectId objectId = 0;  // the object's own id (the user's for userObject)
    Period period = Period::once;
    std::int64_t nextReplyNs = 0;  // periodic: when the next reply is due
    bool replied = false;
};

struct TypeRequest {
    RequestId requestId = 0;
    DefinitionId definitionId = 0;
    std::uint32_t radiusMetres = 0;
    ObjectType objectType = ObjectType::aircraft;
};

struct NotificationGroup {
    std::vector<std::pair<EventId, bool>> events;  // with its maskable flag
    std::uint32_t priority = 0;
};

struct Connection {
    Handle handle{};
    std::string clientName;
    std::map<DefinitionId, std::vector<Field>> definitions;
    std::vector<std::pair<EventId, SystemEvent>> subscriptions;
    std::map<EventId, std::string> clientEvents;  // client event -> simulator event name
    std::map<GroupId, NotificationGroup> groups;
    std::vector<ObjectRequest> objectRequests;
    std::vector<TypeRequest> typeRequests;
    std::deque<Message> queue;
    std::uint64_t droppedMessages = 0;
    std::uint32_t lastPacketId = 0;
};

class World {
public:
    explicit World(Scenario scenario);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Clock ---------------------------------------------------------------
    // One frame: the clock moves on, due scenario steps run, the user's aircraft
    // moves, creations and removals are announced, due replies are sent, the
    // trace gets its second, and "Frame" goes out.
    void runFrame();
    std::uint64_t frameNumber() const { return frame_; }
    std::int64_t simNanoseconds() const { return simNs_; }
    double frameRate() const { return frameRate_; }
    bool hasQuit() const { return quit_; }
    bool flightRunning() const { return flightRunning_; }

    // --- Connections ---------------------------------------------------------
    // False while the simulator refuses connections (not yet up, or quit).
    bool acceptsConnections() const;
    Connection& openConnection(Handle handle, std::string_view clientName);
    Connection* connection(Handle handle);
    // A client's close: the connection and every AI object the client created
    // are gone (the others are told of the removals), its creations still to
    // come are dropped.
    void closeConnection(Handle handle);
    // The simulator loses every client at once (as when their pipes break):
    // each is closed as above; the clients are not told, their next calls fail.
    void loseConnections();
    std::size_t connectionCount() const { return connections_.size(); }
    // Queues a message on every open connection.
    void injectMessage(const Message& message);

    // --- Client calls ----------------------------------------------------------
    // Each is a sent request: problems come back as exception messages carrying
    // packetId. Only setData can refuse to send (null data).
    void subscribe(Connection& c, EventId eventId, std::string_view name, std::uint32_t packetId);
    void unsubscribe(Connection& c, EventId eventId, std::uint32_t packetId);
    void addToDefinition(Connection& c, DefinitionId id, std::string_view datum, std::string_view unit, DataType type,
                         std::uint32_t packetId);
    void clearDefinition(Connection& c, DefinitionId id, std::uint32_t packetId);
    void requestObjectData(Connection& c, RequestId requestId, DefinitionId definitionId, ObjectId objectId,
                           Period period, std::uint32_t packetId);
    void requestTypeData(Connection& c, RequestId requestId, DefinitionId definitionId, std::uint32_t radiusMetres,
                         ObjectType type, std::uint32_t packetId);
    void setData(Connection& c, DefinitionId definitionId, ObjectId objectId, std::uint32_t arrayCount,
                 std::uint32_t unitSize, std::span<const std::byte> block, std::uint32_t packetId);
    void mapClientEvent(Connection& c, EventId eventId, std::string_view simEventName, std::uint32_t packetId);
    void addToGroup(Connection& c, GroupId groupId, EventId eventId, bool maskable, std::uint32_t packetId);
    void setGroupPriority(Connection& c, GroupId groupId, std::uint32_t priority, std::uint32_t packetId);
    void transmitEvent(Connection& c, ObjectId objectId, EventId eventId, std::uint32_t data, std::uint32_t packetId);
    void createAi(Connection& c, std::string_view title, std::string_view tailNumber, const InitialPosition& position,
                  RequestId requestId, std::uint32_t packetId);
    void releaseAi(Connection& c, ObjectId objectId, std::uint32_t packetId);
    void setFlightPlan(Connection& c, ObjectId objectId, std::string_view path, std::uint32_t packetId);
    void removeAi(Connection& c, ObjectId objectId, std::uint32_t packetId);

    // --- Scenario actions --------------------------------------------------------
    // Runs a step now, whatever its time.
    void perform(const ScenarioStep& step);
    // The simulator ends at once (as after a crash): the quit message goes out.
    void quit();

    // --- Reading -----------------------------------------------------------------
    ObjectState userAircraft() const { return user_; }
    std::optional<ObjectState> object(ObjectId id) const;
    std::vector<ObjectState> objects() const;
    std::size_t waitingMessages(Handle handle) const;
    // Seconds since 1970 of the simulator's UTC clock.
    std::int64_t zuluUnix() const;

private:
    enum class UserMotion { parked, taxiing, flying };

    struct PendingCreation {
        Handle creator{};
        std::string title;
        std::string tailNumber;
        InitialPosition position;
        RequestId requestId = 0;
        std::uint32_t packetId = 0;
        std::uint64_t dueFrame = 0;
        bool fails = false;
    };

    void push(Connection& c, Message message);
    void raise(Connection& c, ExceptionCode code, std::uint32_t packetId, std::uint32_t index);
    void broadcast(SystemEvent event, const std::function<Message(EventId)>& make);
    void setFlightRunning(bool running);
    void removeAllAiObjects();

    // The object a client names (userObject: the user's aircraft); null when none.
    ObjectState* findObject(ObjectId id);
    bool isUser(ObjectId id) const { return id == userObject || id == user_.id; }
    // The AI object an AI call names; null, with the exception raised, when it names
    // the user's aircraft or no object.
    ObjectState* aiTarget(Connection& c, ObjectId id, std::uint32_t packetId);
    double groundElevationAt(double latitude, double longitude) const;
    void settleAi(ObjectState& o) const;
    void settleUser();
    // What the user's aircraft reports: the origin while a flight loads or none runs.
    ObjectState reportedUser() const;
    bool userAtOrigin() const;

    void runDueSteps();
    void moveUser(double seconds);
    void announceCreations();
    void announceRemovals();
    void answerRequests();
    void traceSecond(std::int64_t previousNs);

    Scenario scenario_;
    std::uint64_t frame_ = 0;
    std::int64_t simNs_ = 0;
    double frameRate_ = 30;
    std::uint64_t rateBaseFrame_ = 0;  // the frame rate changed after this frame,
    std::int64_t rateBaseNs_ = 0;      // at this time
    std::size_t nextStep_ = 0;
    bool quit_ = false;
    bool flightRunning_ = false;

    ObjectState user_;
    UserMotion userMotion_ = UserMotion::parked;
    std::int64_t userOriginUntilNs_ = 0;
    std::int64_t zuluStartUnix_ = 0;

    std::map<ObjectId, ObjectState> objects_;
    ObjectId nextAiId_ = 0;
    std::vector<PendingCreation> pendingCreations_;
    std::vector<ObjectId> pendingRemovals_;

    std::map<std::uint32_t, Connection> connections_;
    std::unique_ptr<TraceWriter> trace_;
};

}  // namespace simconnect::standin
