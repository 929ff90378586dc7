#pragma once
// Reads the stand list of a loaded airport parking file, and the stand
// options of its "opt" elements (shared with the learned-file reader).
//
// Missing attributes never fail: they read as empty texts, 0 or false.
// Booleans are true when the first character is 1, t, T, y or Y; decimal
// numbers are read from the start of their text, integers by the XML
// library's rule; text that is no number gives 0.

#include "airports/files/stand.h"

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The airline and type that the registration-code table gives a registration:
// from the first of its written variants the table knows, the record's
// operator as the airline when it has one (the operator flies the aircraft,
// so its livery is the one to show). nullopt for an empty or unknown one.
std::optional<std::pair<std::string, std::string>> gf_registeredAirlineType(std::string_view registration);
// The element's "airl" and "type" attributes (each empty when absent).
std::pair<std::string, std::string> gf_readAirlineType(const pugi::xml_node& element);

// One "opt" element as a stand option with this id and learned mark: "cs" split
// at its first ":" into callsign and coupled callsign (empty when a second ":"
// follows); airline and type from the registration-code table when a written
// variant of "reg" is known (its operator preferred), else from "airl" and
// "type"; "soft", "day" and the half-hour list "hh".
StandOption gf_readStandOption(const pugi::xml_node& opt, std::int32_t id, bool learned);
// Options of towing vehicles ("TOW ..." callsigns) are no parked aircraft.
bool gf_isTowOption(const StandOption& option);

// Hand-made, linked and downloaded files may hold "nan" or "inf" where a
// number belongs. A stand whose latitude or longitude is no finite number has
// no place: warned about as "stand <id> of <file>: no valid position,
// skipped", and false.
bool gf_standPositionValid(std::string_view id, double lat, double lon, std::string_view file);
// The parkpos's "heading" (degrees) in radians; one that is no finite number
// is no heading (g_noHeadingRad).
double gf_readHeadingRad(const pugi::xml_node& parkpos);

// What a stand-list read passed over of its file: a saved copy of the list
// would lack these.
struct PassedOver {
    std::int32_t stands = 0;      // without a valid position or radius
    std::int32_t towOptions = 0;  // "TOW ..." callsigns
    bool any() const { return stands > 0 || towOptions > 0; }
};

// Appends one stand per "parkpos" of the document's top-level "parkpositions"
// (none: nothing) to stands, in document order. Its options are numbered 1,
// 2, ... and not learned; towing options are dropped and use no number. The
// heading is read in degrees. "manual", "radius_change" and "cargo_change"
// are not read here. A stand without a valid position, or whose radius is no
// finite number, is skipped with a warning naming it and file. Returns what
// was passed over.
// A stand id given twice throws zvk::UserErrorException 94 "Parking position
// <id> appears more than once?"; the stands appended before it stay. Callers
// refuse the file then.
PassedOver gf_readParkPositions(const pugi::xml_node& document, std::vector<Stand>& stands, std::string_view file);

// Test seam: the stand-list reader runs out of memory (std::bad_alloc) in each
// call once it has appended that many stands; -1, the default: never.
void gf_failStandReadsAfterForTest(std::int32_t stands);
