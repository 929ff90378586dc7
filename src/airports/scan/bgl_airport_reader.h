#pragma once
// Decodes the airports of a compiled scenery (BGL) file held in memory: every
// airport record of the file's airport sections with its elevation, helipads
// and parking spots. What happens with an airport is the sink's business, so
// the decoding needs neither files nor threads.
//
// The walk starts at each airport section's first subsection and runs to the
// end of the file, on through the data of the sections after it; a record
// whose size does not move it forward ends it. A walk that starts or steps
// past the end, or meets a record header cut by the end, ends there (that is
// how walks into other sections' data end): the next section is walked, and
// the file gets one scan-log line. Every other field is read through
// BglBytes: a read of the section table or inside an airport record that
// would run past the end raises std::out_of_range, and the airports handed
// over before it stay handed over.

#include "airports/scan/bgl_bytes.h"
#include "airports/scan/scanned_airport.h"

#include <string>
#include <string_view>

class ScannedAirportSink {
public:
    virtual ~ScannedAirportSink() = default;
    // An airport record with a valid identifier begins: only its code is known.
    // The sink may set its name, which the scan-log lines of the record use.
    virtual void airportBegins(ScannedAirport& airport) = 0;
    // The record is read: elevation, stands (named, duplicates lettered) and helipad count.
    virtual void airportRead(ScannedAirport& airport) = 0;
    // A line for the scan log (refused helipads and parking spots, a walk past the end).
    virtual void scanLogLine(std::string line) = 0;
};

// Radii outside this open range (metres) are not parking spots.
inline constexpr double g_smallestSpotRadiusM = 1.0;
inline constexpr double g_largestSpotRadiusM = 200.0;

// Hands every airport of the file to the sink, in file order. A file with a
// header size other than 56, shorter than 60 bytes or without an airport
// section with 16-byte subsection entries gives nothing. pathText names the
// file in the scan-log lines.
void gf_readBglAirports(const BglBytes& bytes, std::string_view pathText, ScannedAirportSink& sink);
