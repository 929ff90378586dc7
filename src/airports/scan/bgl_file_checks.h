#pragma once
// The checks with which the add-on airport scan picks the scenery files worth
// a worker task, made on the walking thread.

#include <filesystem>
#include <string_view>

// True for ".BGL" and ".bgl" only (other mixes of case are not scenery files).
bool gf_isBglExtension(std::string_view extension);

// Whether the file's section table names an airport section: a file of at
// least 15 bytes whose section count n is not 0 and whose n section headers
// lie inside it, one of them of type 3. Neither the header size nor the
// subsection entry size is looked at. False when the file cannot be read.
bool gf_bglHasAirportSection(const std::filesystem::path& path);
