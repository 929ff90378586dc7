#pragma once
// The stand-in's trace: one line per AI object per simulated second, so a
// person or a test can see what the traffic did. CSV with a header line, or
// aligned plain text.

#include "platform/simconnect/standin/scenario.h"
#include "platform/simconnect/standin/sim_object.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace simconnect::standin {

class TraceWriter {
public:
    // Creates (truncates) the file; a file that cannot be created leaves the writer closed.
    explicit TraceWriter(const TraceSettings& settings);
    bool isOpen() const { return out_.is_open(); }

    // The lines of one simulated second, flushed at once.
    void writeSecond(std::int64_t second, std::int64_t zuluUnix, const std::vector<const ObjectState*>& objects);

private:
    TraceFormat format_;
    std::ofstream out_;
};

}  // namespace simconnect::standin
