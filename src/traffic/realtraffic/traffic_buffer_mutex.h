#pragma once
// The traffic-buffer lock. Besides the hand-over of traffic batches it guards
// the traffic client's collected identities and query box and the user's
// position the readers copy. Lock order: taken before the SimConnect lock and
// before the window's status lock.

#include <mutex>

extern std::mutex g_trafficBufferMutex;
