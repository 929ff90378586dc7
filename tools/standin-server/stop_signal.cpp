/*
 * Guards one flag with a mutex and wakes all waiters when it is set; it stays set until reset().
 */
#include "stop_signal.h"

namespace standin {

bool StopSignal::sleepFor(std::chrono::milliseconds duration)
{
    std::unique_lock lock(mutex_);
    // The wait returns the flag itself, so a stop raised earlier gives false without waiting.
    return !changed_.wait_for(lock, duration, [this] { return stopped_; });
}

void StopSignal::waitUntilStopped()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopped_; });
}

void StopSignal::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

void StopSignal::reset()
{
    std::lock_guard lock(mutex_);
    stopped_ = false;
}

bool StopSignal::stopped() const
{
    std::lock_guard lock(mutex_);
    return stopped_;
}

}  // namespace standin
