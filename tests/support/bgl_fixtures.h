#pragma once
// Scenery (BGL) fixtures for the airport-scan tests: readable descriptions
// (tools/datagen's builder) and a sink that records what the reader hands over.

#include "airports/scan/bgl_airport_reader.h"
#include "bgl_builder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ztest {

// Everything the reader hands to its sink, in order: "begin EDDF", "read
// EDDF" and each scan-log line as it is.
class RecordingSink : public ScannedAirportSink {
public:
    std::string nameToGive;  // the airport name airportBegins sets
    std::vector<std::string> events;
    std::vector<std::string> lines;
    std::vector<ScannedAirport> airports;

    void airportBegins(ScannedAirport& airport) override
    {
        events.push_back("begin " + airport.icao);
        airport.name = nameToGive;
    }
    void airportRead(ScannedAirport& airport) override
    {
        events.push_back("read " + airport.icao);
        airports.push_back(airport);
    }
    void scanLogLine(std::string line) override
    {
        events.push_back(line);
        lines.push_back(std::move(line));
    }
};

inline datagen::BglSpot bglSpot(int nameCode, int number, int type, float radiusM, double lat, double lon,
                                float headingDeg = 0.0f, int airlineCodes = 0)
{
    return datagen::BglSpot{nameCode, number, type, radiusM, headingDeg, lat, lon, airlineCodes};
}

// One airport section holding the airports, in order.
inline datagen::BglFile bglFileOf(std::vector<datagen::BglAirport> airports)
{
    datagen::BglFile file;
    for (auto& airport : airports) {
        file.records.emplace_back(std::move(airport));
    }
    return file;
}

// An airport with its helipads and one parking list, in this order.
inline datagen::BglAirport bglAirport(std::string icao, std::vector<datagen::BglHelipad> helipads,
                                      std::vector<datagen::BglSpot> spots, std::int32_t elevationMm = 100000)
{
    datagen::BglAirport airport;
    airport.icao = std::move(icao);
    airport.elevationMm = elevationMm;
    for (const auto& helipad : helipads) {
        airport.subRecords.emplace_back(helipad);
    }
    if (!spots.empty()) {
        airport.subRecords.emplace_back(datagen::BglParkingList{std::move(spots), {}});
    }
    return airport;
}

// Decodes the bytes (padded to whole words) into the sink.
inline void decodeBgl(std::vector<std::uint8_t> bytes, RecordingSink& sink, const std::string& path = "EDDF.bgl")
{
    gf_padToWords(bytes);
    gf_readBglAirports(BglBytes(bytes), path, sink);
}

inline void decodeBgl(const datagen::BglFile& file, RecordingSink& sink, const std::string& path = "EDDF.bgl")
{
    decodeBgl(datagen::gf_bglBytes(file), sink, path);
}

}  // namespace ztest
