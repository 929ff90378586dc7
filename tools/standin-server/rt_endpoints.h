#pragma once
// The RealTraffic service on the stand-in server: POST /v4/auth, /v4/deauth,
// /v4/nearestmetar, /v4/weather and /v4/traffic, answered by an RtService
// through the server's reply knobs (delay, stall). gzip is used when the
// request accepts it. Build it on the server before start():
//
//   standin::StandinServer server;
//   standin::RtEndpoints rt(server, standin::gf_defaultRtScenario());
//   server.start();
//   // the program's RealTraffic address: server.baseUrl()

#include "rt_service.h"

namespace standin {

class StandinServer;

class RtEndpoints {
public:
    RtEndpoints(StandinServer& server, RtScenario scenario, RtService::Clock clock = {});
    RtEndpoints(const RtEndpoints&) = delete;
    RtEndpoints& operator=(const RtEndpoints&) = delete;

    RtService& service() { return service_; }

private:
    StandinServer& server_;
    RtService service_;
};

}  // namespace standin
