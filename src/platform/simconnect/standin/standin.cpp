/*
 * Passes each call on to the one shared Engine, which hands a callback either the World or the
 * Recording. Calls that act on the world throw std::logic_error when no simulator was started,
 * while calls that read it fall back to zero, false or an empty value. Stepping also demands
 * stepped mode. Results are copied out inside the callback, so a caller holds no reference into
 * the world.
 */
#include "platform/simconnect/standin/standin.h"

#include <cmath>
#include <stdexcept>

namespace simconnect::standin {

namespace {
Engine& lf_engine()
{
    return Engine::instance();
}

// Takes the result of withWorld; false means there was no world for the callback to run on.
void lf_requireWorld(bool found)
{
    if (!found) {
        throw std::logic_error("simulator stand-in: no simulator was started");
    }
}

// A free-running world advances on a thread of its own, so frames added by a caller would push its
// clock ahead of real time.
void lf_requireStepped()
{
    if (lf_engine().mode() != Mode::stepped) {
        throw std::logic_error("simulator stand-in: frames are stepped only in stepped mode");
    }
}
}  // namespace

void startStepped(const Scenario& scenario)
{
    lf_engine().start(scenario, Mode::stepped);
}

void startFreeRunning(const Scenario& scenario)
{
    lf_engine().start(scenario, Mode::freeRunning);
}

void shutdown()
{
    lf_engine().shutdown();
}

Mode mode()
{
    return lf_engine().mode();
}

void stepFrames(std::uint64_t frames)
{
    lf_requireStepped();
    lf_requireWorld(lf_engine().withWorld([frames](World& w) {
        for (std::uint64_t i = 0; i < frames; ++i) {
            w.runFrame();
        }
    }));
}

void stepSeconds(double seconds)
{
    lf_requireStepped();
    lf_requireWorld(lf_engine().withWorld([seconds](World& w) {
        // The target counts from the clock as it stands, and the last frame may pass it. At 30
        // frames per second from time 0, 0.05 s runs two frames and ends at 66,666,667 ns; a
        // second 0.05 s runs two more, whereas a single 0.1 s runs three. Zero or negative time
        // runs none.
        const std::int64_t target = w.simNanoseconds() + std::llround(seconds * 1e9);
        while (w.simNanoseconds() < target) {
            w.runFrame();
        }
    }));
}

std::uint64_t frameNumber()
{
    std::uint64_t frame = 0;
    lf_engine().withWorld([&](World& w) { frame = w.frameNumber(); });
    return frame;
}

double simSeconds()
{
    double seconds = 0;
    lf_engine().withWorld([&](World& w) { seconds = static_cast<double>(w.simNanoseconds()) / 1e9; });
    return seconds;
}

void perform(const ScenarioStep& step)
{
    lf_requireWorld(lf_engine().withWorld([&](World& w) { w.perform(step); }));
}

void setFrameRate(double framesPerSecond)
{
    // Built as a scenario step so that a direct change takes the same path through World::perform
    // as a scripted one.
    ScenarioStep step;
    step.action = StepAction::setFrameRate;
    step.frameRate = framesPerSecond;
    perform(step);
}

void quitSimulator()
{
    lf_requireWorld(lf_engine().withWorld([](World& w) { w.quit(); }));
}

void loseConnections()
{
    lf_requireWorld(lf_engine().withWorld([](World& w) { w.loseConnections(); }));
}

void injectMessage(const Message& message)
{
    lf_requireWorld(lf_engine().withWorld([&](World& w) { w.injectMessage(message); }));
}

void injectException(ExceptionCode code, std::uint32_t sendId, std::uint32_t index)
{
    injectMessage(Message{MessageId::exception, ExceptionInfo{code, sendId, index}});
}

void injectFailure(const FailureRule& rule)
{
    lf_engine().withRecording([&](Recording& r) { r.injectFailure(rule); });
}

void clearFailures()
{
    lf_engine().withRecording([](Recording& r) { r.clearFailures(); });
}

std::vector<RecordedCall> recordedCalls()
{
    std::vector<RecordedCall> calls;
    lf_engine().withRecording([&](Recording& r) { calls = r.calls(); });
    return calls;
}

std::vector<RecordedCall> recordedCalls(CallKind kind)
{
    std::vector<RecordedCall> calls = recordedCalls();
    std::erase_if(calls, [kind](const RecordedCall& c) { return c.kind != kind; });
    return calls;
}

std::uint64_t callCount(CallKind kind)
{
    std::uint64_t count = 0;
    lf_engine().withRecording([&](Recording& r) { count = r.count(kind); });
    return count;
}

void clearRecording()
{
    lf_engine().withRecording([](Recording& r) { r.clearCalls(); });
}

ObjectState userAircraft()
{
    ObjectState user;
    // The aircraft's real state, even while clients are told that it sits at the origin
    // (World::reportedUser).
    lf_engine().withWorld([&](World& w) { user = w.userAircraft(); });
    return user;
}

std::optional<ObjectState> object(ObjectId id)
{
    std::optional<ObjectState> o;
    // Searches the AI objects only, so the user's own id gives nullopt just as an unknown id does.
    lf_engine().withWorld([&](World& w) { o = w.object(id); });
    return o;
}

std::vector<ObjectState> objects()
{
    std::vector<ObjectState> list;
    lf_engine().withWorld([&](World& w) { list = w.objects(); });
    return list;
}

bool flightRunning()
{
    bool running = false;
    lf_engine().withWorld([&](World& w) { running = w.flightRunning(); });
    return running;
}

bool hasQuit()
{
    bool quit = false;
    lf_engine().withWorld([&](World& w) { quit = w.hasQuit(); });
    return quit;
}

std::size_t openConnections()
{
    std::size_t count = 0;
    lf_engine().withWorld([&](World& w) { count = w.connectionCount(); });
    return count;
}

std::size_t waitingMessages(Handle handle)
{
    std::size_t count = 0;
    // An unknown handle gives 0, the same as an open connection with an empty queue.
    lf_engine().withWorld([&](World& w) { count = w.waitingMessages(handle); });
    return count;
}

}  // namespace simconnect::standin
