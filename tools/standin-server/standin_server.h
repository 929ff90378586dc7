#pragma once
// One local HTTP server standing in for the outside services, on 127.0.0.1
// only. Each service is a component that registers its routes on the server
// and answers through reply(), so every component gets the same fault knobs.
// Register components before start(). Anything not routed is answered 404.
//
//   standin::StandinServer server;
//   server.serveDownloads(folder);            // GET /downloads/<path>
//   server.start();                           // an ephemeral port
//   fetch(server.downloadBaseUrl() + "release/version.json");

#include "download_root.h"
#include "reply_knobs.h"
#include "stop_signal.h"

#include <filesystem>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin {

inline constexpr const char* g_loopbackHost = "127.0.0.1";
inline constexpr const char* g_downloadsPrefix = "/downloads/";
inline constexpr int g_keepAliveTimeoutSeconds = 1;  // bounds how long stop() waits for idle clients

struct RecordedRequest {
    std::string method;
    std::string path;
};

class StandinServer {
public:
    StandinServer();
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Serves the files under root at prefix (which starts and ends with "/");
    // once per server, before start().
    DownloadRoot& serveDownloads(std::filesystem::path root, std::string prefix = g_downloadsPrefix);
    // The download component; nullptr before serveDownloads.
    DownloadRoot* downloads() { return downloads_.get(); }

    // Listens on the port (0: an ephemeral one) on its own thread; returns the
    // port. Raises std::runtime_error when it cannot bind.
    int start(int port = 0);
    // Ends every waiting reply and stops; safe to call twice.
    void stop();

    int port() const { return port_; }
    std::string baseUrl() const;          // "http://127.0.0.1:PORT"
    std::string downloadBaseUrl() const;  // baseUrl() + the download prefix

    ReplyKnobs& knobs() { return knobs_; }
    StopSignal& stopSignal() { return stop_; }
    // The server itself, for components to register routes.
    httplib::Server& http() { return http_; }

    // Answers through the knobs: a fault for the request's path may delay,
    // stall, cut the body short or replace the status.
    void reply(const httplib::Request& request, httplib::Response& response, std::string body,
               const std::string& contentType, int status = 200);

    // Every request seen, in order of arrival.
    std::vector<RecordedRequest> requests() const;

private:
    // An endless or trickled reply (the fault's endless, trickleBytes, padToBytes).
    void replyInPieces(const ReplyFault& fault, httplib::Response& response, std::string body,
                       const std::string& contentType, int status);

    httplib::Server http_;
    std::thread thread_;
    StopSignal stop_;
    ReplyKnobs knobs_;
    std::unique_ptr<DownloadRoot> downloads_;
    int port_ = 0;
    mutable std::mutex requestsMutex_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace standin
