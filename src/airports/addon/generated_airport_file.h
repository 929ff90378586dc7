#pragma once
// Airport parking files generated from an add-on airport's scenery: <ICAO>.xml
// in the selected simulator's simaddon folder (publisher "simaddon") or its
// third party folder (any other publisher, "unknown" included).

#include "airports/addon/publisher_search.h"
#include "airports/files/airport_file.h"
#include "airports/scan/scanned_airport.h"

#include <string>

// The parking file of the airport's stands, sorted by id (byte-wise).
AirportFile gf_airportFileOf(const ScannedAirport& airport, const PublisherInfo& publisher, std::string bglPath);

// Writes the airport's generated file when it has stands, with its scan-log
// line ("Generated <ICAO>.xml: 3 positions, of which 1 helipad"); sets
// g_addonAirportsFound when written. Under g_publisherMutex, so two packages
// holding one airport never write its file at once (the last one stays). A
// folder that cannot be made raises std::filesystem::filesystem_error.
void gf_generateAirportFile(const ScannedAirport& airport, const PublisherInfo& publisher, const std::string& bglPath);
