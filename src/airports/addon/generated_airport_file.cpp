/*
 * Turns a scanned airport into a parking file on disk. gf_generateAirportFile has gf_airportFileOf
 * build the whole file in memory, then takes g_publisherMutex for the log line, the folder and the
 * write. The publisher chooses the folder, and g_addonAirportsFound is set when the write
 * succeeded.
 */
#include "airports/addon/generated_airport_file.h"

#include "airports/addon/addon_links.h"
#include "airports/files/airport_file_names.h"
#include "airports/files/parking_file_writer.h"
#include "airports/scan/scan_log.h"
#include "foundation/text/text_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

AirportFile gf_airportFileOf(const ScannedAirport& airport, const PublisherInfo& publisher, std::string bglPath)
{
    AirportFile file;
    file.icao = airport.icao;
    file.airportName = airport.name;
    file.bglPath = std::move(bglPath);
    file.publisher = publisher.publisher;
    file.manufacturer = publisher.manufacturer;
    file.creator = publisher.creator;
    file.altitude = airport.altitudeFt;
    file.stands.reserve(airport.stands.size());
    for (const ScannedStand& s : airport.stands) {
        file.stands.emplace_back(s.name.text(), std::vector<StandOption>{}, s.lat, s.lon, s.heading, s.radiusM, s.cargo, s.ramp,
                                 s.heli);
    }
    // Ids compare as text, so "A10" comes before "A2". Stands with equal ids end up in no fixed
    // order, as std::sort is not stable.
    std::sort(file.stands.begin(), file.stands.end(), [](const Stand& a, const Stand& b) { return a.id < b.id; });
    return file;
}

void gf_generateAirportFile(const ScannedAirport& airport, const PublisherInfo& publisher, const std::string& bglPath)
{
    const int count = static_cast<int>(airport.stands.size());
    // Without stands it returns before the lock, so nothing is logged and no folder is made.
    if (count == 0) {
        return;
    }
    // Built before the lock is taken, so that copying and sorting do not hold up other workers.
    const AirportFile file = gf_airportFileOf(airport, publisher, bglPath);
    const std::string fileName = gf_apfFileName(airport.icao).string();
    std::string line = fmt::format("Generated {}: {} position{}", fileName, count, count >= 2 ? "s" : "");
    if (airport.helipadCount >= 1) {
        line += fmt::format(", of which {} helipad{}", airport.helipadCount, gf_plural(airport.helipadCount));
    }
    const std::lock_guard lock(g_publisherMutex);
    gf_addScanLogLine(std::move(line));
    const fs::path folder = publisher.publisher == g_simaddonPublisher ? gf_simaddonFolder() : gf_thirdpartyFolder();
    // Makes one level only: the parent folder must exist, or this throws. A folder that is already
    // there is no error.
    fs::create_directory(folder);
    const fs::path target = folder / fileName;
    if (gf_writeAirportFile(file, target, false)) {
        g_addonAirportsFound = true;
    } else {
        gf_addScanLogLine(fmt::format("{}Generating {} did not succeed", "===> ", target.string()));
    }
}
