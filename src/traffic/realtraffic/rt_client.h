#pragma once
// The two RealTraffic client objects: every request to the service goes
// through one of them. The weather client also holds the session; the traffic
// client holds the traffic reader's state and a copy of the session id.
// Both are built by static initialisers; building one initialises libcurl's
// global state (reference-counted by libcurl, so the downloader's own
// initialisation beside them is safe) and destroying it releases it.

#include "foundation/geo.h"
#include "traffic/decoding/live_decode_inputs.h"
#include "traffic/records/rt_live_record.h"
#include "traffic/records/rt_parked_record.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::int32_t g_rtDefaultWaitMs = 2000;   // rrl and wrrl until the service names its own
inline constexpr std::int32_t g_defaultQnhHpa = 1013;
inline constexpr std::size_t g_rtReplyReserveBytes = 16384;
inline constexpr std::size_t g_rtLiveReserveRecords = 384;
inline constexpr std::size_t g_rtBatchTimesReserve = 256;

// A query box in degrees: top and bottom latitudes, left and right longitudes.
struct RtBox {
    double top = 52.44;
    double bottom = 52.17;
    double left = 4.54;
    double right = 4.98;
};

class RtClient {
public:
    RtClient();
    virtual ~RtClient();
    RtClient(const RtClient&) = delete;
    RtClient& operator=(const RtClient&) = delete;

    // The session id ("GUID"), read and written under the client's lock: the
    // logout may run while a reader builds a request. Empty: no session.
    std::string guidCopy() const;
    void setGuid(std::string id);

    // Empties the session id and the request texts, sets the time offset the
    // requests send to 0 and clears the stop request; rrl and wrrl keep their values.
    void reset();

    nlohmann::json reply;        // the one live record being decoded
    std::string replyText;       // reply body of the reader's requests
    std::atomic<std::int32_t> rrl{g_rtDefaultWaitMs};   // ms between traffic requests
    std::atomic<std::int32_t> wrrl{g_rtDefaultWaitMs};  // ms between weather requests and after the login
    std::atomic<bool> stop{false};  // the stop request of the reader working with this object
    std::string shortReply;      // reply body of the login and the logout

private:
    mutable std::mutex guidMutex;
    std::string guid;
};

class RtTrafficClient : public RtClient {
public:
    RtTrafficClient();
    ~RtTrafficClient() override;

    // Live decoding (traffic reader thread). Every decoded member of a reply is
    // put into reply; processLine decodes it into liveWork and appends a copy
    // to live when it passes. The steps return false for a refused record.
    void processLine();
    bool decodeRegistration();
    bool decodeHexId();
    void decodeAltitude();
    bool decodeCallsign();
    // Copies the decoder's inputs that other threads change, once per batch.
    void takeDecodeInputs();

    // Parked traffic (traffic reader thread): the request for one box; the
    // decoded records go to parkedFetched. True when a reply with status 200
    // was decoded; otherwise status tells why (0 without a session or reply).
    bool requestParkedTraffic(const RtBox& box, std::int32_t& status);
    // The reply of that request, decoded into parkedFetched; the
    // same result and status. A reply that is no JSON, or whose "data" is no
    // object, raises the JSON library's error, which the request logs.
    bool takeParkedReply(const std::string& text, std::int32_t& status);
    // Decodes parkedReply (the record under key) into parkedWork and appends
    // it to parkedFetched when it passes.
    void processLine(std::string_view key);

    // Due ticks and the hand-over of live to the main loop (traffic reader).
    void handBatch(int delaySeconds);

    bool lightOn = false;  // main-loop thread
    // The result of the last parked-traffic fetch for the parking plan (main-loop thread).
    std::vector<RtParkedRecord> parked;
    RtBox liveBox;         // written and copied under g_trafficBufferMutex
    RtParkedRecord parkedWork;                  // traffic reader thread
    std::vector<RtParkedRecord> parkedFetched;  // traffic reader thread: the records of the last parked reply
    RtBox parkedBox;       // main-loop thread: the box of the last parked-traffic fetch
    std::string parkedReplyText;  // traffic reader thread, the parked request's own fields
    nlohmann::json parkedReply;
    RtLiveRecord liveWork;              // traffic reader thread
    std::vector<RtLiveRecord> live;     // the accepted records of the batch being decoded
    std::vector<double> batchTimes;     // the data times of the batch being handed over
    LiveDecodeInputs decodeInputs;      // the copy the decoder works with (traffic reader thread)
    // Collected while collectIds is set; changed under g_trafficBufferMutex.
    std::set<std::string> liveCallsigns;
    std::set<std::int32_t> liveHexids;
    LatLon refPosition;   // the user's position for the range filter; under g_trafficBufferMutex
    LatLon boxCentre;     // the user's position at the last box computation; under g_trafficBufferMutex
    std::atomic<double> lastDataTime{0};  // service seconds of the last decoded live record
    double boxRange = -1;                 // nm at the last box computation; under g_trafficBufferMutex
    std::optional<double> parkElevation;  // ft; under g_trafficBufferMutex
    std::atomic<std::int32_t> qnh{g_defaultQnhHpa};  // hPa, for the altitude correction
    std::atomic<std::int64_t> liveCount{0};  // records accepted from the last poll or history slot
    std::atomic<std::int64_t> acceptedTotal{0};  // records accepted since the program started
    std::atomic<bool> collectIds{false};
    bool blockNoticePending = true;  // traffic reader thread
};

class RtWeatherClient : public RtClient {
public:
    RtWeatherClient();
    ~RtWeatherClient() override;

    bool lightOn = false;        // main-loop thread
    std::string nearestStation;  // weather reader thread
    std::atomic<std::int32_t> qnh{g_defaultQnhHpa};  // hPa
    std::atomic<bool> weatherOk{false};  // the last weather step succeeded
};

extern RtTrafficClient g_rtTrafficClient;
extern RtWeatherClient g_rtWeatherClient;

// The session's licence type is 2 ("professional").
extern std::atomic<bool> g_rtProfessional;

// The time shift in minutes both clients send as "toffset" (0 = live); the
// time shift keeps it (g_timeShiftMinutes).
std::int32_t gf_rtTimeOffset();

// Full reset of the traffic client before a restart.
void gf_resetRtTraffic();
// The weather client's reset before a restart: RtClient::reset, QNH 1013,
// weather not ok, light on, no station.
void gf_resetRtWeather();

// The indented line "{} connected" with a reader's name, at the reader's start.
void lf_logConnected(std::string_view name);
