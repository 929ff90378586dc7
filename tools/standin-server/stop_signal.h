#pragma once
// Lets a reply that waits (a delay, a stall) end at once when the server stops,
// so a test never hangs on a stalled request.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace standin {

class StopSignal {
public:
    // Waits for the duration; false when the server stopped before it passed.
    bool sleepFor(std::chrono::milliseconds duration);
    // Waits until the server stops.
    void waitUntilStopped();
    void stop();
    void reset();
    bool stopped() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
};

}  // namespace standin
