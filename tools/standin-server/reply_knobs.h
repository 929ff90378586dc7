#pragma once
// Faults a test asks of the server's replies: a delay, a stall, a stall after
// part of the body, a forced status, a huge body, a body without end, a body
// sent a few bytes at a time. Each applies to the next `count` requests
// whose path starts with `pathPrefix`; the first fault that fits a request wins.

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace standin {

struct ReplyFault {
    std::string pathPrefix{};                        // "" fits every path
    std::chrono::milliseconds delay{0};              // before the reply
    bool stall = false;                              // no reply until the server stops
    std::optional<std::size_t> stallAfterBodyBytes{};  // send this much of the body, then stall
    std::optional<int> status{};                     // answer with this status and no body
    int count = -1;                                  // requests it applies to; -1: all
    // The proper body followed by blanks up to this many bytes, made while it
    // is sent: a reply of any size costs the server no memory.
    std::optional<std::size_t> padToBytes{};
    // The proper body followed by blanks that never end (chunks, no length
    // given), until the client goes or the server stops.
    bool endless = false;
    // The body (padded or endless as above) sent this many bytes at a time,
    // each after trickleInterval: a server that keeps sending, slowly.
    std::optional<std::size_t> trickleBytes{};
    std::chrono::milliseconds trickleInterval{100};
};

class ReplyKnobs {
public:
    void add(ReplyFault fault);
    void clear();
    // The fault for a request to path, counted as used; nullopt when none fits.
    std::optional<ReplyFault> take(const std::string& path);

private:
    std::mutex mutex_;
    std::deque<ReplyFault> faults_;
};

}  // namespace standin
