/*
 * Runs one simulated world and serves client calls against it under a single mutex. A client call
 * is first counted in the recording, which may make it fail, then looks up its connection in the
 * world and does its work there. In free-running mode a thread steps the frames under the same
 * mutex and gives it up while it waits for the next frame. Starting and shutting down stop that
 * thread before they replace or drop the world.
 */
#include "platform/simconnect/standin/engine.h"

#include "platform/simconnect/standin/scenario_file.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>

namespace simconnect::standin {

namespace {
RecordedCall lf_call(CallKind kind, std::string text)
{
    RecordedCall call;
    call.kind = kind;
    call.text = std::move(text);
    return call;
}

// A free-running simulator that fell this far behind real time does not rush to catch up.
constexpr std::chrono::seconds lf_maxLag{1};
}  // namespace

Engine& Engine::instance()
{
    static Engine engine;
    return engine;
}

Engine::~Engine()
{
    // Destroying a std::thread that is still joinable ends the program, so the runner is joined
    // first.
    stopRunner();
}

// Must be called without mutex_ held: the runner needs the mutex to wake and leave its loop, so
// the join happens unlocked. The flag is set under the mutex so that the runner cannot miss the
// wake-up between testing it and going to sleep.
void Engine::stopRunner()
{
    {
        std::lock_guard lock(mutex_);
        stopRunner_ = true;
    }
    wake_.notify_all();
    if (runner_.joinable()) {
        runner_.join();
    }
    std::lock_guard lock(mutex_);
    // Cleared again, or the next runner would leave its loop at once.
    stopRunner_ = false;
}

void Engine::start(const Scenario& scenario, Mode mode)
{
    stopRunner();
    std::lock_guard lock(mutex_);
    world_ = mode == Mode::none ? nullptr : std::make_unique<World>(scenario);
    // A fresh recording sets the call counts back to zero, so failure rules count from this start.
    // nextHandle_ is not reset, so handles from the earlier world match no connection in the new
    // one.
    recording_ = Recording(scenario.recordingLimit);
    for (const FailureRule& rule : scenario.failures) {
        recording_.injectFailure(rule);
    }
    mode_ = mode;
    if (mode == Mode::freeRunning) {
        runner_ = std::thread([this] { runFreely(); });
    }
}

// The recording is kept, so its calls can still be read afterwards.
void Engine::shutdown()
{
    stopRunner();
    std::lock_guard lock(mutex_);
    world_.reset();
    mode_ = Mode::none;
}

Mode Engine::mode()
{
    std::lock_guard lock(mutex_);
    return mode_;
}

void Engine::runFreely()
{
    // The simulator keeps real time: its frames are paced by the steady clock,
    // not by the program's settable clock.
    std::unique_lock lock(mutex_);
    auto next = std::chrono::steady_clock::now();
    while (!stopRunner_ && world_ && !world_->hasQuit()) {
        // Each deadline builds on the last one, not on the present time, so small delays do not
        // add up. The rate is read anew for every frame; at 25 frames per second the step is 40
        // ms.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / world_->frameRate()));
        // When 0.5 s late, the waits end at once and frames run back to back until caught up; when
        // 1.5 s late, the schedule restarts from now and the lost frames are skipped.
        if (const auto now = std::chrono::steady_clock::now(); now - next > lf_maxLag) {
            next = now;
        }
        // The wait releases the mutex, which lets client calls in between frames. It returns true
        // only for a stop; a plain timeout falls through to the frame.
        if (wake_.wait_until(lock, next, [this] { return stopRunner_; })) {
            break;
        }
        try {
            world_->runFrame();
        } catch (const std::exception& e) {
            // A fault of the simulator looks to its clients like a simulator that quit.
            std::fprintf(stderr, "simulator stand-in: %s\n", e.what());
            world_->quit();
        }
    }
}

// Takes no lock, since open already holds mutex_. runner_ must not be joinable here, because
// assigning over a joinable thread ends the program.
bool Engine::startFromInstallTree()
{
    const auto file = findScenarioFile();
    if (file.empty()) {
        return false;
    }
    try {
        // Loading comes before any member changes, so after a bad file mode_ is still none and the
        // next open tries again.
        Scenario scenario = loadScenarioFile(file);
        world_ = std::make_unique<World>(scenario);
        recording_ = Recording(scenario.recordingLimit);
        for (const FailureRule& rule : scenario.failures) {
            recording_.injectFailure(rule);
        }
        mode_ = Mode::freeRunning;
        runner_ = std::thread([this] { runFreely(); });
        return true;
    } catch (const std::exception& e) {
        // The program retries once a second; say it once.
        if (lastScenarioError_ != e.what()) {
            lastScenarioError_ = e.what();
            std::fprintf(stderr, "simulator stand-in: %s\n", e.what());
        }
        return false;
    }
}

// Expects mutex_ to be held. Moves the call into the recording, so the caller must not use it
// afterwards; without a world, frame and time stay 0.
void Engine::record(RecordedCall& call, Handle handle, Status result)
{
    call.handle = static_cast<std::uint32_t>(handle);
    call.result = result;
    if (world_) {
        call.frame = world_->frameNumber();
        call.simSeconds = static_cast<double>(world_->simNanoseconds()) / 1e9;
    }
    recording_.add(std::move(call));
}

// The body runs under the mutex and must not call back into the engine. Its packet id is
// provisional: after packet 7 it gets 8, and if it fails, lastPacketId stays 7 and the next call
// gets 8 again.
Status Engine::runCall(RecordedCall call, Handle handle, const CallBody& body)
{
    std::lock_guard lock(mutex_);
    const bool injected = recording_.countCall(call.kind);
    Connection* c = world_ ? world_->connection(handle) : nullptr;
    Status result = failed;
    if (c != nullptr && !world_->hasQuit() && !injected) {
        const std::uint32_t packetId = c->lastPacketId + 1;
        result = body(*world_, *c, packetId);
        if (result == ok) {
            c->lastPacketId = packetId;
            call.packetId = packetId;
        }
    }
    record(call, handle, result);
    return result;
}

Status Engine::open(Handle& handle, std::string_view clientName, std::uint32_t configIndex)
{
    std::lock_guard lock(mutex_);
    const bool injected = recording_.countCall(CallKind::open);
    if (mode_ == Mode::none) {
        startFromInstallTree();
    }
    RecordedCall call = lf_call(CallKind::open, fmt::format("open(\"{}\", {})", clientName, configIndex));
    Status result = failed;
    Handle opened{};
    if (!injected && world_ && world_->acceptsConnections()) {
        // A handle is used up and handed out only on success; a failed open leaves the caller's
        // handle alone and is recorded with handle 0.
        opened = Handle{nextHandle_++};
        world_->openConnection(opened, clientName);
        handle = opened;
        result = ok;
    }
    record(call, opened, result);
    return result;
}

Status Engine::close(Handle handle)
{
    std::lock_guard lock(mutex_);
    const bool injected = recording_.countCall(CallKind::close);
    RecordedCall call = lf_call(CallKind::close, "close()");
    Status result = failed;
    // Unlike runCall, this does not ask whether the simulator has quit, so a connection can still
    // be closed after that.
    if (!injected && world_ && world_->connection(handle) != nullptr) {
        world_->closeConnection(handle);
        result = ok;
    }
    record(call, handle, result);
    return result;
}

Status Engine::callDispatch(Handle handle, DispatchProc proc, void* context)
{
    std::size_t waiting = 0;
    {
        std::lock_guard lock(mutex_);
        const bool injected = recording_.countCall(CallKind::callDispatch);
        Connection* c = world_ ? world_->connection(handle) : nullptr;
        if (c == nullptr || injected || proc == nullptr) {
            RecordedCall call = lf_call(CallKind::callDispatch, "callDispatch()");
            record(call, handle, failed);
            return failed;
        }
        // The count is fixed here, so messages that arrive while the procedure runs wait for the
        // next call and the loop always ends.
        waiting = c->queue.size();
        if (waiting == 0) {
            // Empty polls come every millisecond: counted, not recorded.
            return world_->hasQuit() ? failed : ok;
        }
        RecordedCall call = lf_call(CallKind::callDispatch, fmt::format("callDispatch() {} waiting", waiting));
        record(call, handle, ok);
    }
    // Taken one at a time with the lock released, so the procedure may call
    // this layer, and a procedure that throws leaves the rest waiting.
    for (std::size_t i = 0; i < waiting; ++i) {
        Message message;
        {
            std::lock_guard lock(mutex_);
            // Looked up again for each message, because the procedure or another thread may have
            // closed the connection, replaced the world or emptied the queue meanwhile.
            Connection* c = world_ ? world_->connection(handle) : nullptr;
            if (c == nullptr || c->queue.empty()) {
                break;
            }
            message = std::move(c->queue.front());
            c->queue.pop_front();
        }
        const auto* data = message.as<ObjectDataInfo>();
        proc(&message, data != nullptr ? static_cast<std::uint32_t>(data->data.size()) : 0, context);
    }
    return ok;
}

// An empty queue also returns failed. Failures are counted but not recorded, and leave message
// untouched.
Status Engine::getNextDispatch(Handle handle, Message& message)
{
    std::lock_guard lock(mutex_);
    const bool injected = recording_.countCall(CallKind::getNextDispatch);
    Connection* c = world_ ? world_->connection(handle) : nullptr;
    if (c == nullptr || injected || c->queue.empty()) {
        return failed;
    }
    message = std::move(c->queue.front());
    c->queue.pop_front();
    RecordedCall call =
        lf_call(CallKind::getNextDispatch, fmt::format("getNextDispatch() id {}", static_cast<std::uint32_t>(message.id)));
    record(call, handle, ok);
    return ok;
}

Status Engine::getLastSentPacketId(Handle handle, std::uint32_t& packetId)
{
    std::lock_guard lock(mutex_);
    const bool injected = recording_.countCall(CallKind::getLastSentPacketId);
    Connection* c = world_ ? world_->connection(handle) : nullptr;
    RecordedCall call = lf_call(CallKind::getLastSentPacketId, "getLastSentPacketId()");
    Status result = failed;
    if (c != nullptr && !world_->hasQuit() && !injected) {
        packetId = c->lastPacketId;
        result = ok;
        call.text = fmt::format("getLastSentPacketId() = {}", packetId);
    }
    record(call, handle, result);
    return result;
}

// fn must not call back into the engine: the mutex is not recursive.
bool Engine::withWorld(const std::function<void(World&)>& fn)
{
    std::lock_guard lock(mutex_);
    if (!world_) {
        return false;
    }
    fn(*world_);
    return true;
}

void Engine::withRecording(const std::function<void(Recording&)>& fn)
{
    std::lock_guard lock(mutex_);
    fn(recording_);
}

}  // namespace simconnect::standin
