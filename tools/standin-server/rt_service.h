#pragma once
// The RealTraffic half of the stand-in: what the service answers to each form
// POST, from a scenario. Sessions (GUIDs) expire when idle and are limited per
// licence (1 standard, 2 professional); every reply is a JSON object whose
// "status" carries the result, mirrored in the HTTP code. Knobs let a test
// force a status or a raw body for the next calls, break the body, and see
// every request that came in. Delays and stalls are the server's reply knobs.

#include "rt_scenario.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace standin {

struct RtRequestRecord {
    std::string path;
    std::string body;                           // as received (may hold a licence key: never print it)
    std::map<std::string, std::string> fields;  // the form fields, decoded
    std::string acceptEncoding;
    std::int64_t unixMs = 0;
};

struct RtReply {
    int httpStatus = 200;
    std::string body;
};

// One live record as the service sent it: the position the program received
// (its own time stamp, not the request's).
struct RtServedPosition {
    double timeS = 0;  // Unix seconds
    std::string hexid;
    std::string callsign;
    double lat = 0;
    double lon = 0;
    double altitudeFt = 0;
    double groundSpeedKt = 0;
    bool onGround = false;
};

enum class RtMalformed {
    notJson,    // an HTML error page
    truncated,  // the proper reply cut in half
    empty,      // no body at all
};

class RtService {
public:
    using Clock = std::function<std::int64_t()>;  // Unix milliseconds

    explicit RtService(RtScenario scenario, Clock clock = {});

    // One request: path ("/v4/auth", ...), the raw form body, the Accept-Encoding header.
    RtReply handle(const std::string& path, const std::string& body, const std::string& acceptEncoding);

    // Knobs; a path of "" fits every endpoint. count < 0: until cleared.
    void forceStatus(const std::string& path, int status, int count);
    void forceBody(const std::string& path, std::string body, int count);
    void breakBody(const std::string& path, RtMalformed kind, int count);
    void clearKnobs();
    void setWaits(std::int32_t rrlMs, std::int32_t wrrlMs);
    void setQnh(nlohmann::json qnh);
    void setSessionIdleLimitS(std::int64_t seconds);  // GUIDs expire after this long unused
    void setEnforceRate(bool on);                     // 406 for a request before rrl/wrrl has passed
    void addLicense(const ScenarioLicense& license);
    // The scenario's time 0 (Unix seconds); the service's start unless set.
    void setScenarioStart(std::int64_t unixSeconds);
    // Keeps every live record served from now on, in memory (servedPositions)
    // and, with a file, as CSV lines appended to it (header first); the file
    // is what tools/trace_summary marks as the received points.
    void recordServedPositions(const std::filesystem::path& file = {});
    std::vector<RtServedPosition> servedPositions() const;

    std::vector<RtRequestRecord> requests() const;
    std::vector<RtRequestRecord> requestsTo(const std::string& path) const;
    void clearRequests();
    // Sessions not yet expired.
    std::size_t activeSessions();

    // The form fields of a body: "a=1&b=x%26y" gives a=1, b=x&y ("+" is a blank).
    static std::map<std::string, std::string> parseForm(const std::string& body);

private:
    struct Session {
        std::string license;
        int type = 1;
        std::int64_t createdMs = 0;
        std::int64_t lastUseMs = 0;
        std::int64_t lastTrafficMs = -1;
        std::int64_t lastWeatherMs = -1;
    };
    struct Knob {
        std::string path;
        int count = 0;
        int status = 0;
        std::string body;
        bool rawBody = false;
        RtMalformed malformed = RtMalformed::notJson;
        bool breaks = false;
    };

    nlohmann::json dispatch(const std::string& path, const std::map<std::string, std::string>& f);
    nlohmann::json auth(const std::map<std::string, std::string>& f);
    nlohmann::json deauth(const std::map<std::string, std::string>& f);
    nlohmann::json nearestMetar(const Session& s, const std::map<std::string, std::string>& f);
    nlohmann::json weather(Session& s, const std::map<std::string, std::string>& f);
    nlohmann::json traffic(Session& s, const std::map<std::string, std::string>& f);
    nlohmann::json liveData(double top, double bottom, double left, double right, std::int64_t dataMs);
    void keepServed(const RtServedPosition& p);
    nlohmann::json parkedData(double top, double bottom, double left, double right, std::int64_t nowMs) const;
    Session* session(const std::map<std::string, std::string>& f);
    void expireSessions();
    std::string newGuid();
    static std::optional<Knob> takeKnob(std::vector<Knob>& knobs, const std::string& path);

    mutable std::mutex mutex_;
    RtScenario scenario_;
    Clock clock_;
    std::int64_t startUnix_ = 0;
    std::int64_t nowMs_ = 0;  // the clock during one request
    std::int64_t idleLimitS_ = 120;
    bool enforceRate_ = false;
    std::mt19937_64 guidRng_;
    std::map<std::string, Session> sessions_;
    std::vector<Knob> statusKnobs_;
    std::vector<Knob> breakKnobs_;
    std::vector<RtRequestRecord> requests_;
    bool keepServed_ = false;
    std::vector<RtServedPosition> served_;
    std::ofstream servedFile_;
};

}  // namespace standin
