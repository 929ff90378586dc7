#pragma once
// Raises the system timer resolution for its lifetime. Linux timers are fine
// grained already, so this does nothing here.

namespace os {

class TimerResolution {
public:
    explicit TimerResolution(int /*milliseconds*/) {}
    ~TimerResolution() = default;
    TimerResolution(const TimerResolution&) = delete;
    TimerResolution& operator=(const TimerResolution&) = delete;
};

}  // namespace os
