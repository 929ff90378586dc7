#pragma once
// The "main loop ended" signal. The live-aircraft list, the static aircraft,
// the removal queue, the park airport and the traffic state belong to the
// main-loop thread from the start of the run phase until the main loop has
// ended. The exit thread touches them only after this signal, so it never
// walks them while the main loop (or the run phase before it) may still run.

#include <chrono>

// Run phase, before it touches any of them: claims them for the main-loop
// thread. False, and nothing claimed, when an exit or stop is pending: the run
// must not start then. The test of the flags and the claim are one step under
// the signal's lock, so an exit accepted meanwhile either sees the claim or is
// seen here.
bool gf_claimMainLoopSide();
// The signal: the run phase and its main loop have ended (on every path out).
void gf_signalMainLoopEnded();
// Whether the main-loop thread holds them now.
bool gf_mainLoopSideClaimed();

// Exit thread: waits until the main-loop thread does not hold them; true at
// once when it never claimed them, false when the limit passed first.
bool gf_waitForMainLoopEnd(std::chrono::milliseconds limit);

// The run phase's hold: claimed on construction, signalled on destruction.
class MainLoopSide {
public:
    MainLoopSide();
    ~MainLoopSide();
    MainLoopSide(const MainLoopSide&) = delete;
    MainLoopSide& operator=(const MainLoopSide&) = delete;
    // False when the claim was refused (an exit or stop was pending).
    bool claimed() const { return claimed_; }

private:
    bool claimed_;
};
