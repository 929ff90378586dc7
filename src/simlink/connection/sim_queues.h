#pragma once
// The request queues towards the simulator. The main loop (and the GUI, start-up
// and exit threads) fill them; the SimConnect thread sends and empties them on
// every simulator frame. One lock, g_simConnectMutex, guards the queues, the
// two batch pointers and every simulator call made outside the SimConnect thread.

#include "platform/simconnect/types.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

// One position of one AI object. The eight doubles are the position
// definition's data block and are sent as they lie.
struct AiPositionUpdate {
    double latitude = 0;       // degrees
    double longitude = 0;      // degrees
    double pitch = 0;          // radians, negative nose up
    double bank = 0;           // radians
    double heading = 0;        // radians, true
    double altitude = 0;       // feet
    double verticalSpeed = 0;  // feet per second
    double airspeed = 0;       // knots, true
    std::uint32_t objectId = 0;
};
static_assert(std::is_standard_layout_v<AiPositionUpdate>);
inline constexpr std::uint32_t g_aiPositionBlockBytes = 64;
static_assert(offsetof(AiPositionUpdate, objectId) == g_aiPositionBlockBytes);

struct ClientEventRequest {
    std::uint32_t objectId = 0;
    std::uint32_t eventId = 0;  // a client event of SimEventId, 206 to 222
    std::uint32_t data = 0;
};

// 0 off, 1 on.
struct AiLights {
    std::int32_t nav = 0;
    std::int32_t beacon = 0;
    std::int32_t landing = 0;
    std::int32_t taxi = 0;
    std::int32_t strobes = 0;
    std::int32_t logo = 0;
    std::int32_t cabin = 0;
};

struct AiCreateRequest {
    simconnect::InitialPosition initPosition;
    std::string tailNumber;  // the callsign, also the object's ATC id
    std::string title;       // the livery title; owned, the livery index may be rebuilt meanwhile
    std::int32_t key = 0;    // hex id of a live aircraft (above 10000) or serial of a static one
};

// A creation sent and not yet answered.
struct SentAiCreate {
    std::uint32_t packetId = 0;  // 0: unknown (the packet id could not be read)
    std::int32_t key = 0;
    std::string tailNumber;
};

inline constexpr std::size_t g_positionBatchRoom = 256;
inline constexpr std::size_t g_sentAiCreatesRoom = 256;

extern std::mutex g_simConnectMutex;
extern std::array<std::vector<AiPositionUpdate>, 2> g_positionBatches;
// The batch the traffic tick fills, and the one the flush sends.
extern std::vector<AiPositionUpdate>* g_positionFill;
extern std::vector<AiPositionUpdate>* g_positionSend;
extern std::vector<ClientEventRequest> g_clientEventQueue;
extern std::vector<AiCreateRequest> g_aiCreateQueue;
extern std::vector<std::uint32_t> g_aiRemoveQueue;
// SimConnect thread only (and the restart reset after that thread ended).
extern std::vector<SentAiCreate> g_sentAiCreates;

// Producers: any thread; each takes g_simConnectMutex for its whole work.
void gf_queueAiCreate(const AiCreateRequest& request);
void gf_queueEngineShutdown(std::uint32_t objectId);
void gf_queueEngineStart(std::uint32_t objectId);
// Nav, beacon, landing, taxi, strobes, logo, cabin, in this order.
void gf_queueLights(std::uint32_t objectId, const AiLights& lights);
void gf_queueNavLights(std::uint32_t objectId, std::int32_t value);
void gf_queueCabinLights(std::uint32_t objectId, std::int32_t value);
void gf_queueAiRemove(std::uint32_t objectId);
// Releases the object from the simulator's AI at once and queues its three freezes.
void gf_releaseAndFreeze(std::uint32_t objectId);

// SimConnect thread, on every frame: sends positions, client events, creations
// and removals in this order and empties the queues; nothing when the lock is busy.
void gf_flushSimQueues();

// Traffic tick, after filling *g_positionFill: makes it the batch the next flush
// sends. When the lock is busy the tick's positions are dropped at 50 frames per
// second or less, and waited for above.
void gf_handOverPositionBatch();
inline constexpr float g_positionWaitAboveFps = 50.0f;
