/*
 * Routes the POSTs of the RealTraffic paths to one RtService and sends its answers through the
 * server's reply, where faults can apply. The handlers capture this, so the object must live as
 * long as the server can call them.
 */
#include "rt_endpoints.h"

#include "standin_server.h"

namespace standin {

namespace {
constexpr const char* rtPaths[] = {"/v4/auth", "/v4/deauth", "/v4/nearestmetar", "/v4/weather", "/v4/traffic"};
constexpr const char* jsonContentType = "application/json";
}  // namespace

RtEndpoints::RtEndpoints(StandinServer& server, RtScenario scenario, RtService::Clock clock)
    : server_(server), service_(std::move(scenario), std::move(clock))
{
    for (const char* path : rtPaths) {
        server_.http().Post(path, [this](const httplib::Request& request, httplib::Response& response) {
            const RtReply r = service_.handle(request.path, request.body, request.get_header_value("Accept-Encoding"));
            server_.reply(request, response, r.body, jsonContentType, r.httpStatus);
        });
    }
}

}  // namespace standin
