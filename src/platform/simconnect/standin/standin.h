#pragma once
// Control of the simulator stand-in, for tests and tools; the program never
// includes this. A test starts a stepped simulator from a scenario built in
// code, lets the program (or the test itself) connect through the client API,
// advances frames and time, acts on the world, and reads back what happened.
//
// Without a start call the first open looks for the scenario file in the
// simulator's install tree (scenario_file.h) and, when it finds one, runs the
// simulator free on a thread of its own in real time.
//
// Every function may be called from any thread.

#include "platform/simconnect/messages.h"
#include "platform/simconnect/standin/engine.h"
#include "platform/simconnect/standin/recording.h"
#include "platform/simconnect/standin/scenario.h"
#include "platform/simconnect/standin/sim_object.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace simconnect::standin {

// A fresh simulator: new world, empty recording, the scenario's failures.
void startStepped(const Scenario& scenario);
void startFreeRunning(const Scenario& scenario);
// No simulator any more: open connections are gone, opens fail (until a
// scenario file is found again).
void shutdown();
Mode mode();

// Stepped mode: runs frames at once on the calling thread.
void stepFrames(std::uint64_t frames);
// Runs frames until the simulated clock has moved on by the time.
void stepSeconds(double seconds);
std::uint64_t frameNumber();
double simSeconds();

// Acts on the world now.
void perform(const ScenarioStep& step);
void setFrameRate(double framesPerSecond);
void quitSimulator();
// Every client's connection breaks at once, unannounced (World::loseConnections).
void loseConnections();
// Queues a message, as if the simulator had sent it, on every open connection.
void injectMessage(const Message& message);
void injectException(ExceptionCode code, std::uint32_t sendId, std::uint32_t index);
void injectFailure(const FailureRule& rule);
void clearFailures();

// What the program did and what the world holds.
std::vector<RecordedCall> recordedCalls();
std::vector<RecordedCall> recordedCalls(CallKind kind);
// Every call of the kind since the start, recorded or not (empty dispatch polls are only counted).
std::uint64_t callCount(CallKind kind);
void clearRecording();
ObjectState userAircraft();
std::optional<ObjectState> object(ObjectId id);
// Every object but the user's aircraft, by id.
std::vector<ObjectState> objects();
bool flightRunning();
bool hasQuit();
std::size_t openConnections();
std::size_t waitingMessages(Handle handle);

}  // namespace simconnect::standin
