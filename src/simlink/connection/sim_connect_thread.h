#pragma once
// The SimConnect thread: waits for a simulator, opens the one connection as
// "Zavik", declares what the program uses, then dispatches the simulator's
// messages every millisecond until its stop is requested.

#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>

// Started by the run phase; the exit asks it to stop.
extern std::jthread g_simConnectThread;

void gf_simConnectThread(std::stop_token stop);

// One attempt to connect: on the first attempt the waiting status; then the
// open and, when it succeeds, the set-up. True when connected.
bool gf_connectToSimulator(bool firstAttempt);

// Runs the thread's work; an exception from it ends the work as the thread
// must: a user error is shown and leaves the connection open; any other is
// shown, the flight-running flag cleared and the connection closed.
void gf_runSimConnectGuarded(const std::function<void()>& work);

// After an exception: clears the declarations, closes the connection and,
// unless an exit runs, ends the program with SIM WAS CLOSED.
void gf_closeSimConnect();

inline constexpr auto g_simOpenRetryInterval = std::chrono::seconds(1);
inline constexpr auto g_simDispatchInterval = std::chrono::milliseconds(1);
