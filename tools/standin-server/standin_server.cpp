/*
 * Runs an HTTP server on its own thread and turns each component's answer into a normal or
 * deliberately faulty reply. Components register routes first, then start() binds the port and
 * launches the listener. Each request is recorded, routed, and answered through reply(), which
 * takes a fault for the path and applies it. Faulty bodies are produced by callbacks that run
 * after reply() has returned, so they share ownership of the body. Every wait goes through one
 * stop signal, which stop() raises before it joins the thread.
 */
#include "standin_server.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace standin {

namespace {
constexpr auto lf_startWait = std::chrono::seconds(5);
constexpr auto lf_startPoll = std::chrono::milliseconds(1);
constexpr int lf_stoppingStatus = 503;
constexpr std::size_t lf_padChunkBytes = 64 * 1024;  // blanks sent at a time after a padded body
}  // namespace

StandinServer::StandinServer()
{
    http_.set_keep_alive_timeout(g_keepAliveTimeoutSeconds);
    // Runs before routing, so requests that end in a 404 are recorded too. Unhandled lets routing
    // go on, and the lock is needed because requests arrive on several worker threads.
    http_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(requestsMutex_);
        requests_.push_back({request.method, request.path});
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

StandinServer::~StandinServer()
{
    // Destroying a thread that is still joinable would terminate the program.
    stop();
}

DownloadRoot& StandinServer::serveDownloads(std::filesystem::path root, std::string prefix)
{
    // Its routes hold the component: it must live as long as the server.
    if (downloads_) {
        throw std::logic_error("stand-in server: downloads are served already");
    }
    downloads_ = std::make_unique<DownloadRoot>(*this, std::move(root), std::move(prefix));
    return *downloads_;
}

int StandinServer::start(int port)
{
    // Clears the flag left by an earlier stop(), or every delay and stall would end at once.
    stop_.reset();
    if (port == 0) {
        // Binding happens on the caller's thread, so the port is known and a failure can be raised
        // before the listener starts.
        port_ = http_.bind_to_any_port(g_loopbackHost);
    } else {
        port_ = http_.bind_to_port(g_loopbackHost, port) ? port : -1;
    }
    if (port_ <= 0) {
        port_ = 0;
        throw std::runtime_error("stand-in server: cannot listen on 127.0.0.1");
    }
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    // stop() only works on a running server, so wait until it runs.
    const auto deadline = std::chrono::steady_clock::now() + lf_startWait;
    while (!http_.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(lf_startPoll);
    }
    return port_;
}

void StandinServer::stop()
{
    // Must come first: the join waits for running handlers, and a stalled one returns only once
    // the signal is raised.
    stop_.stop();
    if (thread_.joinable()) {
        http_.stop();
        thread_.join();
    }
}

std::string StandinServer::baseUrl() const
{
    return std::string("http://") + g_loopbackHost + ":" + std::to_string(port_);
}

std::string StandinServer::downloadBaseUrl() const
{
    return baseUrl() + (downloads_ ? downloads_->prefix() : std::string(g_downloadsPrefix));
}

void StandinServer::reply(const httplib::Request& request, httplib::Response& response, std::string body,
                          const std::string& contentType, int status)
{
    const auto fault = knobs_.take(request.path);
    // The order decides which fault wins. A delay is followed by the checks below it, while each
    // of the others ends the reply, so a forced status hides any body fault.
    if (fault) {
        if (fault->delay.count() > 0 && !stop_.sleepFor(fault->delay)) {
            response.status = lf_stoppingStatus;
            return;
        }
        if (fault->stall) {
            stop_.waitUntilStopped();
            response.status = lf_stoppingStatus;
            return;
        }
        if (fault->status) {
            response.status = *fault->status;
            return;
        }
        if (fault->stallAfterBodyBytes) {
            auto content = std::make_shared<std::string>(std::move(body));
            // With a 100-byte body and a limit of 40, the reply declares 100 bytes, sends 40 and
            // then hangs. A limit of 100 or more sends the body whole, without a stall.
            const std::size_t sent = std::min(*fault->stallAfterBodyBytes, content->size());
            response.status = status;
            response.set_content_provider(
                content->size(), contentType,
                [this, content, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    if (offset < sent) {
                        return sink.write(content->data() + offset, std::min(length, sent - offset));
                    }
                    stop_.waitUntilStopped();
                    return false;  // drops the connection
                });
            return;
        }
        // Comes before the plain padding case because replyInPieces() handles padToBytes itself.
        if (fault->endless || fault->trickleBytes) {
            replyInPieces(*fault, response, std::move(body), contentType, status);
            return;
        }
        if (fault->padToBytes && *fault->padToBytes > body.size()) {
            auto content = std::make_shared<std::string>(std::move(body));
            const std::size_t total = *fault->padToBytes;
            response.status = status;
            response.set_content_provider(
                total, contentType,
                [this, content](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    if (stop_.stopped()) {
                        return false;
                    }
                    // Padding a 100-byte body to 200000 writes the 100 bytes, then three full
                    // blocks of blanks and a last one of 3292.
                    if (offset < content->size()) {
                        return sink.write(content->data() + offset, std::min(length, content->size() - offset));
                    }
                    static const std::string blanks(lf_padChunkBytes, ' ');
                    return sink.write(blanks.data(), std::min(length, blanks.size()));
                });
            return;
        }
    }
    response.status = status;
    response.set_content(std::move(body), contentType);
}

void StandinServer::replyInPieces(const ReplyFault& fault, httplib::Response& response, std::string body,
                                  const std::string& contentType, int status)
{
    auto content = std::make_shared<std::string>(std::move(body));
    // At least one byte per piece, since an empty piece would never move the offset on.
    const std::size_t piece = fault.trickleBytes ? std::max<std::size_t>(*fault.trickleBytes, 1) : lf_padChunkBytes;
    const auto interval = fault.trickleBytes ? fault.trickleInterval : std::chrono::milliseconds(0);
    // The whole length: the body, or its padding; none for a body without end.
    const std::size_t total = std::max(content->size(), fault.padToBytes.value_or(0));
    // Writes up to n bytes from offset: the body's, then blanks. False when the client went.
    const auto write = [content](std::size_t offset, std::size_t n, httplib::DataSink& sink) {
        std::string bytes;
        if (offset < content->size()) {
            bytes = content->substr(offset, n);
        }
        // Fills up with blanks past the end of the body: for a 10-byte body, offset 8 and n 4 give
        // two body bytes and two blanks.
        bytes.resize(n, ' ');
        return sink.write(bytes.data(), bytes.size());
    };
    response.status = status;
    if (fault.endless) {
        response.set_chunked_content_provider(
            contentType, [this, write, piece, interval](std::size_t offset, httplib::DataSink& sink) {
                // Without an interval this only checks the flag. Nothing marks the body as
                // finished, so it ends only on a stop or a failed write.
                if (interval.count() > 0 ? !stop_.sleepFor(interval) : stop_.stopped()) {
                    return false;
                }
                return write(offset, piece, sink);
            });
        return;
    }
    response.set_content_provider(
        total, contentType,
        [this, write, piece, interval, total](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (!stop_.sleepFor(interval)) {
                return false;
            }
            // The minimum keeps the last piece within the declared length: 10 bytes in pieces of 4
            // go out as 4, 4 and 2, with the interval before each.
            return write(offset, std::min({piece, length, total - offset}), sink);
        });
}

std::vector<RecordedRequest> StandinServer::requests() const
{
    std::lock_guard lock(requestsMutex_);
    return requests_;
}

}  // namespace standin
