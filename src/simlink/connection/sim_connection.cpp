/*
 * Defines the shared connection state with its values before a simulator is found.
 */
#include "simlink/connection/sim_connection.h"

std::atomic<simconnect::Handle> g_simConnect{simconnect::Handle{}};
std::atomic<bool> g_flightRunning{false};
std::atomic<bool> g_simConnectionGone{false};
std::atomic<float> g_simFrameRate{0.0f};
std::int32_t g_simFrameCounter = 0;
std::vector<std::uint32_t> g_newSimObjects;
std::atomic<std::uint32_t> g_userObjectId{g_initialUserObjectId};

bool gf_simConnectionOpen()
{
    // The handle alone is not enough: it stays set after a quit message.
    return g_simConnect.load() != simconnect::Handle{} && !g_simConnectionGone.load();
}
