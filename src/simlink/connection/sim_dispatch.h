#pragma once
// The handler of every message the simulator sends; runs on the SimConnect
// thread only, called by the dispatch every millisecond. User errors (wrong or
// unknown simulator, version mismatch, no user aircraft) are thrown out of it
// and end the SimConnect thread.

#include "platform/simconnect/messages.h"

#include <cstdint>

void gf_simDispatch(const simconnect::Message* message, std::uint32_t size, void* context);

// The frame rate is taken from every this many frames.
inline constexpr std::int32_t g_frameRateEveryFrames = 30;
