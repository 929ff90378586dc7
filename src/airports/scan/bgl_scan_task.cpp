/*
 * Carries one scenery file from disk to its link and generated files. The task loads the bytes and
 * runs the reader, which calls the sink twice per airport: the link is tried when the record
 * begins, and the outcome, kept in the sink, decides after the record is read whether a file is
 * generated. If a record throws between the two calls, its airport may be linked but gets no
 * generated file.
 */
#include "airports/scan/bgl_scan_task.h"

#include "airports/addon/addon_links.h"
#include "airports/addon/generated_airport_file.h"
#include "airports/airport_names.h"
#include "airports/scan/bgl_airport_reader.h"
#include "airports/scan/bgl_bytes.h"
#include "airports/scan/scan_log.h"
#include "foundation/log.h"
#include "simlink/install/path_text.h"

#include <fmt/format.h>

#include <utility>

namespace fs = std::filesystem;

namespace {

// Links each airport as it begins and generates its file once it is read.
class AddonAirportSink : public ScannedAirportSink {
public:
    AddonAirportSink(const fs::path& path) : path_(path), pathText_(gf_utf8FromPath(path)) {}

    const std::string& pathText() const { return pathText_; }

    void airportBegins(ScannedAirport& airport) override
    {
        // One sink serves all airports of the file, so the previous airport's publisher and count
        // must not carry over.
        publisher_ = PublisherInfo{};
        archivedCount_ = 0;
        linked_ = gf_linkAddonAirport(airport.icao, path_, publisher_, archivedCount_);
        // The names are filled before the scan and only read while it runs.
        if (const auto name = g_airportNames.find(airport.icao); name != g_airportNames.end()) {
            airport.name = name->second;
        }
    }

    void airportRead(ScannedAirport& airport) override
    {
        const int stands = static_cast<int>(airport.stands.size());
        if (stands > archivedCount_) {
            gf_addScanLogLine(fmt::format("{}{} has {} parkpos while archived one has {}", "===> ", airport.icao,
                                          stands, archivedCount_));
        }
        // With 40 archived and 52 read stands, a linked airport gets a file unless its publisher
        // is g_simaddonPublisher; an unlinked one gets it whatever the counts.
        if (!linked_ || (stands > archivedCount_ && publisher_.publisher != g_simaddonPublisher)) {
            gf_generateAirportFile(airport, publisher_, pathText_);
        }
    }

    void scanLogLine(std::string line) override { gf_addScanLogLine(std::move(line)); }

private:
    // Only a reference: the path must outlive the sink, as the task's parameter does.
    const fs::path& path_;
    std::string pathText_;
    PublisherInfo publisher_;
    int archivedCount_ = 0;
    bool linked_ = false;
};

}  // namespace

void gf_toParkingPositions(const fs::path& path, WorkerSlot slot)
{
    // Built outside the try block because the handler still needs its path text.
    AddonAirportSink sink(path);
    try {
        const auto bytes = gf_readBglFile(path);
        if (!bytes) {
            return;
        }
        gf_readBglAirports(BglBytes(*bytes), sink.pathText(), sink);
    } catch (...) {
        { const WorkerSlot done = std::move(slot); }  // given back before the error reaches the walk
        gf_logWarning(fmt::format("Exception in lf_toParkingPositions: {}", sink.pathText()));
        throw;
    }
}
