#pragma once
// The one simulator stand-in of the process: its lock, its world, the
// recording, and the thread of the free-running mode. Client calls
// (client.cpp) and the control functions (standin.h) both come through here.
//
// Lock: one mutex guards the world and the recording. It is a leaf lock:
// nothing of the program runs while it is held (dispatch procedures are
// called with it released), so the program's own locks may be held around
// any client call.

#include "platform/simconnect/messages.h"
#include "platform/simconnect/standin/recording.h"
#include "platform/simconnect/standin/scenario.h"
#include "platform/simconnect/standin/world.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace simconnect::standin {

enum class Mode {
    none,         // no simulator; the next open looks for the scenario file
    stepped,      // a test advances frames and time
    freeRunning,  // frames in real time on the stand-in's own thread
};

class Engine {
public:
    static Engine& instance();
    ~Engine();

    void start(const Scenario& scenario, Mode mode);
    void shutdown();

    // A client call on a connection: counted, failed when injected or when the
    // connection is gone, otherwise carried out by body (which returns its status)
    // with the packet id it is sent as; recorded in every case.
    using CallBody = std::function<Status(World&, Connection&, std::uint32_t packetId)>;
    Status runCall(RecordedCall call, Handle handle, const CallBody& body);

    Status open(Handle& handle, std::string_view clientName, std::uint32_t configIndex);
    Status close(Handle handle);
    Status callDispatch(Handle handle, DispatchProc proc, void* context);
    Status getNextDispatch(Handle handle, Message& message);
    Status getLastSentPacketId(Handle handle, std::uint32_t& packetId);

    // Runs fn on the world under the lock; false (fn not run) when no world exists.
    bool withWorld(const std::function<void(World&)>& fn);
    // Runs fn on the recording under the lock.
    void withRecording(const std::function<void(Recording&)>& fn);
    Mode mode();

private:
    Engine() = default;
    void stopRunner();
    void runFreely();
    // Starts the simulator from the install tree's scenario file; false when none.
    bool startFromInstallTree();
    void record(RecordedCall& call, Handle handle, Status result);

    std::mutex mutex_;
    std::unique_ptr<World> world_;
    Recording recording_{200000};
    Mode mode_ = Mode::none;
    std::uint32_t nextHandle_ = 1;  // never reused, so a stale handle finds nothing
    std::string lastScenarioError_;

    std::thread runner_;
    std::condition_variable wake_;
    bool stopRunner_ = false;
};

}  // namespace simconnect::standin
