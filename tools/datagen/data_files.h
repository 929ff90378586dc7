#pragma once
// The data files the program reads, made from a DataSource: the data base and
// the registration-code file (codes scrambled as the program unscrambles
// them), the type fixes, the two airport files and the scanned-livery file.

#include "data_source.h"

#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

std::string gf_dbaseXml(const DataSource& source);
std::string gf_fixesXml(const DataSource& source);
std::string gf_airportsXml(const DataSource& source);
std::string gf_airportNamesXml(const DataSource& source);

// dbase.zip as the download server delivers it: one entry, the data base.
void gf_writeDbaseZip(const DataSource& source, const std::filesystem::path& zipPath);

// The registration-code file (registrations scrambled) and AIG-regcodes.zip,
// the server's archive holding it as its one entry.
std::string gf_regcodesXml(const DataSource& source);
void gf_writeRegcodesZip(const DataSource& source, const std::filesystem::path& zipPath);

// output/LiveriesScanned.xml as a livery scan of the demo's installation
// leaves it (for MSFS 2020), so that a start without a scan reads it back.
std::string gf_liveriesScannedXml(const DataSource& source);

// The airport parking files of the download server's archive, below serverDir
// (its layout): for every airport with stands, MSFS/archive/stock/{ICAO}.xml,
// and the file of each publisher that lists the airport
// (MSFS[2024]/archive/thirdparty/{publisher}/{ICAO}.xml,
// MSFS/archive/simaddon/{ICAO}.xml), which link files point at. Returns the
// paths written, relative to serverDir.
std::vector<std::string> gf_writeParkingFiles(const DataSource& source, const std::filesystem::path& serverDir);

}  // namespace datagen
